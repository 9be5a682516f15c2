// The size defence: Form1 keeps its fixed size (the client area at the scale) whatever resizes
// it, unless the window manager insists.
#pragma once

#include <X11/Xlib.h>

namespace zelkoria::x11 {

// Form1 was resized to width x height (a maximise, fullscreen, or a pager's or script's resize):
// asks for the fixed size back, leaving the maximised and fullscreen states. A manager that
// answers the same wrong size again is let be: the confinement follows the window as it is.
void KeepFixedSize(Window window, int width, int height, int scale);

}  // namespace zelkoria::x11
