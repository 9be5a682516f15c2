// The X events of Form1 that FLTK gives no usable hook for.
#pragma once

#include <X11/Xlib.h>

namespace zelkoria::x11 {

// From now on: Form1_Load once Form1 is first viewable, Form1_CheckTrap on every event that may
// change the trap, and Form1_CloseRequested on the window manager's request even while a modal
// box is open.
void WatchForm1Events();
// Also watches Form1's own state (iconic, hidden); once Form1's window exists.
void WatchForm1Properties(Window form1);

}  // namespace zelkoria::x11
