// FLTK's keys as the core's: Form1's key handler asks here, then asks the core where the focus
// goes (Form1Window::HandleKey).
#include "platform/x11/keyboard.h"

#include <FL/Enumerations.H>

namespace zelkoria::x11 {

std::optional<scene::Key> SceneKey(int flKey) {
  switch (flKey) {
    case FL_Tab:
      return scene::Key::Tab;
    case ' ':
      return scene::Key::Space;
    case FL_Enter:
    case FL_KP_Enter:
      return scene::Key::Enter;
    default:
      return std::nullopt;
  }
}

}  // namespace zelkoria::x11
