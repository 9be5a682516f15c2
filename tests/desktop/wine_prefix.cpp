// Every wine, wineboot and wineserver command of a run goes through these variables, so they all
// meet the one wineserver of the prefix.
#include "wine_prefix.h"

#include <sys/wait.h>

#include <filesystem>
#include <utility>

namespace desktop {

WinePrefix::WinePrefix(std::string path, std::string runtimeDir, EnvChanges buildVariables)
    : path_(std::move(path)),
      runtimeDir_(std::move(runtimeDir)),
      buildVariables_(std::move(buildVariables)) {
  // A desktop session's runtime dir is its user's alone; without one, Wine 10's Wayland probe
  // prints an error line of libwayland's into the program's stderr.
  namespace fs = std::filesystem;
  std::error_code error;
  fs::create_directories(runtimeDir_, error);
  fs::permissions(runtimeDir_, fs::perms::owner_all, fs::perm_options::replace, error);
}

EnvChanges WinePrefix::Variables() const {
  EnvChanges env = buildVariables_;
  env.insert({{"WINEPREFIX", path_},
              {"WINEDEBUG", "-all,err+all"},
              {"WINEDLLOVERRIDES", "mscoree,mshtml="},
              {"XDG_RUNTIME_DIR", runtimeDir_},
              {"WAYLAND_DISPLAY", std::nullopt}});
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
