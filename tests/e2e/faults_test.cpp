// Faults from outside the game: a signal to the trapped game, or its X server going away. Either
// ends the game at once; after a signal the pointer is free.
// clang-format off
#include <gtest/gtest.h>  // ahead of Xlib, whose None macro breaks it
// clang-format on

#include <X11/keysym.h>
#include <sys/wait.h>

#include <csignal>
#include <cstring>

#include "options.h"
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

INSTANTIATE_TEST_SUITE_P(Signals, SignalToTheTrappedGame,
                         ::testing::Values(Blow{"SIGTERM", SIGTERM, false},
                                           Blow{"SIGINT", SIGINT, false},
                                           Blow{"SIGHUP", SIGHUP, false},
                                           Blow{"SIGKILL", SIGKILL, false},
                                           Blow{"SIGTERM", SIGTERM, true},
                                           Blow{"SIGKILL", SIGKILL, true}),
                         TestName);

// The test's own Xvfb is ended under the game: nothing is left to show or hold, so the game must
// notice and end by itself, saying why, rather than hang or spin on a dead connection.
class XServerGoesAway : public ::testing::TestWithParam<Blow> {};

TEST_P(XServerGoesAway, TheGameEndsPromptlySayingWhy) {
  if (GetOptions().wine) GTEST_SKIP() << "the Linux program's own X connection is tested";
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
    if (XGetWindowAttributes(display, children[i], &attributes) &&
        attributes.override_redirect && attributes.map_state == IsViewable) {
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

}  // namespace
}  // namespace e2e
