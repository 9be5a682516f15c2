// The Windows program's ends from outside under Wine: a forced end (taskkill /f), the end of the
// session (WM_QUERYENDSESSION, then WM_ENDSESSION) and a WM_QUIT from another program. Either way
// the game is gone and the pointer is free, a teasing box open or not.
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"
#include "run_environment.h"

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

// Another program ends the message loop with a WM_QUIT, posted to Form1's thread or to Form1:
// the game ends as after any close, and lets its clip go first, since Windows keeps a clip after
// the program that set it. Wine's own grab dies with the process and frees the pointer anyway,
// so the release is read from Wine's cursor trace in the game's log.
struct QuitPost {
  const char* to;  // post_quit's argument: "thread" or "window"
  bool boxOpen;
};

void PrintTo(const QuitPost& q, std::ostream* out) {
  *out << "WM_QUIT to the " << q.to << (q.boxOpen ? " with a box open" : "");
}

class QuitFromOutside : public TrappedGame, public ::testing::WithParamInterface<QuitPost> {
 protected:
  QuitFromOutside() : TrappedGame(Program::Windows) {}
  Surroundings Played() const override {
    Surroundings played;
    // Every ClipCursor as "NtUserClipCursor Clipping to ...": Wine 8 traces it on its cursor
    // channel, Wine 10 on its win channel.
    played.env["WINEDEBUG"] = "-all,+cursor,+win";
    return played;
  }
};

// The clips the game asked for in this part of its log, in order: "(null)" for a release.
std::vector<std::string> ClipsAskedFor(const std::string& log) {
  static const std::string kClip = "NtUserClipCursor Clipping to ";
  std::vector<std::string> clips;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    if (const auto at = line.find(kClip); at != std::string::npos) {
      clips.push_back(line.substr(at + kClip.size()));
    }
  }
  return clips;
}

TEST_P(QuitFromOutside, EndsTheGameAndLetsItsClipGoFirst) {
  const QuitPost& quit = GetParam();
  if (quit.boxOpen) {  // the box's own loop ends first, and hands the WM_QUIT on to Form1's
    game().Click(kLabel2.at);
    game().WaitForOneBox("after clicking Label2");
  }
  const std::string command = "wine " + WineTool("post_quit.exe") + " " + quit.to;
  const std::string after = "after `" + command + "`";
  const std::uintmax_t logBefore = std::filesystem::file_size(game().GameLog());
  const int commandStatus = game().RunCommand(command, "post_quit.log");
  ASSERT_TRUE(WIFEXITED(commandStatus) && WEXITSTATUS(commandStatus) == 0)
      << "`" << command << "` " << DescribeStatus(commandStatus) << "; its log:\n"
      << TailOfFile(game().Dir() + "/post_quit.log");
  const int status = game().WaitForExit(after);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the game " << DescribeStatus(status) << " " << after;
  std::ifstream log(game().GameLog());
  log.seekg(static_cast<std::streamoff>(logBefore));
  const std::string logAfter{std::istreambuf_iterator<char>(log), {}};
  const std::vector<std::string> clips = ClipsAskedFor(logAfter);
  EXPECT_TRUE(!clips.empty() && clips.back() == "(null)")
      << "the game ended " << after << " without letting its clip go; the clips it asked for "
      << "meanwhile: " << ::testing::PrintToString(clips);
  Point read;
  EXPECT_TRUE(game().PointerFreed(&read))
      << "the pointer is still held " << after << ": (0,0) read back " << read;
}

INSTANTIATE_TEST_SUITE_P(Wine, QuitFromOutside,
                         ::testing::Values(QuitPost{"thread", false}, QuitPost{"thread", true},
                                           QuitPost{"window", false}),
                         [](const auto& info) {
                           return std::string(info.param.to == std::string("thread")
                                                  ? "ToFormOnesThread"
                                                  : "ToFormOne") +
                                  (info.param.boxOpen ? "WithABoxOpen" : "");
                         });

}  // namespace
}  // namespace e2e
