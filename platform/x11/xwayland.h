// What differs when the X server is Xwayland, the X side of a Wayland desktop (GNOME, Plasma).
#pragma once

namespace zelkoria::x11 {

// Whether the display is Xwayland: it has the XWAYLAND extension (Xwayland 23.1 on) or RandR
// outputs named XWAYLAND<n> (before). Asked once.
bool OnXwayland();
// Called after a confinement was taken on a new confine window: on Xwayland, takes it once more
// when the compositor has settled Form1 on screen, again a moment after each time the pointer
// enters Form1, and as soon as X reports it off the client area's edge after it was on it;
// elsewhere does nothing.
void ConfineAgainOnceSettled();

}  // namespace zelkoria::x11
