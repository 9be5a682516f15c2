// Picture1: a focusable child window showing the embedded dragon.
#pragma once

#include <windows.h>

#include "scene/scene.h"

namespace zelkoria::win32 {

HWND CreatePictureBox(HWND parent, HINSTANCE instance, const scene::SceneObject& object, int id);

}  // namespace zelkoria::win32
