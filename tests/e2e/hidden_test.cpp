// Another client hides Form1 (iconified, another workspace, the desktop shown) and later shows it
// again: while it cannot be seen the pointer is free, and once it is back it is held again to its
// client area; the game stays playable with its ways out.
#include <X11/Xutil.h>

#include <thread>

#include "harness.h"
#include "x_input.h"

namespace e2e {
namespace {

struct Hiding {
  const char* name;
  void (*hide)(XProbe& x, Window form1);
  void (*show)(XProbe& x, Window form1);
  const char* manager = "openbox";
};

void PrintTo(const Hiding& h, std::ostream* out) { *out << h.name; }

class HiddenByAnotherClient : public TrappedGame, public ::testing::WithParamInterface<Hiding> {
 protected:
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

TEST_P(HiddenByAnotherClient, ThePointerIsFreeWhileFormOneIsHiddenAndHeldOnceItIsBack) {
  // Active, as it is once the player has clicked it (fluxbox does not give a new window the
  // focus by itself, and Wine counts a window without it as in front all the same).
  Activate(game().x(), game().form1());
  game().WaitForFocus(game().form1(), "Form1");
  const Hiding& hiding = GetParam();
  hiding.hide(game().x(), game().form1());
  ASSERT_TRUE(PollUntil(Patience(), [&] { return !game().x().Viewable(game().form1()); }))
      << "Form1 is still on screen after " << hiding.name;
  const std::string hidden = std::string("while Form1 is hidden (") + hiding.name + ")";
  Point read;
  EXPECT_TRUE(game().PointerFreed(&read))
      << "the pointer is held " << hidden << ": (0,0) read back " << read;
  std::this_thread::sleep_for(Vigil());  // and nothing takes it again meanwhile
  for (const Point corner : {game().Screen().TopLeft(), game().Screen().BottomRight()}) {
    EXPECT_EQ(game().WarpAndRead(corner), corner) << "the pointer is held again " << hidden;
  }

  hiding.show(game().x(), game().form1());
  ASSERT_TRUE(PollUntil(Patience(), [&] { return game().x().Viewable(game().form1()); }))
      << "Form1 did not come back after " << hiding.name;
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
