// The scene's one font: Japanese, fixed pitch, 12 pixels times the scale.
#pragma once

#include <windows.h>

namespace zelkoria::win32 {

// The font at `pixels` (character height). Created on first use, kept for the life of the
// program.
HFONT SceneFont(int pixels);

}  // namespace zelkoria::win32
