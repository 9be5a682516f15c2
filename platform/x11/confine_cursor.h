// What the confinement's pointer grab tells the rest of the X11 backend.
#pragma once

#include "platform/platform.h"

namespace zelkoria::x11 {

// Asks the server now, while the window manager frames Form1, what the first confinement will
// need, so that nothing is asked between Form1's load and its grab.
void PrepareConfinement();
// The rectangle the cursor was last confined to, if it still is asked for.
bool ConfinementRect(platform::RECT* rect);
// Whether the last grab was taken and nothing since says it is gone.
bool ConfinementHeld();
// X said the grab may no longer confine: the pointer reported outside the rectangle while the
// grab is ours (another client's refused grab attempt frees it so), or a grab ended.
void DoubtConfinement();

}  // namespace zelkoria::x11
