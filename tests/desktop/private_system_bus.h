// A private "system" bus for a desktop's tests: a dbus-daemon of the test's own, open to every
// user, on which the harness stands in for the system's services (logind, GDM).
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "locker_account.h"
#include "process.h"

struct sd_bus;

namespace desktop {

// A dbus-daemon of the test's own taking the system bus's place, its socket in a directory of
// `account`'s so the game and the desktop playing as that user reach it, open to every user; the
// harness's own connection to it owns the names of the services it stands in for.
class PrivateSystemBus {
 public:
  // Throws std::runtime_error, with the bus's log, when it does not take a connection.
  PrivateSystemBus(const LockerAccount& account, const std::string& logPath);
  // Leaves the bus, then ends it by its pid.
  ~PrivateSystemBus();
  PrivateSystemBus(const PrivateSystemBus&) = delete;
  PrivateSystemBus& operator=(const PrivateSystemBus&) = delete;

  // For DBUS_SYSTEM_BUS_ADDRESS.
  const std::string& Address() const { return address_; }
  // The harness's connection; `name` owned on it. Throws std::runtime_error when it cannot be.
  sd_bus* Own(const char* name);
  // From now on a thread of this object answers the calls to the objects added to the
  // connection; everything else done with it must hold Hold() meanwhile.
  void StartServing();
  std::unique_lock<std::mutex> Hold() { return std::unique_lock<std::mutex>(mutex_); }
  std::string Log() const;

 private:
  void Serve();

  std::unique_ptr<UserScratchDir> dir_;
  std::string address_;
  std::string log_;
  Child bus_;
  sd_bus* connection_ = nullptr;
  std::mutex mutex_;
  int wake_ = -1;  // an eventfd: the serving thread's stop
  std::atomic<bool> stop_{false};
  std::thread server_;
};

}  // namespace desktop
