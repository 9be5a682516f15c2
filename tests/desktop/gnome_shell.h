// GNOME Shell as a test's desktop, run as `account` on a session bus of its own: the window
// manager and locker of an X11 session on a test's display, or the headless Wayland compositor
// of a session of its own. Its screen shield locks with pointer and
// keyboard in one try, all or nothing, the moment it is asked over D-Bus. The shell only offers
// its lock with systemd's seat directory present and a display manager of version 3.5.91 or
// later on the system bus: the harness stands in for GDM on a private "system" bus, answering
// that version, and makes the (empty) directory when it is missing. The unlock is the account's
// own SetActive(false), as GDM's unlock after a password ends in: no password is typed.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "locker_account.h"
#include "private_system_bus.h"
#include "process.h"
#include "session_presence.h"

namespace desktop {

// A headless Wayland session's one monitor, in pixels, at scale 1.
struct HeadlessMonitor {
  int width = 1024, height = 768;
};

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
  // The same with gnome-shell --wayland --headless on `monitor`, without X: its clients find it
  // by WAYLAND_DISPLAY in Environment().
  GnomeShell(const LockerAccount& account, HeadlessMonitor monitor, const std::string& logDir);
  // Ends the shell, the stand-in and both buses (the shell's bus-started services with their
  // bus), by their pids.
  ~GnomeShell();
  GnomeShell(const GnomeShell&) = delete;
  GnomeShell& operator=(const GnomeShell&) = delete;

  // The account's desktop: display, both buses, private settings; for the game and commands.
  // Its settings are GLib's keyfile in $XDG_CONFIG_HOME/glib-2.0/settings, which the shell
  // watches.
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
  // From now on the session turns idle after `delay` without input, as gnome-session tells the
  // shell, which then locks. Only in the Wayland session (the harness stands in for
  // gnome-session's presence there, on its own user's bus); false elsewhere.
  bool IdleAfter(std::chrono::milliseconds delay);
  // The shell's, the buses' and the commands' logs' ends, for a failure message.
  std::string Logs() const;

 private:
  // Starts the buses, then the shell with `argv`, and waits as the constructors say; everything
  // started is ended again when it throws.
  void Start(const std::vector<std::string>& argv, Display* display);
  void StartAndWait(const std::vector<std::string>& argv, Display* display);
  void Stop();
  // The account's settings (GLib's keyfile) before the shell starts.
  void WriteSettings(const std::string& keyfile);
  std::optional<std::string> Ask(const std::vector<std::string>& dbusSendArgs);

  const LockerAccount& account_;
  std::string logDir_;
  std::unique_ptr<UserScratchDir> scratch_;
  EnvChanges env_;
  std::unique_ptr<PrivateSystemBus> systemBus_;
  Child sessionBus_;
  std::unique_ptr<StandInPresence> presence_;
  Child shell_;
  sd_bus* gdm_ = nullptr;
};

}  // namespace desktop
