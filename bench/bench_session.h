// What the benchmark runs on besides the desktop (the library's PrivateDisplay): a scratch
// directory for the run, and for Windows programs a Wine prefix whose wineserver stays up across
// runs, so that runs time the program, not Wine's boot.
#pragma once

#include <string>

#include "process.h"
#include "wine_prefix.h"

namespace bench {

// A fresh directory under the system's temp folder, removed with everything in it at the end.
class ScratchDir {
 public:
  bool Make();
  ~ScratchDir();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

class WineSession {
 public:
  // Uses prefix (booting it if new) or, when it is empty, a fresh one in scratchDir.
  // buildVariables are those of the chosen build (WineBuild::env). A keeper program
  // (win32_reference.exe /keep), when given, holds a hidden window all along: without one, Wine
  // ends its desktop process after each run and the next run restarts it.
  bool Start(const std::string& prefix, const std::string& scratchDir,
             const desktop::EnvChanges& buildVariables, const std::string& displayName,
             const std::string& keeper);
  void Stop();
  ~WineSession() { Stop(); }
  // What a Windows program runs with: the prefix's variables and the display.
  desktop::EnvChanges ProgramEnvironment() const;

 private:
  desktop::WinePrefix prefix_;
  std::string displayName_;
  std::string logPath_;
  desktop::Child keeper_;
  bool started_ = false;
};

}  // namespace bench
