// What the command line asks of the program: play, print the version or the usage, or refuse.
// Read before any window or display is touched, so every answer but play needs neither.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace zelkoria::app {

struct CommandLineAnswer {
  bool play = false;   // true: start the game; the fields below are then unused
  int status = 0;      // the program's exit status when it does not play
  std::string output;  // for standard output (the version or the usage)
  std::string error;   // for standard error: one line naming the argument refused
};

// `arguments` are the program's arguments without its own name. Read left to right: the first
// --help or --version answers, the first argument the game does not know refuses with status 2.
CommandLineAnswer ReadCommandLine(std::span<const std::string_view> arguments);

}  // namespace zelkoria::app
