// A backend with no display, for driving the core in tests: it records every call the core
// makes through the seam, in order, and pretends a world the test describes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace zelkoria::fake {

struct Call {
  std::string what{};       // "GetClientRect", "ClientToScreen", "ClipCursor",
                            // "ShowMessage", "EndProgram" (the trap keeper's looks and schedules
                            // are kept apart: NextCheckMs)
  platform::RECT rect{};    // GetClientRect result, ClipCursor argument
  platform::POINT point{};  // ClientToScreen result
  bool hasRect = false;     // ClipCursor: a rectangle (true) or nullptr (false)
  std::string text{};       // ShowMessage
};

// What the fake platform pretends: Form1's handle, client size and place on screen, whether it
// is on screen and in front, and how a clip the core takes holds.
struct World {
  platform::WindowHandle form1 = 0x1234;
  int clientWidth = 482, clientHeight = 417;
  int originX = 0, originY = 0;
  bool shown = true;
  bool inFront = true;
  int frontAgeMs = 1 << 30;  // the foreground settled long ago
  // Held: a plain system. Unsure: one that cannot show it (Wine). Slipped: a grab elsewhere
  // foils every take.
  platform::ClipHold takes = platform::ClipHold::Held;
  bool locked = false;            // a screen lock is up
  int keyboardTakenMs = 1 << 30;  // since another client took the keyboard: long ago
  int lockAskedMs = 1 << 30;      // since the desktop asked for a lock: long ago
  int idleMs = 0;                 // since the player's last input
  bool readable = true;           // false: Form1's window cannot be read (gone mid-race)
};

// EndProgram throws this, so a test sees that nothing runs after it.
struct ProgramEnded {};

// A fresh program in the given world: Form1 just created, no clip, no check scheduled, an
// empty call log.
void Reset(World world = {});
// The world changes under the running program (Form1 moved, hidden, behind another window);
// the call log starts afresh, the clip in force stays.
void ChangeWorld(World world);
// Until the next take, the clip is another program's (DropClip) or still ours but no longer
// holding (SlipClip: a broken grab, the pointer got out).
void DropClip();
void SlipClip();

const std::vector<Call>& Calls();
std::vector<std::string> CallNames();
// The clip in force now, if any.
std::optional<platform::RECT> Clip();
// The trap keeper's last request for a look, in milliseconds; 0: none.
int NextCheckMs();
// The idle time the trap keeper last asked to hear about, in milliseconds; 0: none.
int IdleWatchMs();

}  // namespace zelkoria::fake
