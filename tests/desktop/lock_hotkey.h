// A desktop's lock key, as its key daemon holds it: a passive grab of one key on the root by a
// client of its own, which starts the lock command when the key is pressed. While the key is
// down the daemon holds the keyboard, so the window with the focus hears FocusOut (NotifyGrab)
// before the locker even starts, as on a real desktop.
#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "process.h"

namespace desktop {

class LockHotkey {
 public:
  // Grabs `key` (with any modifiers) on displayName's root and listens on a thread of its own;
  // each press starts `command` with `env`, its output appended to logPath. Throws
  // std::runtime_error when the display cannot be opened or the key is grabbed already.
  LockHotkey(const std::string& displayName, KeySym key, std::vector<std::string> command,
             EnvChanges env, std::string logPath);
  // Stops listening, then ends the commands it started that still run, by their pids.
  ~LockHotkey();
  LockHotkey(const LockHotkey&) = delete;
  LockHotkey& operator=(const LockHotkey&) = delete;

  // How many times the command was started so far.
  int Started() const { return started_.load(); }
  // When the command was last started.
  std::optional<std::chrono::steady_clock::time_point> LastStart() const;

 private:
  void Listen();

  Display* display_ = nullptr;
  KeyCode code_ = 0;
  std::vector<std::string> command_;
  EnvChanges env_;
  std::string logPath_;
  int stopPipe_[2] = {-1, -1};
  std::atomic<int> started_{0};
  mutable std::mutex mutex_;  // guards commands_ and lastStart_
  std::vector<Child> commands_;
  std::optional<std::chrono::steady_clock::time_point> lastStart_;
  std::thread listener_;
};

}  // namespace desktop
