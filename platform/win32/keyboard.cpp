// Keys for Form1 and its children go to the core before the system sees them, so the tab
// order and the button's press are the core's; other keys pass on untouched.
#include "platform/win32/keyboard.h"

#include "platform/platform.h"
#include "platform/win32/window.h"
#include "scene/keyboard.h"

namespace zelkoria::win32 {
namespace {

bool SceneKey(WPARAM virtualKey, scene::Key* key) {
  switch (virtualKey) {
    case VK_TAB:
      *key = scene::Key::Tab;
      return true;
    case VK_SPACE:
      *key = scene::Key::Space;
      return true;
    case VK_RETURN:
      *key = scene::Key::Enter;
      return true;
  }
  return false;
}

}  // namespace

bool RouteKey(const MSG& message) {
  HWND form1 = Form1Window();
  scene::Key key{};
  if (message.message != WM_KEYDOWN || form1 == nullptr || !SceneKey(message.wParam, &key)) {
    return false;
  }
  if (message.hwnd != form1 && ::GetParent(message.hwnd) != form1) return false;

  const bool shift = ::GetKeyState(VK_SHIFT) < 0;
  const scene::ObjectName focused = ObjectOfWindow(::GetFocus()).value_or(scene::InitialFocus());
  // A press of the button may end the program inside this call.
  const scene::ObjectName next = app::Form1_KeyDown(focused, key, shift);
  if (HWND window = ObjectWindow(next); window != nullptr && ::IsWindow(window)) {
    ::SetFocus(window);
  }
  return true;
}

}  // namespace zelkoria::win32
