// The game's command line: it takes no arguments, only the two every packaged program answers.
#include "app/command_line.h"

#include <cstdio>

#include "zelkoria_version.h"

namespace zelkoria::app {
namespace {

// The synopsis line is the manual page's SYNOPSIS; keep the two alike.
constexpr std::string_view kUsage =
    "Usage: zelkoria [--help | --version]\n"
    "A small joke game: its window holds the mouse pointer until you find the way out.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

constexpr int kUsageError = 2;  // as getopt-based programs end on a bad command line

// Control characters would break the one line (a newline) or the terminal; they are escaped.
std::string Quoted(std::string_view argument) {
  std::string quoted = "'";
  for (const char c : argument) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

CommandLineAnswer Refuse(std::string_view what, std::string_view argument) {
  return {.play = false,
          .status = kUsageError,
          .output = "",
          .error = "zelkoria: " + std::string(what) + " " + Quoted(argument) +
                   " (try 'zelkoria --help')\n"};
}

}  // namespace

CommandLineAnswer ReadCommandLine(std::span<const std::string_view> arguments) {
  bool optionsEnded = false;  // after "--" every argument is an operand
  for (const std::string_view argument : arguments) {
    if (!optionsEnded && argument == "--help") {
      return {.play = false, .status = 0, .output = std::string(kUsage), .error = ""};
    }
    if (!optionsEnded && argument == "--version") {
      return {.play = false,
              .status = 0,
              .output = std::string("zelkoria ") + kVersion + "\n",
              .error = ""};
    }
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && argument.size() > 1 && argument.front() == '-') {
      return Refuse("unknown option", argument);
    } else {
      return Refuse("unexpected argument", argument);
    }
  }
  return {.play = true, .status = 0, .output = "", .error = ""};
}

}  // namespace zelkoria::app
