// GNOME Shell 43 as an X11 window manager and locker on a test's display, run as the locker's
// ordinary account on a session bus of its own. Its screen shield locks with pointer and
// keyboard in one try, all or nothing, the moment it is asked over D-Bus. The shell only offers
// its lock with systemd's seat directory present and a display manager of version 3.5.91 or
// later on the system bus: the harness stands in for GDM on a private "system" bus, answering
// that version, and makes the (empty) directory when it is missing. The unlock is the account's
// own SetActive(false), as GDM's unlock after a password ends in: no password is typed.
#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "lock_buses.h"
#include "locker_account.h"
#include "process.h"

namespace e2e {

using namespace desktop;

class GnomeShell {
 public:
  // Empty when gnome-shell, gjs (its org.gnome.ScreenSaver service) and dbus-send are installed
  // and this run can make the seat directory; else why not.
  static std::string WhyNot();

  // Starts the buses, the stand-in GDM and gnome-shell --x11 --replace on `display` as
  // `account`, and waits until its screen shield answers on the bus and its start-up overview is
  // closed (the keyboard free again). Logs go to logDir. Throws std::runtime_error, with the
  // logs, when something does not start.
  GnomeShell(const LockerAccount& account, Display* display, const std::string& logDir);
  // Ends the shell, the stand-in and both buses (the shell's bus-started services with their
  // bus), by their pids.
  ~GnomeShell();
  GnomeShell(const GnomeShell&) = delete;
  GnomeShell& operator=(const GnomeShell&) = delete;

  // The account's desktop: display, both buses, private settings; for the game and commands.
  const EnvChanges& Environment() const { return env_; }
  bool Running();
  // Calls org.gnome.ScreenSaver.<member>(args) on the session bus as the account, as a lock menu
  // does, and returns without waiting for a reply (the shell answers Lock only once its lock
  // screen shows); true when dbus-send sent it.
  bool Call(const std::string& member, const std::vector<std::string>& args = {});
  // The shield says it is active (GetActive) and another client's keyboard grab is refused.
  bool Locked(Display* display);
  // GetActive on the shell's own name; nullopt when it does not answer.
  std::optional<bool> Active();
  // The shell's, the buses' and the commands' logs' ends, for a failure message.
  std::string Logs() const;

 private:
  std::optional<std::string> Ask(const std::vector<std::string>& dbusSendArgs);
  void ServeDisplayManager();

  const LockerAccount& account_;
  std::string logDir_;
  std::unique_ptr<UserScratchDir> scratch_;
  EnvChanges env_;
  std::unique_ptr<PrivateSystemBus> systemBus_;
  Child sessionBus_;
  Child shell_;
  sd_bus* gdm_ = nullptr;
  int wake_ = -1;
  std::atomic<bool> stop_{false};
  std::thread gdmThread_;
};

}  // namespace e2e
