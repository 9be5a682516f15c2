// The Linux program as a native Wayland client. Built only against a toolkit with a Wayland
// backend; the X11 backend's files (platform/x11/) hand the seam's calls over to these while
// Active(), and keep them otherwise.
#pragma once

#include "platform/platform.h"

namespace zelkoria::wayland {

// Whether the toolkit, following its own rule, runs this program as a Wayland client: asked
// before anything opens a display, and the same answer from then on.
bool Chosen();
// Whether the program runs as a Wayland client: Chosen(), once the display is open.
bool Active();

int RunStartupWindow();

// The seam's confinement calls in surface coordinates: a Wayland client knows no screen
// position, so Form1's client area is its own surface, and the compositor confines to it.
bool GetClientRect(platform::WindowHandle window, platform::RECT* rect);
bool ClientToScreen(platform::WindowHandle window, platform::POINT* point);
void ClipCursor(const platform::RECT* rect);
platform::TrapFacts ObserveTrap();
// Form1 is drawing a frame: on the first, and on one at another buffer scale, the confinement
// is given its region again once the frame is committed.
void FollowBufferScale();
// Sends whatever is still queued, the release above all, before the program ends.
void FlushRequests();

}  // namespace zelkoria::wayland
