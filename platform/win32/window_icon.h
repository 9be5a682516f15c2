// Form1's icons at the scale, sharp: the resource's icon is drawn for 96 dpi.
#pragma once

#include <windows.h>

namespace zelkoria::win32 {

// Above scale 1, gives the window its icons (32 x 32 and 16 x 16 times the scale) enlarged
// pixel for pixel from the same 32 x 32 drawing; at scale 1 it goes back to the class icon.
void SetWindowIcons(HWND window, int scale);

}  // namespace zelkoria::win32
