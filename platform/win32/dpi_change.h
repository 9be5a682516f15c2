// Form1 moved to a monitor of another density: laid out and drawn anew at the scale for it.
#pragma once

#include <windows.h>

namespace zelkoria::win32 {

// WM_GETDPISCALEDSIZE (Windows 10 1703), which the headers for older targets leave out.
inline constexpr UINT kGetDpiScaledSize = 0x02E4;

// WM_GETDPISCALEDSIZE, asked before WM_DPICHANGED: the size that keeps the client area a whole
// multiple of the scene at `dpi`. Always true: the size is given.
bool ScaledSizeFor(HWND window, UINT dpi, SIZE* size);
// WM_DPICHANGED: the scale for the new monitor, Form1 and its children at it in the place
// Windows suggests, and the confinement taken again for the new client area.
void OnDpiChanged(HWND window, UINT dpi, const RECT& suggested);

}  // namespace zelkoria::win32
