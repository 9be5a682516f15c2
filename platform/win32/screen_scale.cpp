// The facts the scale rule needs, from whatever this Windows (or Wine) offers: the dpi calls of
// Windows 10 are looked up at run time, so the program still starts where they are missing.
#include "platform/win32/screen_scale.h"

#include "scene/scale.h"

namespace zelkoria::win32 {
namespace {

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

// `void (*)()` is the one function type GCC lets any other pass through without a warning.
template <typename Fn>
Fn User32Function(const char* name) {
  const FARPROC found = ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), name);
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(found));
}

RECT FrameAround(const RECT& client, UINT dpi, DWORD style, DWORD exStyle) {
  static const auto adjustForDpi =
      User32Function<AdjustWindowRectExForDpiFn>("AdjustWindowRectExForDpi");
  RECT frame = client;
  if (adjustForDpi == nullptr || !adjustForDpi(&frame, style, FALSE, exStyle, dpi)) {
    frame = client;
    ::AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  }
  return frame;
}

}  // namespace

UINT WindowDpi(HWND window) {
  static const auto getDpiForWindow = User32Function<GetDpiForWindowFn>("GetDpiForWindow");
  if (getDpiForWindow != nullptr) {
    if (const UINT dpi = getDpiForWindow(window); dpi != 0) return dpi;
  }
  HDC screen = ::GetDC(nullptr);
  const int dpi = ::GetDeviceCaps(screen, LOGPIXELSX);
  ::ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : static_cast<UINT>(scene::kDefaultDpi);
}

int ChooseScale(UINT dpi, HMONITOR monitor, DWORD style, DWORD exStyle) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (monitor == nullptr || !::GetMonitorInfoW(monitor, &info)) {
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &info.rcWork, 0);
  }
  const RECT frame = FrameAround({0, 0, 0, 0}, dpi, style, exStyle);
  return scene::ChooseScale(dpi, info.rcWork.right - info.rcWork.left,
                            info.rcWork.bottom - info.rcWork.top, frame.right - frame.left,
                            frame.bottom - frame.top);
}

SIZE WindowSizeFor(int scale, UINT dpi, DWORD style, DWORD exStyle) {
  const scene::PixelRect client = scene::ToDevice(scene::ClientArea(), scale);
  const RECT frame = FrameAround({0, 0, client.width, client.height}, dpi, style, exStyle);
  return {frame.right - frame.left, frame.bottom - frame.top};
}

}  // namespace zelkoria::win32
