// The scene's one font: Japanese, fixed pitch, 12 pixels.
#pragma once

#include <windows.h>

namespace zelkoria::win32 {

// Created on first use, kept for the life of the program.
HFONT SceneFont();

}  // namespace zelkoria::win32
