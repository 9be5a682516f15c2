// The player's hands: pointer warps and XTest motion, clicks and keys, and a WM close request.
#pragma once

#include <X11/Xlib.h>

#include "geometry.h"

namespace e2e {

// Moves the pointer with XWarpPointer to a root position.
void WarpPointer(Display* display, Point root);
// Moves the pointer as a real mouse would (XTestFakeMotionEvent) to a root position.
void FakeMotion(Display* display, Point root);
// Moves to the root position, then presses and releases the left button.
void LeftClick(Display* display, Point root);
// Presses and releases a key, with Shift held around it when asked.
void TapKey(Display* display, KeySym key, bool shift = false);
// What openbox sends when a window's close button is pressed: WM_PROTOCOLS / WM_DELETE_WINDOW.
void SendDeleteWindow(Display* display, Window client);

}  // namespace e2e
