// A private desktop for a test: its own Xvfb (1024x768x24, 96 dpi) managed by its own window
// manager (openbox, or fluxbox where a test needs a manager that honours resizes).
#pragma once

#include <string>

#include "process.h"

namespace e2e {

class PrivateDisplay {
 public:
  // Starts Xvfb on a display number it picks itself, then (unless told not to) the window
  // manager; waits until it manages the screen. Logs go to logDir. Throws std::runtime_error
  // with the logs when either fails.
  PrivateDisplay(const std::string& logDir, bool withWindowManager,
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
  void StartXvfb();

  std::string logDir_;
  Child xvfb_;
  std::string manager_;
  Child windowManager_;
  std::string name_;
};

}  // namespace e2e
