// Whether a screen lock is up, as far as X shows it. A locker covers the screen with an
// override-redirect window of its own and then needs the pointer and keyboard grabs, which the
// game's grab would refuse; idle lockers start when the server's screen saver turns on.
#pragma once

#include <X11/Xlib.h>

#include <chrono>

namespace zelkoria::x11 {

// Starts watching the screen saver and the windows laid over the whole screen, and finds those
// already there. Root's substructure events must be selected by the caller.
void WatchScreenLock();
// Takes note of an event; true when it may have started or ended a lock.
bool NoteScreenLockEvent(const XEvent& event);
// A locker's window covers the screen, or the screen saver is on.
bool ScreenLocked();
// A locker's window went away, or the screen saver went off, less than `within` ago.
bool ScreenLockJustEnded(std::chrono::milliseconds within);

}  // namespace zelkoria::x11
