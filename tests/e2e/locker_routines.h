// What the screen lock tests share: a locker started in the game's desktop, the wait for its
// lock, the unlock and the trap's return, and the times in between for the run's log.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <string>
#include <vector>

#include "harness.h"
#include "lock_probe.h"  // KeyboardLocked: the lock is up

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

}  // namespace e2e
