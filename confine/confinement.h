// Holding the cursor inside Form1's client area, through the four user32-shaped calls.
#pragma once

#include <optional>

#include "platform/platform.h"

namespace zelkoria::confine {

// Form1's client area as it is on screen now, in screen coordinates; nothing when the window
// cannot be read (gone mid-race, say).
std::optional<platform::RECT> ClientAreaOnScreen();
// Keeps the cursor inside `rect`, the client area's screen rectangle as just read.
void ConfineCursorTo(const platform::RECT& rect);
// Keeps the cursor inside the client area's screen rectangle as it is now, and returns that
// rectangle; takes nothing when the client area cannot be read, rather than clip to garbage.
std::optional<platform::RECT> ConfineCursorToClientArea();
// Every way out: lets the cursor go. Harmless when it is already free.
void ReleaseCursorConfinement();

}  // namespace zelkoria::confine
