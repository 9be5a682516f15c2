// Every wine, wineboot and wineserver command of a run goes through these variables, so they all
// meet the one wineserver of the prefix.
#include "wine_prefix.h"

#include <sys/wait.h>

namespace desktop {

EnvChanges WinePrefix::Variables() const {
  EnvChanges env = buildVariables_;
  env.insert({{"WINEPREFIX", path_},
              {"WINEDEBUG", "-all,err+all"},
              {"WINEDLLOVERRIDES", "mscoree,mshtml="}});
  return env;
}

std::string WinePrefix::Boot(const std::string& logPath) const {
  EnvChanges env = Variables();
  env["DISPLAY"] = std::nullopt;
  const auto status = RunToEnd({"wineboot", "-i"}, env, logPath, std::chrono::seconds(240));
  if (status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) return "";
  return "wineboot -i " + (status ? DescribeStatus(*status) : std::string("did not end in 240 s")) +
         "; its log:\n" + TailOfFile(logPath);
}

void WinePrefix::EndProcesses(const std::string& logPath) const {
  if (Empty()) return;
  RunToEnd({"wineserver", "-k"}, Variables(), logPath, std::chrono::seconds(30));
  // -k only asks; -w returns once the prefix's server is gone, so the next test starts clean.
  RunToEnd({"wineserver", "-w"}, Variables(), logPath, std::chrono::seconds(30));
}

}  // namespace desktop
