// The private desktop the benchmarks run on: Xvfb, openbox and, for Windows programs, a Wine
// prefix whose wineserver stays up across runs so that runs time the program, not Wine's boot.
#pragma once

#include <sys/types.h>

#include <string>

namespace bench {

class XSession {
 public:
  // Starts Xvfb on a free display (screen as WIDTHxHEIGHTxDEPTH), points DISPLAY at it and
  // starts openbox.
  bool Start(const std::string& screen = "1024x768x24");
  void Stop();
  ~XSession() { Stop(); }

 private:
  bool WaitForWindowManager(double timeoutMs);
  pid_t server_ = -1;
  pid_t windowManager_ = -1;
};

class WineSession {
 public:
  // Uses prefix (booting it if new) or, when it is empty, a temporary one removed by Stop.
  // A keeper program (win32_reference.exe /keep), when given, holds a hidden window all along:
  // without one, Wine ends its desktop process after each run and the next run restarts it.
  bool Start(const std::string& prefix, const std::string& keeper);
  void Stop();
  ~WineSession() { Stop(); }

 private:
  std::string prefix_;
  bool temporary_ = false;
  pid_t keeper_ = -1;
  bool started_ = false;
};

}  // namespace bench
