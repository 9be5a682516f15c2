// How long the trap gives way to the locks that need the pointer for themselves: a screen locker
// takes the keyboard before the pointer, the desktop asks for one over its buses, and an idle
// timer starts one when nobody is at the desk.
#pragma once

namespace zelkoria::confine {

// From the moment another client takes the keyboard from Form1 (a locker, or the key daemon
// that starts one from a lock key), the pointer is left free this long: a locker started from
// a key tries the pointer a few hundred milliseconds after it, and again a second later.
inline constexpr int kKeyboardGiveWayMs = 2000;
// From the moment the desktop asks for a lock (a lock menu, a terminal, a suspend), the pointer
// is left free this long: the locker heard the same request and grabs within a second.
inline constexpr int kLockAskedGiveWayMs = 2000;
// With no input for this long nobody is held by the trap, so it lets go until the next input:
// an idle timer starts its locker after a minute at the soonest.
inline constexpr int kIdleGiveWayMs = 30000;

}  // namespace zelkoria::confine
