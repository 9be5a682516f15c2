// A private desktop for a test or a benchmark run: its own Xvfb (1024x768x24 unless told
// otherwise, 96 dpi) managed by its own window manager (openbox, or fluxbox where a test needs a
// manager that honours resizes).
#pragma once

#include <string>

#include "process.h"

namespace desktop {

class PrivateDisplay {
 public:
  // Starts Xvfb on a display number it picks itself, then (unless told not to) the window
  // manager; waits until it manages the screen. Logs go to logDir. Throws std::runtime_error
  // with the logs when either fails. screen is Xvfb's WIDTHxHEIGHTxDEPTH.
  explicit PrivateDisplay(const std::string& logDir, bool withWindowManager = true,
                          const std::string& screen = "1024x768x24",
                          const std::string& manager = "openbox");
  ~PrivateDisplay();  // ends the window manager, then Xvfb, by their pids
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;

  const std::string& name() const { return name_; }  // ":N"

  // Starts the window manager now (on a desktop made without it) and waits until it manages
  // windows.
  void StartWindowManager();
  // Ends the X server with `signal` and waits (bounded) until it is gone; true when it is.
  bool EndServer(int signal);

 private:
  void StartXvfb(const std::string& screen);

  std::string logDir_;
  Child xvfb_;
  std::string manager_;
  Child windowManager_;
  std::string name_;
};

}  // namespace desktop
