// What the player's input tells the trap on Windows: how long nobody has touched anything. The
// system keeps the time of the last input (GetLastInputInfo); one timer is set for when the idle
// time would be reached, and raw input says when the player is back. Nothing polls.
#pragma once

#include <windows.h>

namespace zelkoria::win32 {

// Since the last input, by the system's count.
int IdleMs();
// Input reached Form1 (WM_INPUT, or under Wine the pointer over one of our windows): if the
// trap is waiting for the player's return, a look.
void NoteInput();

}  // namespace zelkoria::win32
