// The harness standing in for logind on a private system bus: it owns org.freedesktop.login1,
// answers a desktop's question for its session (GetSession, whatever id: there is one session,
// with its locked hint), and sends logind's signals from there, as `loginctl lock-session` or a
// suspend make logind send them.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "locker_account.h"
#include "private_system_bus.h"

namespace desktop {

// logind's object paths: the manager's, and a session's, the id escaped as logind does.
inline constexpr const char* kLogindPath = "/org/freedesktop/login1";
std::string SessionPath(const std::string& escapedId);

class StandInLogind {
 public:
  StandInLogind(const LockerAccount& account, const std::string& logDir);
  StandInLogind(const StandInLogind&) = delete;
  StandInLogind& operator=(const StandInLogind&) = delete;

  // For DBUS_SYSTEM_BUS_ADDRESS.
  const std::string& Address() const { return bus_.Address(); }
  // The session's object, as GetSession answers it: session "1", XDG_SESSION_ID's value in the
  // desktops here.
  static std::string OwnSessionPath() { return SessionPath("_31"); }
  // Sends `member`(boolean argument, when given) from `path` on logind's `interface`
  // ("Manager" or "Session"); the moment just before it went.
  std::chrono::steady_clock::time_point Send(const std::string& path, const std::string& interface,
                                             const std::string& member,
                                             std::optional<bool> argument);

 private:
  PrivateSystemBus bus_;
  sd_bus* connection_ = nullptr;
  int lockedHint_ = 0;  // the session's, as its desktop last set it
};

}  // namespace desktop
