// Showing a top-level window with the game's window-manager hints already in place.
#pragma once

#include <FL/Fl_Window.H>
#include <X11/Xlib.h>

namespace zelkoria::x11 {

// Shows the window asking the window manager for a title bar and border only and for moving as
// the one frame function (no close, minimise, maximise or resize), with the game's icon when
// withIcon is set. Some managers keep a close button anyway; a close request is then honoured.
void ShowWithGameHints(Fl_Window& window, bool withIcon);

// Form1 was resized to width x height (a maximise, fullscreen, or a pager's or script's resize):
// asks for the fixed size back, leaving the maximised and fullscreen states. A manager that
// answers the same wrong size again is let be: the confinement follows the window as it is.
void KeepFixedSize(Window window, int width, int height);

}  // namespace zelkoria::x11
