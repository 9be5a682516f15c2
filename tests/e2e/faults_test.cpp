// Faults and meddling from outside the game: a signal to the trapped game, its X server going
// away, another client restacking windows or moving Form1. A signal or a lost server ends the game
// at once (after a signal the pointer is free); meddling leaves it playable with its ways out.
// clang-format off
#include <gtest/gtest.h>  // ahead of Xlib, whose None macro breaks it
// clang-format on

#include <X11/keysym.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "options.h"
#include "polling.h"
#include "session.h"
#include "spots.h"

namespace e2e {
namespace {

struct Blow {
  const char* name;
  int signal;
  bool boxOpen;  // sent while a teasing box runs its modal loop
};

void PrintTo(const Blow& b, std::ostream* out) {
  *out << b.name << (b.boxOpen ? " with a box open" : "");
}

std::string TestName(const ::testing::TestParamInfo<Blow>& info) {
  return std::string(info.param.name) + (info.param.boxOpen ? "WithABoxOpen" : "");
}

void OpenATeasingBox(Session& game) {
  game.Click(kLabel2.at);
  game.WaitForOneBox("after clicking Label2");
}

class SignalToTheTrappedGame : public ::testing::TestWithParam<Blow> {};

TEST_P(SignalToTheTrappedGame, EndsItAndFreesThePointer) {
  if (GetOptions().wine) GTEST_SKIP() << "signals are for the Linux program";
  const Blow& blow = GetParam();
  Session game;
  game.Start();
  game.WaitUntilImprisoned();
  if (blow.boxOpen) OpenATeasingBox(game);
  game.SignalGame(blow.signal);
  const std::string after = std::string("after ") + blow.name + " to the game";
  const int status = game.WaitForExit(after);
  EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the game " << DescribeStatus(status) << " " << after << ", as if a way out was taken";
  Point read;
  EXPECT_TRUE(game.PointerFreed(&read))
      << "the pointer is still held " << after << ": (0,0) read back " << read;
  EXPECT_FALSE(game.x().FindForm1().has_value()) << "Form1 is still on screen " << after;
}

INSTANTIATE_TEST_SUITE_P(
    Signals, SignalToTheTrappedGame,
    ::testing::Values(Blow{"SIGTERM", SIGTERM, false}, Blow{"SIGINT", SIGINT, false},
                      Blow{"SIGHUP", SIGHUP, false}, Blow{"SIGKILL", SIGKILL, false},
                      Blow{"SIGTERM", SIGTERM, true}, Blow{"SIGKILL", SIGKILL, true}),
    TestName);

// The test's own Xvfb is ended under the game: nothing is left to show or hold, so the game must
// notice and end by itself, rather than hang or spin on a dead connection; the Linux program
// says why on stderr.
class XServerGoesAway : public ::testing::TestWithParam<Blow> {};

TEST_P(XServerGoesAway, TheGameEndsPromptly) {
  const Blow& blow = GetParam();
  Session game;
  game.Start();
  game.WaitUntilImprisoned();
  if (blow.boxOpen) OpenATeasingBox(game);
  ASSERT_TRUE(game.EndServer(blow.signal)) << "Xvfb did not end after " << blow.name;
  const std::string after = std::string("after the X server got ") + blow.name;
  const int status = game.WaitForExit(after);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0)
      << "the game " << DescribeStatus(status) << " " << after
      << "; expected an exit with a failure status";
  if (GetOptions().wine) return;  // Wine's display driver ends the process, without a word
  const std::string log = ReadFile(game.GameLog());
  EXPECT_NE(log.find("zelkoria: "), std::string::npos)
      << "the game said nothing on stderr " << after << "; its log:\n"
      << log;
}

INSTANTIATE_TEST_SUITE_P(ServerEnds, XServerGoesAway,
                         ::testing::Values(Blow{"SIGTERM", SIGTERM, false},
                                           Blow{"SIGKILL", SIGKILL, false},
                                           Blow{"SIGKILL", SIGKILL, true}),
                         TestName);

// Another client lifts every window it may restack (those no window manager redirects) over the
// rest: whatever the game keeps on screen to hold the pointer then lies above Form1, and the
// game must still take its clicks.
TEST(Restacking, AnotherClientRaisingWindowsTakesNoClicksFromTheGame) {
  Session game;
  game.Start();
  game.WaitUntilImprisoned();
  Display* display = game.x().display();
  Window root = None, parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  ASSERT_TRUE(XQueryTree(display, game.x().root(), &root, &parent, &children, &count));
  for (unsigned int i = count; i-- > 0;) {  // top first: the lowest ends on top
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, children[i], &attributes) && attributes.override_redirect &&
        attributes.map_state == IsViewable) {
      XRaiseWindow(display, children[i]);
    }
  }
  if (children) XFree(children);
  XSync(display, False);

  game.Click(kLabel2.at);
  const Window box = game.WaitForOneBox("after clicking Label2 once windows were raised");
  game.WaitForFocus(box, "Label2's box");
  game.Press(XK_Return);
  game.WaitUntilNoBox("after Enter on Label2's box");
  Point read;
  EXPECT_TRUE(game.PointerConfined(&read)) << "after the restacking the pointer got to " << read;
  game.Click(kEmergencyButton.at);
  const int status = game.WaitForExit("after clicking the button once windows were raised");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the game " << DescribeStatus(status) << " after clicking the button";
  EXPECT_TRUE(game.PointerFreed(&read)) << "the pointer is still held: (0,0) read back " << read;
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

class MovedByAnotherClient : public ::testing::TestWithParam<Move> {};

TEST_P(MovedByAnotherClient, ThePointerIsHeldWhereFormOneNowIsAndTheWaysOutWork) {
  Session game;
  game.Start();
  game.WaitUntilImprisoned();
  const Rect before = game.Client();
  const Point to{before.x < 300 ? 500 : 40, before.y < 200 ? 300 : 20};
  GetParam().ask(game.x(), game.form1(), to);
  ASSERT_TRUE(PollUntil(Patience(),
                        [&] {
                          const Rect now = game.Client();
                          return std::abs(now.x - before.x) > 100 &&
                                 std::abs(now.y - before.y) > 100;
                        }))
      << "Form1 did not move from " << before << "; it is at " << game.Client();
  const std::string after = std::string("after ") + GetParam().name + " moved Form1 from " +
                            (std::ostringstream() << before).str();
  game.WaitUntilImprisoned();
  const Point corner = game.ToRoot({481, 416});
  EXPECT_EQ(game.WarpAndRead(corner), corner)
      << "the client area's last pixel is out of reach " << after;
  ASSERT_NO_FATAL_FAILURE(TeaseAndDismiss(game, kLabel2.at, after));
  game.Click(kEmergencyButton.at);
  ExpectCleanEnd(game, "after clicking the button " + after);
}

INSTANTIATE_TEST_SUITE_P(Moves, MovedByAnotherClient,
                         ::testing::Values(Move{"APager", AskAsAPager},
                                           Move{"AScript", AskTheWindow}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
