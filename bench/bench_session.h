// What the benchmark runs on besides the desktop (the library's PrivateDisplay): a scratch
// directory for the run, for Windows programs a Wine prefix whose wineserver stays up across
// runs, so that runs time the program, not Wine's boot, and the screen density programs find.
#pragma once

#include <string>
#include <utility>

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
  // Ends every Windows process and the server and starts them again (the keeper too), as a
  // player logs in again after changing the density: Wine 10's running desktop keeps the
  // density it started with, and a program started beside it gets that one for its monitor but
  // the new one for its window frames.
  bool Restart();
  ~WineSession() { Stop(); }
  // What a Windows program runs with: the prefix's variables and the display.
  desktop::EnvChanges ProgramEnvironment() const;

 private:
  bool StartServer();  // the persistent server, and the keeper if there is one
  desktop::WinePrefix prefix_;
  std::string displayName_;
  std::string logPath_;
  std::string keeperPath_;
  desktop::Child keeper_;
  bool started_ = false;
};

// The density the programs started next find (desktop::DensityCommand), changed only when it
// differs from the last one set. Put back to 96 dpi at the end: a prefix may be kept for later.
class Density {
 public:
  // env: what the programs run with (the display, the prefix's variables); session: Wine's,
  // started again after each change (nullptr for the Linux program).
  Density(WineSession* session, desktop::EnvChanges env, std::string logPath)
      : session_(session), env_(std::move(env)), logPath_(std::move(logPath)) {}
  ~Density();
  Density(const Density&) = delete;
  Density& operator=(const Density&) = delete;
  // Throws std::runtime_error when the setting cannot be made.
  void Set(int scale);

 private:
  std::string Apply(int scale);  // "" when it worked, else what went wrong
  WineSession* session_;
  desktop::EnvChanges env_;
  std::string logPath_;
  int current_ = 1;  // what a fresh display or prefix gives
};

}  // namespace bench
