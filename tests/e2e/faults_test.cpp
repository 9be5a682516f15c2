// Faults from outside the game: a signal to the trapped game, its X server going away. Either
// ends the game at once (after a signal the pointer is free). Meddling that leaves the game
// running is in meddling_test.cpp.
#include <sys/wait.h>

#include <csignal>

#include "harness.h"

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

// Signals are for the Linux program.
class SignalToTheTrappedGame : public TrappedGame, public ::testing::WithParamInterface<Blow> {
 protected:
  SignalToTheTrappedGame() : TrappedGame(Program::Linux) {}
};

TEST_P(SignalToTheTrappedGame, EndsItAndFreesThePointer) {
  const Blow& blow = GetParam();
  if (blow.boxOpen) OpenATeasingBox(game());
  game().SignalGame(blow.signal);
  const std::string after = std::string("after ") + blow.name + " to the game";
  const int status = game().WaitForExit(after);
  EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the game " << DescribeStatus(status) << " " << after << ", as if a way out was taken";
  Point read;
  EXPECT_TRUE(game().PointerFreed(&read))
      << "the pointer is still held " << after << ": (0,0) read back " << read;
  EXPECT_FALSE(game().x().FindForm1().has_value()) << "Form1 is still on screen " << after;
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
class XServerGoesAway : public TrappedGame, public ::testing::WithParamInterface<Blow> {};

TEST_P(XServerGoesAway, TheGameEndsPromptly) {
  const Blow& blow = GetParam();
  if (blow.boxOpen) OpenATeasingBox(game());
  ASSERT_TRUE(game().EndServer(blow.signal)) << "Xvfb did not end after " << blow.name;
  const std::string after = std::string("after the X server got ") + blow.name;
  const int status = game().WaitForExit(after);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0)
      << "the game " << DescribeStatus(status) << " " << after
      << "; expected an exit with a failure status";
  if (GetOptions().wine) return;  // Wine's display driver ends the process, without a word
  const std::string log = ReadFile(game().GameLog());
  EXPECT_NE(log.find("zelkoria: "), std::string::npos)
      << "the game said nothing on stderr " << after << "; its log:\n"
      << log;
}

INSTANTIATE_TEST_SUITE_P(ServerEnds, XServerGoesAway,
                         ::testing::Values(Blow{"SIGTERM", SIGTERM, false},
                                           Blow{"SIGKILL", SIGKILL, false},
                                           Blow{"SIGKILL", SIGKILL, true}),
                         TestName);

}  // namespace
}  // namespace e2e
