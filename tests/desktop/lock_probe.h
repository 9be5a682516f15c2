// Is the screen locked? A locker holds the keyboard, so another client's keyboard grab is
// refused; and how long the server has gone without input, which idle lockers go by.
#pragma once

#include <X11/Xlib.h>

#include <chrono>

namespace desktop {

// True while another client holds the keyboard (a locker, or a key's passive grab for the
// moment the key is down). The probe never takes the keyboard itself: it asks with a timestamp
// later than the server's clock, which the server refuses as AlreadyGrabbed while someone holds
// the keyboard and as GrabInvalidTime otherwise. A probe that took the keyboard, even for an
// instant, would be a grab the game may give way to, and so could let a locker in by itself.
bool KeyboardLocked(Display* display);

// True while any client, the game included, holds the pointer; asked the same way, so it never
// takes the pointer either.
bool PointerGrabbed(Display* display);

// The time since the server last saw input (the screen saver extension's idle counter); -1 ms
// when it cannot be read.
std::chrono::milliseconds ServerIdle(Display* display);

}  // namespace desktop
