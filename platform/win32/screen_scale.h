// The scale Form1 is drawn at on the monitor it is on, and the window size that goes with it.
#pragma once

#include <windows.h>

namespace zelkoria::win32 {

// The window's dpi: GetDpiForWindow where the system has it (Windows 10 1607 on), else the
// screen's LOGPIXELSX, which is what an older system scales everything by.
UINT WindowDpi(HWND window);

// The core's scale rule for `dpi` on `monitor`: its work area, and the frame the window's style
// gets at that dpi.
int ChooseScale(UINT dpi, HMONITOR monitor, DWORD style, DWORD exStyle);

// The outer size of a window of this style whose client area is Form1's at `scale`, with the
// frame drawn at `dpi`.
SIZE WindowSizeFor(int scale, UINT dpi, DWORD style, DWORD exStyle);

}  // namespace zelkoria::win32
