// What the player's input tells the trap on Windows.
#include "platform/platform.h"

namespace zelkoria::platform {

void WatchInputIdle(int) {}

}  // namespace zelkoria::platform
