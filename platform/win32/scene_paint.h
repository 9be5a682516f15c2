// Drawing what the scene paints on Form1 itself: background, lines and labels.
#pragma once

#include <windows.h>

#include "scene/units.h"

namespace zelkoria::win32 {

COLORREF SceneColor(scene::OleColor color);

// Paints the whole client area, at the scale, into dc.
void PaintForm1(HDC dc, int scale);

}  // namespace zelkoria::win32
