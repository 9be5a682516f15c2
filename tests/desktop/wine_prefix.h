// A private Wine prefix: the variables every Wine command of a run gets, making the prefix, and
// ending what runs in it.
#pragma once

#include <string>

#include "process.h"

namespace desktop {

class WinePrefix {
 public:
  WinePrefix() = default;
  // buildVariables: what the chosen build needs (WineBuild::env in wine_build.h). runtimeDir, made
  // here (0700) if missing, is the XDG_RUNTIME_DIR of every Wine command.
  WinePrefix(std::string path, std::string runtimeDir, EnvChanges buildVariables);

  const std::string& path() const { return path_; }
  bool Empty() const { return path_.empty(); }
  // The build's variables, WINEPREFIX, no Mono or Gecko prompts, and of Wine's debug output its
  // errors only: a start Wine ends itself (a display it cannot open ends the process with status 1)
  // says why in the program's log. A runtime dir of its own and no WAYLAND_DISPLAY, as in an X11
  // session: Wine 10 tries Wayland when X fails, and never reaches the machine's compositor.
  EnvChanges Variables() const;
  // `wineboot -i` with no display (no dialogs while the prefix is made), within 240 s; "" when
  // it worked, else what went wrong with the tail of its log.
  std::string Boot(const std::string& logPath) const;
  // Ends everything running in the prefix (wineserver -k) and waits until its server is gone,
  // each within 30 s. Nothing when there is no prefix.
  void EndProcesses(const std::string& logPath) const;

 private:
  std::string path_;
  std::string runtimeDir_;
  EnvChanges buildVariables_;
};

}  // namespace desktop
