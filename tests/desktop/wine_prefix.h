// A private Wine prefix: the variables every Wine command of a run gets, making the prefix, and
// ending what runs in it.
#pragma once

#include <string>
#include <utility>

#include "process.h"

namespace desktop {

class WinePrefix {
 public:
  WinePrefix() = default;
  // buildVariables: what the chosen build needs (WineBuild::env in wine_build.h).
  WinePrefix(std::string path, EnvChanges buildVariables)
      : path_(std::move(path)), buildVariables_(std::move(buildVariables)) {}

  const std::string& path() const { return path_; }
  bool Empty() const { return path_.empty(); }
  // The build's variables, WINEPREFIX, no Mono or Gecko prompts, and of Wine's debug output its
  // errors only: a start Wine ends itself (a display it cannot open ends the process with status 1)
  // says why in the program's log.
  EnvChanges Variables() const;
  // `wineboot -i` with no display (no dialogs while the prefix is made), within 240 s; "" when
  // it worked, else what went wrong with the tail of its log.
  std::string Boot(const std::string& logPath) const;
  // Ends everything running in the prefix (wineserver -k) and waits until its server is gone,
  // each within 30 s. Nothing when there is no prefix.
  void EndProcesses(const std::string& logPath) const;

 private:
  std::string path_;
  EnvChanges buildVariables_;
};

}  // namespace desktop
