// Under Wine a refusal happens while an X window manager's resize is handled, and only a later
// SetWindowPos of the program's own tells the manager the size and that the window is neither
// maximised nor fullscreen. The manager may mark it maximised only after resizing it, so the
// size is told once more a moment later.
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

}  // namespace

void KeepFixedSize(HWND window, WINDOWPOS* position) {
  if ((position->flags & SWP_NOSIZE) || ::IsIconic(window)) return;
  const SIZE frame = Form1FrameSize();
  if (position->cx == frame.cx && position->cy == frame.cy) return;
  const DWORD now = ::GetTickCount();
  if (position->cx == g_refused.size.cx && position->cy == g_refused.size.cy &&
      now - g_refused.at < kInsistMs) {
    return;
  }
  g_refused = {{position->cx, position->cy}, now};
  position->cx = frame.cx;
  position->cy = frame.cy;
  ::PostMessageW(window, kRestateSizeMessage, 0, 0);
  ::SetTimer(window, kRestateSizeTimer, kRestateSizeAgainMs, nullptr);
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
