// Picture1: a focusable child window showing the embedded dragon at Form1's scale.
#pragma once

#include <windows.h>

#include "scene/scene.h"

namespace zelkoria::win32 {

// Placed at the object's box times the scale; the picture is drawn at Form1Scale() each paint.
HWND CreatePictureBox(HWND parent, HINSTANCE instance, const scene::SceneObject& object, int id,
                      int scale);

}  // namespace zelkoria::win32
