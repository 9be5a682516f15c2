// Bad surroundings: no X display to show on, junk on the command line, no Japanese font. With no
// display the game says so in one line and fails; junk arguments are refused before any window;
// without the font it plays as usual.
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "harness.h"
#include "run_environment.h"
#include "zelkoria_version.h"

namespace e2e {
namespace {

struct NoDisplay {
  const char* name;
  std::optional<std::string> display;  // nullopt: DISPLAY unset
};

void PrintTo(const NoDisplay& d, std::ostream* out) {
  *out << (d.display ? "DISPLAY=" + *d.display : std::string("DISPLAY unset"));
}

std::vector<std::string> NonEmptyLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.find_first_not_of(" \t\r") != std::string::npos) lines.push_back(line);
  }
  return lines;
}

// These tests count the program's own lines: Wine's errors (about the very display that is
// missing, or the desktop process it could not start) are left out.
constexpr const char* kNoWineErrors = "-all";

class WithoutADisplay : public ::testing::TestWithParam<NoDisplay> {};

TEST_P(WithoutADisplay, TheGameFailsWithOneClearLine) {
  ASSERT_TRUE(RunSetupError().empty()) << RunSetupError();
  const std::string dir = MakeTestDir();
  const std::string log = dir + "/game.log";
  EnvChanges env = GameEnvironment("");
  env["DISPLAY"] = GetParam().display;
  env["WINEDEBUG"] = kNoWineErrors;
  Child game = Child::SpawnShell(GetOptions().game, env, log);
  const auto status = game.WaitExit(Patience());
  game.Stop();
  // A Wine desktop started with no display would make the next test's game fail as well.
  if (GetOptions().wine) EndWineProcesses(dir + "/wineserver.log");
  ASSERT_TRUE(status.has_value()) << "the game was still running " << Patience().count()
                                  << " ms after starting with no display; its log:\n"
                                  << TailOfFile(log);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) != 0)
      << "the game " << DescribeStatus(*status) << "; expected a failure status";
  const std::vector<std::string> lines = NonEmptyLines(ReadFile(log));
  ASSERT_EQ(lines.size(), 1u) << "expected one line on stderr; the log:\n" << TailOfFile(log);
  EXPECT_NE(lines[0].find("display"), std::string::npos)
      << "the line does not say it is the display: " << lines[0];
  EXPECT_EQ(SanitizerReport(log), "");
}

