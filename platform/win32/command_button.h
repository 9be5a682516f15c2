// Command1: a native push button showing the core's caption lines.
#pragma once

#include <windows.h>

#include "scene/scene.h"

namespace zelkoria::win32 {

// Placed at the object's box times the scale, as child `id` of Form1.
HWND CreateCommandButton(HWND parent, HINSTANCE instance, const scene::SceneObject& object, int id,
                         int scale);

}  // namespace zelkoria::win32
