// Tab, Shift+Tab, Space and Enter go through the core's keyboard order, not the toolkit's.
#pragma once

#include <optional>

#include "scene/keyboard.h"

namespace zelkoria::x11 {

// The key of the keyboard order that an FLTK key is, if any (Form1 routes the rest nowhere).
std::optional<scene::Key> SceneKey(int flKey);

}  // namespace zelkoria::x11
