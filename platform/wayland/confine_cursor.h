// What the confinement tells the rest of the Wayland half.
#pragma once

namespace zelkoria::wayland {

// Whether Form1's surface has a confinement asked for: the compositor then holds the pointer
// whenever its rules let it, without a word from us.
bool ConfinementAsked();

}  // namespace zelkoria::wayland
