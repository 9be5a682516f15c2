// Under Wine a refusal happens while an X window manager's resize is handled, and only a later
// SetWindowPos of the program's own tells the manager the size and that the window is neither
// maximised nor fullscreen. The manager may mark it maximised only after resizing it, so the
// size is told once more a moment later. Wine 10 applies a manager's fullscreen that comes with
// its new size without asking first (no WM_WINDOWPOSCHANGING): that size is undone once it is
// there.
#include "platform/win32/fixed_size.h"

#include "platform/win32/window.h"

namespace zelkoria::win32 {
namespace {

constexpr UINT kRestateSizeAgainMs = 300;
// A manager that answers with the size it was refused within this long insists.
constexpr DWORD kInsistMs = 1000;

struct RefusedSize {
  SIZE size{};
  DWORD at = 0;
};
RefusedSize g_refused;

// True when `size` is to be refused: not Form1's, and not the one a manager insists on.
bool Refuse(HWND window, SIZE size) {
  const SIZE frame = Form1FrameSize();
  if (::IsIconic(window) || (size.cx == frame.cx && size.cy == frame.cy)) return false;
  const DWORD now = ::GetTickCount();
  if (size.cx == g_refused.size.cx && size.cy == g_refused.size.cy &&
      now - g_refused.at < kInsistMs) {
    return false;
  }
  g_refused = {size, now};
  ::PostMessageW(window, kRestateSizeMessage, 0, 0);
  ::SetTimer(window, kRestateSizeTimer, kRestateSizeAgainMs, nullptr);
  return true;
}

}  // namespace

void KeepFixedSize(HWND window, WINDOWPOS* position) {
  if ((position->flags & SWP_NOSIZE) || !Refuse(window, {position->cx, position->cy})) return;
  const SIZE frame = Form1FrameSize();
  position->cx = frame.cx;
  position->cy = frame.cy;
}

void KeepFixedSizeAfter(HWND window) {
  RECT now{};
  if (::GetWindowRect(window, &now)) Refuse(window, {now.right - now.left, now.bottom - now.top});
}

void RefuseMaximise(HWND window) { ::PostMessageW(window, kRestateSizeMessage, 0, 0); }

void RestateSize(HWND window) {
  if (::IsZoomed(window)) {
    ::ShowWindow(window, SW_RESTORE);
    return;
  }
  const SIZE frame = Form1FrameSize();
  ::SetWindowPos(window, nullptr, 0, 0, frame.cx, frame.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void RestateSizeAgain(HWND window) {
  ::KillTimer(window, kRestateSizeTimer);
  RestateSize(window);
}

}  // namespace zelkoria::win32
