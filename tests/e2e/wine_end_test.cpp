// The Windows program's ends from outside under Wine: a forced end (taskkill /f) and the end of
// the session (WM_QUERYENDSESSION, then WM_ENDSESSION). Either way the game is gone and the
// pointer is free, a teasing box open or not.
#include <sys/wait.h>

#include "harness.h"

namespace e2e {
namespace {

struct OutsideEnd {
  const char* name;
  const char* command;
  bool boxOpen;
  bool endsWithStatus0;  // the game closes itself, as after any other close
};

void PrintTo(const OutsideEnd& e, std::ostream* out) {
  *out << "`" << e.command << "`" << (e.boxOpen ? " with a box open" : "");
}

// Wine's own commands end the Windows program.
class EndFromOutside : public TrappedGame, public ::testing::WithParamInterface<OutsideEnd> {
 protected:
  EndFromOutside() : TrappedGame(Program::Windows) {}
};

TEST_P(EndFromOutside, EndsTheGameAndFreesThePointer) {
  const OutsideEnd& end = GetParam();
  if (end.boxOpen) {
    game().Click(kLabel2.at);
    game().WaitForOneBox("after clicking Label2");
  }
  const std::string after = std::string("after `") + end.command + "`";
  const int commandStatus = game().RunCommand(end.command, "end.log");
  EXPECT_TRUE(WIFEXITED(commandStatus) && WEXITSTATUS(commandStatus) == 0)
      << "`" << end.command << "` " << DescribeStatus(commandStatus) << "; its log:\n"
      << TailOfFile(game().Dir() + "/end.log");
  const int status = game().WaitForExit(after);
  if (end.endsWithStatus0) {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the game " << DescribeStatus(status) << " " << after;
  }
  Point read;
  EXPECT_TRUE(game().PointerFreed(&read))
      << "the pointer is still held " << after << ": (0,0) read back " << read << "; the game "
      << DescribeStatus(status);
  EXPECT_FALSE(game().x().FindForm1().has_value()) << "Form1 is still on screen " << after;
}

// --end-session sends the two messages to every top-level window; --shutdown then stops instead
// of going on to start the session again.
INSTANTIATE_TEST_SUITE_P(
    Wine, EndFromOutside,
    ::testing::Values(OutsideEnd{"ForcedEnd", "wine taskkill /f /im Zelkoria.exe", false, false},
                      OutsideEnd{"ForcedEnd", "wine taskkill /f /im Zelkoria.exe", true, false},
                      OutsideEnd{"EndOfSession", "wineboot --end-session --shutdown", false, true},
                      OutsideEnd{"EndOfSession", "wineboot --end-session --shutdown", true, true}),
    [](const auto& info) {
      return std::string(info.param.name) + (info.param.boxOpen ? "WithABoxOpen" : "");
    });

}  // namespace
}  // namespace e2e
