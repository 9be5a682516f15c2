// The scale Form1 is drawn at on this X screen.
#pragma once

namespace zelkoria::x11 {

// Decided once, before Form1 is made, from the Xft.dpi resource that desktops set for their
// scaling (96 when it is not set; the physical size the screen reports is not trusted), the
// work area and the window manager's frame.
int ChooseScreenScale();

}  // namespace zelkoria::x11
