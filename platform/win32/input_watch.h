// What the player's input tells the trap on Windows: how long nobody has touched anything. The
// system keeps the time of the last input (GetLastInputInfo); one timer is set for when the idle
// time would be reached, and raw input says when the player is back. Nothing polls.
#pragma once

#include <windows.h>

namespace zelkoria::win32 {

// Form1's timer for the idle time (kRestateSizeTimer is 1).
inline constexpr UINT_PTR kIdleTimer = 2;

// Since the last input from the player.
int IdleMs();
// Raw input reached Form1 (WM_INPUT): if the trap waits for the player's return, a key or a
// mouse that moved or clicked is that return, and brings a look.
void NoteRawInput(HRAWINPUT input);
// Under Wine the pointer's motion over the game's windows (WM_SETCURSOR): a return too, once
// the pointer is somewhere else than when the idle time was reached.
void NotePointerOver();

}  // namespace zelkoria::win32
