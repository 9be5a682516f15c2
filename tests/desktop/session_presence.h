// The harness standing in for gnome-session's presence on a session bus, as GNOME Shell's idle
// lock needs it: the shell locks when the session's status turns idle. As gnome-session does,
// the status follows mutter's idle monitor (on the same bus, once the compositor runs): idle
// once nobody has touched anything for the idle delay, available again at the next input.
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

struct sd_bus;

namespace desktop {

class StandInPresence {
 public:
  // Owns org.gnome.SessionManager on the bus at `address` (this process's user's) with its
  // Presence object, available. Throws std::runtime_error when it cannot.
  explicit StandInPresence(const std::string& address);
  ~StandInPresence();
  StandInPresence(const StandInPresence&) = delete;
  StandInPresence& operator=(const StandInPresence&) = delete;

  // From now on the session turns idle after `delay` without input, as the idle-delay setting
  // says to gnome-session; no idle status before this (a delay of 0 is "never" there too).
  void IdleAfter(std::chrono::milliseconds delay);

 private:
  void Serve();
  void WatchIdleMonitor();
  void SetStatus(unsigned status);
  void WatchFired(unsigned id);

  sd_bus* bus_ = nullptr;
  int wake_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<long long> idleMs_{0};  // asked by IdleAfter; watched by the serving thread
  long long watchedMs_ = 0;
  unsigned idleWatch_ = 0, activeWatch_ = 0;
  unsigned status_ = 0;
  std::thread thread_;

  friend struct PresenceVtable;
};

}  // namespace desktop
