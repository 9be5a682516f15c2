// What the player's input tells the trap: another client taking the keyboard from this program
// (a screen locker starting, or the key daemon that starts one from a lock key), and how long
// nobody has touched anything (the server's own idle count, raised as alarms: nothing polls).
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/sync.h>

namespace zelkoria::x11 {

// Finds the server's idle counter; once, at start, after WatchScreenLock.
void WatchInput();
// Takes note of an event; true when it may change the trap.
bool NoteInputEvent(const XEvent& event);
// Since another client last took the keyboard from one of this program's windows outside a
// screen lock; the largest int when that never happened.
int KeyboardTakenMs();
// The server's idle counter (time since the last input), None when it has none.
XSyncCounter IdleCounter();

}  // namespace zelkoria::x11
