// Meddling from outside the game that leaves it running: another client restacking windows,
// moving or resizing Form1, or trying to grab the pointer the game holds. The pointer stays held
// to Form1's client area as it is on screen now, and the game stays playable with its ways out.
// Hiding Form1 is in hidden_test.cpp.
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "harness.h"
#include "x_input.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

// Another client lifts every window it may restack (those no window manager redirects) over the
// rest: whatever the game keeps on screen to hold the pointer then lies above Form1, and the
// game must still take its clicks.
using Restacking = TrappedGame;

TEST_F(Restacking, AnotherClientRaisingWindowsTakesNoClicksFromTheGame) {
  Display* display = game().x().display();
  Window root = None, parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  ASSERT_TRUE(XQueryTree(display, game().x().root(), &root, &parent, &children, &count));
  for (unsigned int i = count; i-- > 0;) {  // top first: the lowest ends on top
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, children[i], &attributes) && attributes.override_redirect &&
        attributes.map_state == IsViewable) {
      XRaiseWindow(display, children[i]);
    }
  }
  if (children) XFree(children);
  XSync(display, False);

  game().Click(kLabel2.at);
  const Window box = game().WaitForOneBox("after clicking Label2 once windows were raised");
  game().WaitForFocus(box, "Label2's box");
  game().Press(XK_Return);
  game().WaitUntilNoBox("after Enter on Label2's box");
  Point read;
  EXPECT_TRUE(game().PointerConfined(&read)) << "after the restacking the pointer got to " << read;
  game().Click(kEmergencyButton.at);
  const int status = game().WaitForExit("after clicking the button once windows were raised");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the game " << DescribeStatus(status) << " after clicking the button";
  EXPECT_TRUE(game().PointerFreed(&read)) << "the pointer is still held: (0,0) read back " << read;
}

// Another client moves Form1 after the load: a pager through the window manager, or a script
// asking the window itself. The pointer's cell moves with the window, so both ways out stay
// within reach.
struct Move {
  const char* name;
  void (*ask)(XProbe& x, Window form1, Point to);
};

void PrintTo(const Move& m, std::ostream* out) { *out << m.name; }

void AskAsAPager(XProbe& x, Window form1, Point to) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = form1;
  event.xclient.message_type = x.AtomNamed("_NET_MOVERESIZE_WINDOW");
  event.xclient.format = 32;
  event.xclient.data.l[0] = (1 << 8) | (1 << 9) | (2 << 12);  // x, y; from a pager
  event.xclient.data.l[1] = to.x;
  event.xclient.data.l[2] = to.y;
  XSendEvent(x.display(), x.root(), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &event);
  XSync(x.display(), False);
}

void AskTheWindow(XProbe& x, Window form1, Point to) {
  XMoveWindow(x.display(), form1, to.x, to.y);
  XSync(x.display(), False);
}

class MovedByAnotherClient : public TrappedGame, public ::testing::WithParamInterface<Move> {};

TEST_P(MovedByAnotherClient, ThePointerIsHeldWhereFormOneNowIsAndTheWaysOutWork) {
  const Rect before = game().Client();
  const Point to{before.x < 300 ? 500 : 40, before.y < 200 ? 300 : 20};
  GetParam().ask(game().x(), game().form1(), to);
  ASSERT_TRUE(PollUntil(Patience(),
                        [&] {
                          const Rect now = game().Client();
                          return std::abs(now.x - before.x) > 100 &&
                                 std::abs(now.y - before.y) > 100;
                        }))
      << "Form1 did not move from " << before << "; it is at " << game().Client();
  const std::string after = std::string("after ") + GetParam().name + " moved Form1 from " +
                            (std::ostringstream() << before).str();
  game().WaitUntilImprisoned();
  const Point corner = game().ToRoot({481, 416});
  EXPECT_EQ(game().WarpAndRead(corner), corner)
      << "the client area's last pixel is out of reach " << after;
  ASSERT_NO_FATAL_FAILURE(TeaseAndDismiss(game(), kLabel2.at, after));
  game().Click(kEmergencyButton.at);
  ExpectCleanEnd(game(), "after clicking the button " + after);
}

INSTANTIATE_TEST_SUITE_P(Moves, MovedByAnotherClient,
                         ::testing::Values(Move{"APager", AskAsAPager},
                                           Move{"AScript", AskTheWindow}),
                         [](const auto& info) { return std::string(info.param.name); });

// Another client's grab attempt that X refuses (a window manager's menu or task switcher while
// the game holds the pointer) still frees the pointer from the game's grab: the game must see
// it and hold the pointer again. Here the refused attempt is the scenario under test.
struct Reach {
  const char* name;
  bool warp;  // XWarpPointer, else XTest motion as a hand moves a mouse
};

