// Command1: the system's own push button, its caption the core's wrapped lines, centred, in the
// scene font at Form1's scale. A click or a key press of it reaches Form1 as BN_CLICKED.
#include "platform/win32/command_button.h"

#include <string>

#include "platform/win32/font.h"
#include "platform/win32/wide_text.h"
#include "scene/scale.h"
#include "scene/text_layout.h"

namespace zelkoria::win32 {

HWND CreateCommandButton(HWND parent, HINSTANCE instance, const scene::SceneObject& object, int id,
                         int scale) {
  std::string caption;
  for (const std::string& line : scene::ButtonCaptionLines(object)) {
    if (!caption.empty()) caption += "\r\n";
    caption += line;
  }
  const scene::PixelRect box = scene::ToDevice(scene::BoxPixels(object), scale);
  HWND button = ::CreateWindowExW(
      0, L"BUTTON", Widen(caption).c_str(),
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_MULTILINE | BS_CENTER | BS_VCENTER,
      box.x, box.y, box.width, box.height, parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  if (button != nullptr) {
    ::SendMessageW(button, WM_SETFONT,
                   reinterpret_cast<WPARAM>(SceneFont(scene::kFontPixels * scale)), FALSE);
  }
  return button;
}

}  // namespace zelkoria::win32
