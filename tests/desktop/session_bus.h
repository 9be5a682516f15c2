// A session bus of a locker's account's own, as a desktop session has: a dbus-daemon started
// here as that user, so ending it by its pid ends it (dbus-run-session would leave its daemon to
// this harness's kill).
#pragma once

#include <string>

#include "locker_account.h"
#include "process.h"

namespace desktop {

struct SessionBus {
  Child daemon;
  std::string address;  // for DBUS_SESSION_BUS_ADDRESS
};

// Starts the bus as `account` in `env`, its log at logPath, and waits for its address. Throws
// std::runtime_error, with the log, when it does not start.
SessionBus StartSessionBus(const LockerAccount& account, const EnvChanges& env,
                           const std::string& logPath);

}  // namespace desktop