void PrintTo(const Reach& r, std::ostream* out) { *out << r.name; }

class RefusedGrab : public TrappedGame, public ::testing::WithParamInterface<Reach> {};

TEST_P(RefusedGrab, AnotherClientsRefusedGrabLeavesThePointerHeld) {
  const Rect client = game().Client();
  ASSERT_FALSE(GrabPointer(game().x().display()))
      << "another client's pointer grab was not refused: the game held no grab";
  // The game may take a moment to see the pointer out and take it back.
  const Rect screen = game().Screen();
  for (const Point corner :
       {screen.BottomRight(), screen.TopLeft(), screen.TopRight(), screen.BottomLeft()}) {
    Point read;
    const bool held = PollUntil(
        3s,
        [&] {
          read = GetParam().warp ? game().WarpAndRead(corner) : game().MoveAndRead(corner);
          return client.Contains(read);
        },
        50ms);
    EXPECT_TRUE(held) << "sent toward " << corner << " after another client's refused grab, the "
                      << "pointer stayed at " << read << ", outside the client area " << client;
  }
  ASSERT_NO_FATAL_FAILURE(TeaseAndDismiss(game(), kLabel2.at, "after a refused grab"));
  game().Click(kEmergencyButton.at);
  ExpectCleanEnd(game(), "after clicking the button once another client's grab was refused");
}

INSTANTIATE_TEST_SUITE_P(Reaches, RefusedGrab,
                         ::testing::Values(Reach{"MovedAsAMouse", false}, Reach{"Warped", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Another client resizes Form1 under a window manager that lets it (fluxbox does, despite the
// fixed size hints): the game asks for its size back and gets it, and the pointer is held to the
// client area as it is all along.
struct Resize {
  const char* name;
  void (*ask)(XProbe& x, Window form1);
};

void PrintTo(const Resize& r, std::ostream* out) { *out << r.name; }

class ResizedByAnotherClient : public TrappedGame, public ::testing::WithParamInterface<Resize> {
 protected:
  Surroundings Played() const override {
    Surroundings underFluxbox;
    underFluxbox.manager = "fluxbox";
    return underFluxbox;
  }
};

TEST_P(ResizedByAnotherClient, FormOneGetsItsSizeBackAndThePointerIsHeldToItsClientArea) {
  GetParam().ask(game().x(), game().form1());
  std::this_thread::sleep_for(Vigil());  // the manager resizes, the game answers
  std::string seen;
  Rect last;
  const bool settled = PollUntil(
      Patience(),
      [&] {
        const Rect before = game().Client();
        const bool held = HeldToClientArea(game(), &seen);
        const bool still = game().Client() == before && before == last;
        last = before;
        return held && still;
      },
      200ms);
  const std::string after = std::string("after ") + GetParam().name;
  EXPECT_TRUE(settled) << "the pointer is not held to the client area " << after << ": " << seen;
  EXPECT_EQ(game().Client().width, kClientWidth) << after;
  EXPECT_EQ(game().Client().height, kClientHeight) << after;
  game().Click(kEmergencyButton.at);
  ExpectCleanEnd(game(), "after clicking the button " + after);
}

INSTANTIATE_TEST_SUITE_P(
    Resizes, ResizedByAnotherClient,
    ::testing::Values(
        Resize{"AScriptResizingTheWindow",
               [](XProbe& x, Window form1) {
                 XResizeWindow(x.display(), form1, 700, 560);
                 XSync(x.display(), False);
               }},
        Resize{"APagerResizingIt",
               [](XProbe& x, Window form1) {
                 AskWindowManager(x.display(), form1, "_NET_MOVERESIZE_WINDOW",
                                  {(1 << 10) | (1 << 11) | (kFromAPager << 12), 0, 0, 640, 480});
               }},
        Resize{"AMaximise",
               [](XProbe& x, Window form1) {
                 AskWindowManager(
                     x.display(), form1, "_NET_WM_STATE",
                     {1, static_cast<long>(x.AtomNamed("_NET_WM_STATE_MAXIMIZED_VERT")),
                      static_cast<long>(x.AtomNamed("_NET_WM_STATE_MAXIMIZED_HORZ")), kFromAPager});
               }},
        Resize{"Fullscreen",
               [](XProbe& x, Window form1) {
                 AskWindowManager(x.display(), form1, "_NET_WM_STATE",
                                  {1, static_cast<long>(x.AtomNamed("_NET_WM_STATE_FULLSCREEN")), 0,
                                   kFromAPager});
               }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
