// Hands the program's X connection to FLTK with no more work before the trap than the game needs.
#pragma once

#include <X11/Xlib.h>

namespace zelkoria::x11 {

// Opens FLTK on `display`: its atoms and the backend's interned in one round trip, and no input
// method, clipboard notices or RandR (the game has no text entry, no clipboard and a fixed
// size; keys are read with XLookupString). Called once, before any window is made.
void OpenToolkitDisplay(Display* display);
// Keeps the toolkit drawing at the size the game gives, whatever the screen's density: the
// game's scale is its own. Called once the display is open.
void KeepToolkitScale();

}  // namespace zelkoria::x11
