// Tab, Shift+Tab, Space and Enter go through the core's keyboard order, not the system's.
#pragma once

#include <windows.h>

namespace zelkoria::win32 {

// Called for every message before translation; true when the key was handled here.
bool RouteKey(const MSG& message);

}  // namespace zelkoria::win32
