// Holding the cursor inside Form1's client area, through the four user32-shaped calls.
#pragma once

#include "platform/platform.h"

namespace zelkoria::confine {

// Form1's client area as it is on screen now, in screen coordinates.
platform::RECT ClientAreaOnScreen();
// Keeps the cursor inside the client area's screen rectangle as it is now.
void ConfineCursorToClientArea();
// Every way out: lets the cursor go. Harmless when it is already free.
void ReleaseCursorConfinement();

}  // namespace zelkoria::confine
