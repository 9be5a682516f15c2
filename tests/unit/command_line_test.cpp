// The command line: no arguments plays; --help and --version answer without playing; anything
// else is refused in one line naming it, with status 2.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <vector>

#include "zelkoria_version.h"

namespace zelkoria::app {
namespace {

CommandLineAnswer Read(std::vector<std::string_view> arguments) {
  return ReadCommandLine(arguments);
}

std::string Shown(const std::vector<std::string_view>& arguments) {
  std::string shown;
  for (const std::string_view a : arguments) {
    shown += '[';
    shown += a;
    shown += "] ";
  }
  return shown;
}

TEST(CommandLine, PlaysOnlyWithNothingToRead) {
  EXPECT_TRUE(Read({}).play);
  EXPECT_TRUE(Read({"--"}).play);  // the end of options, and no operand after it
}

TEST(CommandLine, VersionIsTheProjectsOnOneLine) {
  const CommandLineAnswer answer = Read({"--version"});
  EXPECT_FALSE(answer.play);
  EXPECT_EQ(answer.status, 0);
  EXPECT_EQ(answer.output, std::string("zelkoria ") + kVersion + "\n");
  EXPECT_EQ(answer.error, "");
}

TEST(CommandLine, HelpGivesTheSynopsisFirstAndEveryOption) {
  const CommandLineAnswer answer = Read({"--help"});
  EXPECT_FALSE(answer.play);
  EXPECT_EQ(answer.status, 0);
  EXPECT_EQ(answer.error, "");
  EXPECT_EQ(answer.output.substr(0, answer.output.find('\n')),
            "Usage: zelkoria [--help | --version]");
  EXPECT_NE(answer.output.find("\n  --help "), std::string::npos);
  EXPECT_NE(answer.output.find("\n  --version "), std::string::npos);
  EXPECT_EQ(answer.output.back(), '\n');
}

// Read left to right: the first argument that decides anything decides.
TEST(CommandLine, TheFirstDecidingArgumentWins) {
  struct Case {
    std::vector<std::string_view> arguments;
    int status;
    std::string_view outputStart;  // "" when nothing goes to standard output
    std::string_view named;        // in the error line; "" when there is none
  };
  const Case cases[] = {
      {{"--help", "--version"}, 0, "Usage:", ""},
      {{"--version", "--help"}, 0, "zelkoria ", ""},
      {{"--help", "--bogus"}, 0, "Usage:", ""},
      {{"--bogus", "--help"}, 2, "", "unknown option '--bogus'"},
      {{"--", "--help"}, 2, "", "unexpected argument '--help'"},
      {{"--", "--"}, 2, "", "unexpected argument '--'"},
  };
  for (const Case& c : cases) {
    const CommandLineAnswer answer = Read(c.arguments);
    EXPECT_FALSE(answer.play) << Shown(c.arguments);
    EXPECT_EQ(answer.status, c.status) << Shown(c.arguments);
    EXPECT_EQ(answer.output.substr(0, c.outputStart.size()), c.outputStart) << Shown(c.arguments);
    if (c.outputStart.empty()) {
      EXPECT_EQ(answer.output, "") << Shown(c.arguments);
    }
    if (c.named.empty()) {
      EXPECT_EQ(answer.error, "") << Shown(c.arguments);
    } else {
      EXPECT_NE(answer.error.find(c.named), std::string::npos) << answer.error;
    }
  }
}

TEST(CommandLine, AnythingElseIsRefusedInOneLineNamingIt) {
  struct Case {
    std::string_view argument;
    std::string_view named;
  };
  const Case cases[] = {
      {"--verbose", "unknown option '--verbose'"},
      {"--help=all", "unknown option '--help=all'"},  // no abbreviations or values either
      {"--vers", "unknown option '--vers'"},
      {"-h", "unknown option '-h'"},
      {"-display", "unknown option '-display'"},  // the X toolkits' own options are not taken
      {"-", "unexpected argument '-'"},
      {"/?", "unexpected argument '/?'"},
      {"two words", "unexpected argument 'two words'"},
      {"", "unexpected argument ''"},
      {"秘", "unexpected argument '秘'"},
      {"a\nb\x1b[2J", "unexpected argument 'a\\x0ab\\x1b[2J'"},  // stays one harmless line
  };
  for (const Case& c : cases) {
    const CommandLineAnswer answer = Read({c.argument});
    EXPECT_FALSE(answer.play) << c.named;
    EXPECT_EQ(answer.status, 2) << c.named;
    EXPECT_EQ(answer.output, "") << c.named;
    EXPECT_EQ(answer.error.rfind("zelkoria: ", 0), 0u) << answer.error;
    EXPECT_NE(answer.error.find(c.named), std::string::npos) << answer.error;
    EXPECT_EQ(answer.error.find('\n'), answer.error.size() - 1) << answer.error;
  }
}

}  // namespace
}  // namespace zelkoria::app
