// Windows asks for the new size first (WM_GETDPISCALEDSIZE), then says the dpi has changed
// (WM_DPICHANGED) with the rectangle it suggests; the scale follows from the dpi and the new
// monitor's work area, as at the start.
#include "platform/win32/dpi_change.h"

#include "platform/platform.h"
#include "platform/win32/font.h"
#include "platform/win32/screen_scale.h"
#include "platform/win32/window.h"
#include "platform/win32/window_icon.h"
#include "scene/geometry.h"
#include "scene/scale.h"
#include "scene/text_layout.h"

namespace zelkoria::win32 {

bool ScaledSizeFor(HWND window, UINT dpi, SIZE* size) {
  const int scale = ChooseScale(dpi, ::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST),
                                kForm1Style, kForm1ExStyle);
  *size = WindowSizeFor(scale, dpi, kForm1Style, kForm1ExStyle);
  return true;
}

void OnDpiChanged(HWND window, UINT dpi, const RECT& suggested) {
  const int scale = ChooseScale(dpi, ::MonitorFromRect(&suggested, MONITOR_DEFAULTTONEAREST),
                                kForm1Style, kForm1ExStyle);
  SetForm1Scale(scale);
  const SIZE size = WindowSizeFor(scale, dpi, kForm1Style, kForm1ExStyle);
  ::SetWindowPos(window, nullptr, suggested.left, suggested.top, size.cx, size.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  for (const scene::SceneObject& object : scene::kScene) {
    HWND child = ObjectWindow(object.id);
    if (child == nullptr) continue;
    const scene::PixelRect box = scene::ToDevice(scene::BoxPixels(object), scale);
    ::MoveWindow(child, box.x, box.y, box.width, box.height, TRUE);
    ::SendMessageW(child, WM_SETFONT,
                   reinterpret_cast<WPARAM>(SceneFont(scene::kFontPixels * scale)), TRUE);
  }
  SetWindowIcons(window, scale);
  ::InvalidateRect(window, nullptr, FALSE);
  app::Form1_CheckTrap();
}

}  // namespace zelkoria::win32
