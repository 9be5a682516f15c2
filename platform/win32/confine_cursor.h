// What the confinement's clip tells the rest of the Win32 backend.
#pragma once

#include <windows.h>

namespace zelkoria::win32 {

// The rectangle the cursor was last confined to, if it still is asked for.
bool ConfinementRect(RECT* rect);
// Whether nothing since the last take asks for another: the system may still show a clip of its
// own choosing (trap_watch compares).
bool ConfinementHeld();
// The system asks for the clip to be taken again (activation, a display change, the session
// unlocked): the keeper's next look finds it slipped.
void DoubtConfinement();
// When the last take was asked for (GetTickCount).
DWORD ConfinementTakenAt();

}  // namespace zelkoria::win32
