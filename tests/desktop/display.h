// A private desktop for a test or a benchmark run: its own Xvfb (1024x768x24 unless told
// otherwise, 96 dpi) managed by its own openbox.
#pragma once

#include <string>

#include "process.h"

namespace desktop {

class PrivateDisplay {
 public:
  // Starts Xvfb on a display number it picks itself, then (unless told not to) openbox; waits
  // until openbox manages the screen. Logs go to logDir. Throws std::runtime_error with the
  // logs when either fails. screen is Xvfb's WIDTHxHEIGHTxDEPTH.
  explicit PrivateDisplay(const std::string& logDir, bool withWindowManager = true,
                          const std::string& screen = "1024x768x24");
  ~PrivateDisplay();  // ends openbox, then Xvfb, by their pids
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;

  const std::string& name() const { return name_; }  // ":N"

  // Starts openbox now (on a desktop made without it) and waits until it manages windows.
  void StartOpenbox();
  // Ends the X server with `signal` and waits (bounded) until it is gone; true when it is.
  bool EndServer(int signal);

 private:
  void StartXvfb(const std::string& screen);

  std::string logDir_;
  Child xvfb_;
  Child openbox_;
  std::string name_;
};

}  // namespace desktop
