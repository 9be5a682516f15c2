// Keeps the confinement the core asked for in force when the system drops it.
#pragma once

#include <windows.h>

namespace zelkoria::win32 {

// The seam's ClipCursor reports every call here: a rectangle to hold, or nullptr to let go.
void KeepConfinement(const RECT* rect);

// The rectangle held, if any.
bool HeldConfinement(RECT* rect);

// Puts the held rectangle back when the system has let the cursor go while one of this
// program's windows is in front (under Wine the box taking the foreground does that, and
// Windows does on some activation changes). Another program in front is left alone.
void RestoreLostConfinement();

}  // namespace zelkoria::win32
