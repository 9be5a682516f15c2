// What the screen lock tests share: a locker started in the game's desktop, the wait for its
// lock, the unlock and the trap's return, and the times in between for the run's log.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "harness.h"
#include "lock_probe.h"  // KeyboardLocked: the lock is up
#include "locker_account.h"
#include "mate_screensaver.h"

namespace e2e {

using LockClock = std::chrono::steady_clock;

long MsSince(LockClock::time_point start);

// The pointer is another client's, as under a lock: free of the game (a warp to the screen's
// corner gets there), and held by someone (the probe's own question is no grab either).
bool PointerLocked(Session& game);

// One locker run in the game's desktop: its command, and the name its log and messages go by.
struct Locker {
  std::string name;
  std::vector<std::string> argv;
};

// Starts the locker in the foreground, so its pid is the locker's own.
Child StartLocker(Session& game, const Locker& locker);

// Waits for the lock to be up (the keyboard and the pointer the locker's) and checks that it holds
// and stays the locker's alone for a while: the locker still runs and still holds both. Returns
// the milliseconds from `start` to the lock, or -1.
long ExpectLockedSince(Session& game, Child& running, const Locker& locker,
                       LockClock::time_point start, const std::string& what);

// Ends the locker (the unlock) and returns the milliseconds until the pointer is held to the
// client area again, or -1.
long ExpectTrapBackAfter(Session& game, Child& running, const Locker& locker,
                         const std::string& what);

// The whole play of a locker started while the game runs, a teasing box open or not: the lock,
// the unlock, the trap back (the box still there, Enter closes it), and the button ends the game.
void LockAndUnlock(Session& game, const Locker& locker, const std::string& what, bool boxOpen);

// One line for the run's log: "[ e2e ] lock <locker> | <way> | <program> | start->lock N ms |
// end->trap N ms" (-1: not seen).
void ReportLock(const std::string& locker, const std::string& way, long lockedMs, long trapMs);

// --- mate-screensaver, run as the ordinary user of locker_account.h ---

// mate-screensaver tries its grab for about 12 s before it gives up: a lock may take as long.
inline constexpr std::chrono::seconds kSaverTries{15};

// The account is made once per run and kept for every test; nullopt, with why not, when this run
// cannot have it.
const std::optional<LockerAccount>& RunLockerAccount(std::string* whyNot);
// Empty when a case for `only` that needs the account can run in this run; else why not: it is
// for the other program, or there is no account.
std::string WhyNotWithAccount(Program only);

// Waits for the screensaver's lock, then checks that it holds (another client's keyboard grab
// still refused, the screensaver still up) and that the pointer roams the whole screen: the game
// holds nothing. The milliseconds from `start` to the lock, or -1.
long ExpectSaverLocked(Session& game, MateScreensaver& saver, LockClock::time_point start,
                       const std::string& way);
// Unlocks by typing the password, then waits until the pointer is held to the client area
// again. Under Wine the game hears nothing typed into the locker, so the trap comes back at
// the player's first move over the game: the test makes that move once the lock's window is
// gone. The milliseconds from the unlock (the keyboard free again) to the trap, or -1.
long ExpectTrapBackAfterPassword(Session& game, MateScreensaver& saver, const std::string& way);
// The game still runs after the lock, and its button ends it.
void ExpectButtonEnds(Session& game, const std::string& way);

}  // namespace e2e
