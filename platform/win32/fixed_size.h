// The size defence: Form1 keeps its fixed size (the client area at the scale) whatever resizes
// it, unless the window manager insists.
#pragma once

#include <windows.h>

namespace zelkoria::win32 {

// Posted to Form1 (and timed, kRestateSizeTimer) when a resize was refused: RestateSize.
inline constexpr UINT kRestateSizeMessage = WM_APP + 3;
inline constexpr UINT_PTR kRestateSizeTimer = 1;

// WM_WINDOWPOSCHANGING: another program (or, under Wine, an X window manager's maximise,
// fullscreen or resize) sizes Form1, which has no size box: the size is put back, unless the
// same wrong size comes again within a second; the window then keeps it, and the trap follows
// its client area rather than the two fighting.
void KeepFixedSize(HWND window, WINDOWPOS* position);
// WM_SIZE with SIZE_RESTORED: a size applied without WM_WINDOWPOSCHANGING is put back the same way.
void KeepFixedSizeAfter(HWND window);
// WM_SIZE with SIZE_MAXIMIZED: the maximise is undone from the message loop.
void RefuseMaximise(HWND window);
// kRestateSizeMessage, and the timer (which it ends): a maximised Form1 is restored, any other
// is sized again as it already is.
void RestateSize(HWND window);
void RestateSizeAgain(HWND window);

}  // namespace zelkoria::win32
