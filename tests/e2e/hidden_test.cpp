// Another client hides Form1 (iconified, another workspace, the desktop shown) and later shows it
// again: while it cannot be seen the pointer is free, and once it is back it is held again to its
// client area; the game stays playable with its ways out.
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "harness.h"
#include "x_input.h"

namespace e2e {
namespace {

bool Unmapped(XProbe& x, Window form1) { return !x.Viewable(form1); }

struct Hiding {
  const char* name;
  void (*hide)(XProbe& x, Window form1);
  void (*show)(XProbe& x, Window form1);
  const char* manager = "openbox";
  // How the test sees Form1 hidden: unmapped, or (shaded) mapped with a state that says so.
  bool (*hidden)(XProbe& x, Window form1) = Unmapped;
  Program program = Program::Either;
  // Once seen hidden, the pointer is free within this time; 0: the usual patience.
  std::chrono::milliseconds freedWithin{0};
};

void PrintTo(const Hiding& h, std::ostream* out) { *out << h.name; }

class HiddenByAnotherClient : public TrappedGame, public ::testing::WithParamInterface<Hiding> {
 protected:
  HiddenByAnotherClient() : TrappedGame(GetParam().program) {}
  Surroundings Played() const override {
    Surroundings played;
    played.manager = GetParam().manager;
    return played;
  }
};

void Iconify(XProbe& x, Window form1) {
  XIconifyWindow(x.display(), form1, DefaultScreen(x.display()));
  XSync(x.display(), False);
}

void Activate(XProbe& x, Window form1) {
  AskWindowManager(x.display(), form1, "_NET_ACTIVE_WINDOW", {kFromAPager, CurrentTime, 0});
}

// Rolled up to its title bar, as a pager or `wmctrl -b add,shaded` asks: Form1 stays mapped.
void AskShaded(XProbe& x, Window form1, long addOrRemove) {
  const auto shaded = static_cast<long>(x.AtomNamed("_NET_WM_STATE_SHADED"));
  AskWindowManager(x.display(), form1, "_NET_WM_STATE", {addOrRemove, shaded, 0, kFromAPager});
}
void Shade(XProbe& x, Window form1) { AskShaded(x, form1, 1); }
void Unshade(XProbe& x, Window form1) { AskShaded(x, form1, 0); }
bool Shaded(XProbe& x, Window form1) {
  const auto states = x.LongsProperty(form1, "_NET_WM_STATE");
  const Atom shaded = x.AtomNamed("_NET_WM_STATE_SHADED");
  return states && std::find(states->begin(), states->end(), shaded) != states->end();
}

TEST_P(HiddenByAnotherClient, ThePointerIsFreeWhileFormOneIsHiddenAndHeldOnceItIsBack) {
  // Active, as it is once the player has clicked it (fluxbox does not give a new window the
  // focus by itself, and Wine counts a window without it as in front all the same).
  Activate(game().x(), game().form1());
  game().WaitForFocus(game().form1(), "Form1");
  const Hiding& hiding = GetParam();
  hiding.hide(game().x(), game().form1());
  ASSERT_TRUE(PollUntil(Patience(), [&] { return hiding.hidden(game().x(), game().form1()); }))
      << "Form1 is still on screen after " << hiding.name;
  const std::string hidden = std::string("while Form1 is hidden (") + hiding.name + ")";
  const auto freedWithin = hiding.freedWithin.count() > 0 ? hiding.freedWithin : Patience();
  Point read;
  const auto freed = [&] { return (read = game().WarpAndRead({0, 0})) == Point{0, 0}; };
  EXPECT_TRUE(PollUntil(freedWithin, freed))
      << "the pointer is held " << hidden << " " << freedWithin.count()
      << " ms after: (0,0) read back " << read;
  std::this_thread::sleep_for(Vigil());  // and nothing takes it again meanwhile
  for (const Point corner : {game().Screen().TopLeft(), game().Screen().BottomRight()}) {
    EXPECT_EQ(game().WarpAndRead(corner), corner) << "the pointer is held again " << hidden;
  }

  hiding.show(game().x(), game().form1());
  const auto back = [&] {
    return game().x().Viewable(game().form1()) && !hiding.hidden(game().x(), game().form1());
  };
  ASSERT_TRUE(PollUntil(Patience(), back)) << "Form1 did not come back after " << hiding.name;
  // The player's hand comes back to the game. Under Wine that motion is what tells the game a
  // window manager's grab broke Wine's new one while Form1 came back (warps make no raw input).
  game().MoveAndRead(game().ToRoot(kLabel2.at));
  game().WaitUntilImprisoned();
  std::string seen;
  EXPECT_TRUE(PollUntil(Patience(), [&] { return HeldToClientArea(game(), &seen); }))
      << "once Form1 is back: " << seen;
  ASSERT_NO_FATAL_FAILURE(TeaseAndDismiss(game(), kLabel2.at, "once Form1 is back"));
  game().Click(kEmergencyButton.at);
  ExpectCleanEnd(game(), "after clicking the button once Form1 is back");
}

INSTANTIATE_TEST_SUITE_P(
    Hidings, HiddenByAnotherClient,
    ::testing::Values(
        Hiding{"Iconified", Iconify, Activate},
        Hiding{"IconifiedUnderFluxbox", Iconify, Activate, "fluxbox"},
        // Shaded, Form1 stays mapped and viewable: only its window state tells (the Linux program).
        Hiding{"Shaded", Shade, Unshade, "openbox", Shaded, Program::Linux,
               std::chrono::seconds(1)},
        Hiding{"ShadedUnderFluxbox", Shade, Unshade, "fluxbox", Shaded, Program::Linux,
               std::chrono::seconds(1)},
        Hiding{"AnotherWorkspace",
               [](XProbe& x, Window) {
                 AskWindowManager(x.display(), x.root(), "_NET_CURRENT_DESKTOP", {1, CurrentTime});
               },
               [](XProbe& x, Window) {
                 AskWindowManager(x.display(), x.root(), "_NET_CURRENT_DESKTOP", {0, CurrentTime});
               }},
        Hiding{"TheDesktopShown",
               [](XProbe& x, Window) {
                 AskWindowManager(x.display(), x.root(), "_NET_SHOWING_DESKTOP", {1});
               },
               [](XProbe& x, Window) {
                 AskWindowManager(x.display(), x.root(), "_NET_SHOWING_DESKTOP", {0});
               }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