INSTANTIATE_TEST_SUITE_P(BadSurroundings, WithoutADisplay,
                         ::testing::Values(NoDisplay{"Unset", std::nullopt},
                                           NoDisplay{"Unreachable", ":99999"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same game, and the same ways through it, whatever else its environment holds.
void PlayARound(Session& game, const std::string& when) {
  game.WaitUntilImprisoned();
  ExpectScenePainted(game, when);
  ASSERT_NO_FATAL_FAILURE(TeaseAndDismiss(game, kLabel2.at, when));
  game.Click(kEmergencyButton.at);
  ExpectCleanEnd(game, "after clicking the button " + when);
}

// The command line is answered before any display is opened: with none, the version, the
// usage and the refusal of an unknown option all come as they would with one. The stream the
// answer must not use is sent to /dev/null, so what is left shows it went to the right one.
struct CommandLineCase {
  const char* name;
  const char* arguments;
  int status;
  const char* discarded;  // the stream thrown away: "2>/dev/null" (stderr) or ">/dev/null"
  std::string firstLine;  // what the kept stream's first line starts with
  bool oneLine;           // the answer is a single line
};

void PrintTo(const CommandLineCase& c, std::ostream* out) { *out << c.arguments; }

class CommandLineWithoutADisplay : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineWithoutADisplay, IsAnsweredOnTheRightStream) {
  ASSERT_TRUE(RunSetupError().empty()) << RunSetupError();
  const CommandLineCase& c = GetParam();
  const std::string dir = MakeTestDir();
  const std::string log = dir + "/game.log";
  EnvChanges env = GameEnvironment("");
  env["DISPLAY"] = std::nullopt;
  env["WINEDEBUG"] = kNoWineErrors;
  Child game =
      Child::SpawnShell(GetOptions().game + " " + c.arguments + " " + c.discarded, env, log);
  const auto status = game.WaitExit(Patience());
  game.Stop();
  if (GetOptions().wine) EndWineProcesses(dir + "/wineserver.log");
  ASSERT_TRUE(status.has_value()) << "the game was still running " << Patience().count()
                                  << " ms after `" << c.arguments << "`; its log:\n"
                                  << TailOfFile(log);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == c.status)
      << "after `" << c.arguments << "` the game " << DescribeStatus(*status)
      << "; expected status " << c.status;
  const std::vector<std::string> lines = NonEmptyLines(ReadFile(log));
  ASSERT_FALSE(lines.empty()) << "nothing on the kept stream after `" << c.arguments << "`";
  EXPECT_EQ(lines[0].substr(0, c.firstLine.size()), c.firstLine) << "after `" << c.arguments << "`";
  if (c.oneLine) {
    EXPECT_EQ(lines.size(), 1u) << "after `" << c.arguments << "`:\n" << ReadFile(log);
  }
  EXPECT_EQ(SanitizerReport(log), "");
}

INSTANTIATE_TEST_SUITE_P(
    BadSurroundings, CommandLineWithoutADisplay,
    ::testing::Values(CommandLineCase{"Version", "--version", 0, "2>/dev/null",
                                      std::string("zelkoria ") + zelkoria::app::kVersion, true},
                      CommandLineCase{"Help", "--help", 0, "2>/dev/null",
                                      "Usage: zelkoria [--help | --version]", false},
                      CommandLineCase{"UnknownOption", "--fullscreen", 2, ">/dev/null",
                                      "zelkoria: unknown option '--fullscreen'", true}),
    [](const auto& info) { return std::string(info.param.name); });

// On a desktop too, an argument the game does not take ends it with status 2 and one line naming
// the argument, before any window shows: a typo must not trap the player.
struct Junk {
  const char* name;
  const char* arguments;
  const char* named;  // what the one line must hold
};

void PrintTo(const Junk& j, std::ostream* out) { *out << j.arguments; }

class JunkArguments : public ::testing::TestWithParam<Junk> {};

TEST_P(JunkArguments, AreRefusedBeforeAnyWindow) {
  const Junk& junk = GetParam();
  Session game(Surroundings{
      .windowManager = true, .env = {{"WINEDEBUG", kNoWineErrors}}, .arguments = junk.arguments});
  game.Launch();
  bool windowSeen = false;
  PollUntil(Patience(), [&] {
    windowSeen = windowSeen || game.x().FindForm1().has_value();
    return !game.Running();
  });
  const int status = game.WaitForExit(std::string("after starting with `") + junk.arguments + "`");
  EXPECT_FALSE(windowSeen) << "Form1 showed after `" << junk.arguments << "`";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2)
      << "after `" << junk.arguments << "` the game " << DescribeStatus(status);
  const std::vector<std::string> lines = NonEmptyLines(ReadFile(game.GameLog()));
  ASSERT_EQ(lines.size(), 1u) << "expected one line; the log:\n" << TailOfFile(game.GameLog());
  EXPECT_NE(lines[0].find(junk.named), std::string::npos) << lines[0];
  Point read;
  EXPECT_TRUE(game.PointerFreed(&read)) << "the pointer is held after `" << junk.arguments << "`";
}

INSTANTIATE_TEST_SUITE_P(BadSurroundings, JunkArguments,
                         ::testing::Values(Junk{"XToolkitOptions",
                                                "-display :99999 -geometry 10x10+900+700",
                                                "unknown option '-display'"},
                                           Junk{"WindowsHelp", "'/?'", "unexpected argument '/?'"},
                                           Junk{"WordsBeforeHelp", "'two words' --help",
                                                "unexpected argument 'two words'"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FontSetting {
  const char* name;
  const char* fontDirectory;  // the only one fontconfig is told of; nullptr: none at all
};

void PrintTo(const FontSetting& f, std::ostream* out) {
  *out << "fonts from " << (f.fontDirectory ? f.fontDirectory : "nowhere");
}

// A fontconfig setup of its own in the test's directory: one font directory, or none.
std::string WriteFontconfig(const std::string& dir, const char* fontDirectory) {
  const std::string path = dir + "/fonts.conf";
  std::ofstream out(path);
  out << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n";
  if (fontDirectory) out << "  <dir>" << fontDirectory << "</dir>\n";
  out << "  <cachedir>" << dir << "/fontcache</cachedir>\n</fontconfig>\n";
  return path;
}

class WithoutAJapaneseFont : public ::testing::TestWithParam<FontSetting> {};

TEST_P(WithoutAJapaneseFont, TheWindowShowsAndPlays) {
  const FontSetting& fonts = GetParam();
  if (fonts.fontDirectory && !std::filesystem::is_directory(fonts.fontDirectory)) {
    GTEST_SKIP() << fonts.fontDirectory << " is not on this machine";
  }
  ASSERT_TRUE(RunSetupError().empty()) << RunSetupError();
  const std::string config = WriteFontconfig(MakeTestDir(), fonts.fontDirectory);
  Session game(
      Surroundings{.windowManager = true, .env = {{"FONTCONFIG_FILE", config}}, .arguments = {}});
  game.Start();
  std::ostringstream when;
  PrintTo(fonts, &when);
  PlayARound(game, "with " + when.str());
}

INSTANTIATE_TEST_SUITE_P(BadSurroundings, WithoutAJapaneseFont,
                         ::testing::Values(FontSetting{"OnlyDejaVu",
                                                       "/usr/share/fonts/truetype/dejavu"},
                                           FontSetting{"NoFontsAtAll", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
