// Program entry: the command line is answered first, without a display; with no arguments the
// toolkit takes over. No environment or files are read. The Windows program reads the same
// command line: Explorer and shortcuts start it with none, and its answers go to the standard
// handles a GUI program has when started with them (a console's redirection, Wine).
#include <cstdio>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const zelkoria::app::CommandLineAnswer answer = zelkoria::app::ReadCommandLine(arguments);
  if (answer.play) return zelkoria::platform::RunStartupWindow();
  std::fputs(answer.output.c_str(), stdout);
  std::fputs(answer.error.c_str(), stderr);
  return answer.status;
}
