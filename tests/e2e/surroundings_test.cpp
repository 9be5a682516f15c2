// Bad surroundings: no X display to show on, junk on the command line, no Japanese font. With no
// display the game says so in one line and fails; otherwise it plays as usual.
// clang-format off
#include <gtest/gtest.h>  // ahead of Xlib, whose None macro breaks it
// clang-format on

#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "options.h"
#include "run_environment.h"
#include "session.h"
#include "spots.h"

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

class WithoutADisplay : public ::testing::TestWithParam<NoDisplay> {};

TEST_P(WithoutADisplay, TheGameFailsWithOneClearLine) {
  ASSERT_TRUE(RunSetupError().empty()) << RunSetupError();
  const std::string dir = MakeTestDir();
  const std::string log = dir + "/game.log";
  EnvChanges env = GameEnvironment("");
  env["DISPLAY"] = GetParam().display;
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

TEST(BadSurroundings, ArgumentsAreIgnored) {
  Session game(Surroundings{
      .windowManager = true,
      .env = {},
      .arguments = "--help -display :99999 -geometry 10x10+900+700 --version '/?' 'two words'"});
  game.Start();
  EXPECT_EQ(game.Client().width, 482);
  EXPECT_EQ(game.Client().height, 417);
  PlayARound(game, "with junk arguments");
}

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
