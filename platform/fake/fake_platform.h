// A backend with no display, for driving the core in tests: it records every call the core
// makes through the seam, in order.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace zelkoria::fake {

struct Call {
  std::string what{};  // "GetClientRect", "ClientToScreen", "OffsetRect", "ClipCursor",
                     // "ShowMessage", "EndProgram"
  platform::RECT rect{};   // GetClientRect / OffsetRect result, ClipCursor argument
  platform::POINT point{};  // ClientToScreen result
  bool hasRect = false;    // ClipCursor: a rectangle (true) or nullptr (false)
  std::string text{};      // ShowMessage
};

// What the fake platform pretends: Form1's handle, client size and client origin on screen.
struct World {
  platform::WindowHandle form1 = 0x1234;
  int clientWidth = 482, clientHeight = 417;
  int originX = 0, originY = 0;
};

// EndProgram throws this, so a test sees that nothing runs after it.
struct ProgramEnded {};

void Reset(World world = {});
const std::vector<Call>& Calls();
std::vector<std::string> CallNames();

}  // namespace zelkoria::fake
