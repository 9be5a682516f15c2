// One look at Form1 for the trap keeper, in one round trip: the client area's size and where it
// lies on screen, whether it is viewable and shown whole, and the player's idle time. Asked one
// after another these took five round trips, each waiting on a server that is busy framing the
// window just when Form1 loads, all of them before the first grab.
#pragma once

#include <X11/Xlib.h>

namespace zelkoria::x11 {

struct Form1Look {
  bool placed = false;  // size and screen position read; false once the window is gone
  int width = 0, height = 0;
  int screenX = 0, screenY = 0;  // the client area's top-left corner on screen
  bool viewable = false;
  // _NET_WM_STATE holds _NET_WM_STATE_SHADED or _NET_WM_STATE_HIDDEN: rolled up to the title bar,
  // or hidden by a window manager that keeps it mapped.
  bool shadedOrHidden = false;
  int idleMs = 0;  // by the server's idle counter; 0 when it has none
};

// Asks the server everything at once and keeps the answer for the rest of the check under way,
// which starts by reading the client area: its position and the trap's facts then come from it.
const Form1Look& LookAtForm1(Window form1);
// The look kept for `form1` by this check, if any.
const Form1Look* KeptLook(Window form1);
// The look this check kept for `form1`, or a new one when it kept none; either way nothing is
// kept afterwards: each check's facts are read once.
Form1Look UseLook(Window form1);
// Nothing kept survives into the next event or timer.
void ForgetKeptLook();

}  // namespace zelkoria::x11
