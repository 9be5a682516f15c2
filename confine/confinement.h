// Holding the cursor inside Form1's client area, through the four user32-shaped calls.
#pragma once

namespace zelkoria::confine {

// Load: keeps the cursor inside the client area's screen rectangle, taken once, now.
void ConfineCursorToClientArea();
// Every way out: lets the cursor go. Harmless when it is already free.
void ReleaseCursorConfinement();

}  // namespace zelkoria::confine
