// mate-screensaver, the GTK kind of locker: it grabs pointer and keyboard together, all or
// nothing, and shows its window only once it holds both. It runs as an ordinary user on a
// session bus of its own, with settings of its own (its idle timer off: the test is the timer),
// on a test's display, and unlocks when the user's password is typed into its dialog.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "locker_account.h"
#include "process.h"

namespace desktop {

class MateScreensaver {
 public:
  // Starts a session bus and mate-screensaver as `account` on displayName and waits until it
  // answers on the bus. Logs go to logDir. Throws std::runtime_error, with the logs, when
  // either does not start.
  MateScreensaver(const LockerAccount& account, const std::string& displayName,
                  const std::string& logDir);
  // Ends mate-screensaver, then the bus, by their pids.
  ~MateScreensaver();
  MateScreensaver(const MateScreensaver&) = delete;
  MateScreensaver& operator=(const MateScreensaver&) = delete;

  // `mate-screensaver-command <option>` as the account on the bus, as argv and environment:
  // for a lock key to start.
  std::vector<std::string> CommandArgv(const std::string& option) const;
  const EnvChanges& Environment() const { return env_; }
  // Runs `mate-screensaver-command --lock` to its end, as an idle timer would; true when it
  // reached the screensaver.
  bool AskToLock();

  bool Running();
  // The screensaver's lock is up: its screen-sized window is viewable and another client's
  // keyboard grab is refused.
  bool Locked(Display* display);
  // The screensaver's window is viewable (with the lock or without it).
  bool Shown(Display* display);

  // Unlocks as a user does: a key that wakes the dialog, waits for the dialog's entry, then
  // types the password and Enter. Returns when Enter has been sent: nullopt, or what went wrong.
  std::optional<std::string> TypePassword(Display* display);

  // Both logs' ends, for a failure message.
  std::string Logs() const;

 private:
  std::string Run(const std::string& option, std::optional<int>* status);

  const LockerAccount& account_;
  std::string logDir_;
  std::unique_ptr<UserScratchDir> scratch_;
  EnvChanges env_;
  Child bus_;
  Child saver_;
};

}  // namespace desktop
