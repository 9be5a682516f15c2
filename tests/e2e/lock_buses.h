// The buses a desktop asks for a lock over, for the tests of the game that listens to them: a
// watch of what reaches a bus, and a stand-in locker that grabs the moment it hears a request,
// as GNOME Shell does (logind's stand-in is the desktop library's).
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "locker_account.h"
#include "process.h"
#include "stand_in_logind.h"

namespace e2e {

using namespace desktop;
using BusClock = std::chrono::steady_clock;  // CLOCK_MONOTONIC, as the stand-in locker logs

// dbus-monitor on a bus, for the calls that show a client is listening (the game's own
// BecomeMonitor and AddMatch) before a test sends it anything.
class BusWatch {
 public:
  // argv runs dbus-monitor (as the bus's user, on its address) with `rule`; waits until it is a
  // monitor. Throws std::runtime_error, with its log, when it does not become one.
  BusWatch(std::vector<std::string> argv, const EnvChanges& env, const std::string& logPath);
  ~BusWatch();
  // Waits until what it saw holds every one of `needles`; false after `limit`.
  bool WaitFor(const std::vector<std::string>& needles, std::chrono::milliseconds limit) const;
  std::string Seen() const;

 private:
  std::string log_;
  Child monitor_;
};

// The stand-in locker (tools/grab_locker.cpp): started, heard the request, took its grabs.
class GrabLocker {
 public:
  // Starts it with `arguments` as the account, in `env`, and waits until it listens. Throws
  // std::runtime_error, with its log, when it does not.
  GrabLocker(const LockerAccount& account, const std::vector<std::string>& arguments,
             const EnvChanges& env, const std::string& logPath);
  Child& process() { return locker_; }
  const std::string& log() const { return log_; }
  // From its log, once it has answered: when it heard the request, and when its pointer grab was
  // answered and how ("ok", "refused"...).
  std::optional<BusClock::time_point> Heard() const;
  std::optional<BusClock::time_point> PointerAnswered(std::string* how) const;

 private:
  std::string log_;
  Child locker_;
};

}  // namespace e2e
