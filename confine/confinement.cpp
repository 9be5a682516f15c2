// The confinement steps, as a straight sequence of platform calls whose results are not examined.
#include "confine/confinement.h"

namespace zelkoria::confine {

platform::RECT ClientAreaOnScreen() {
  namespace p = platform;
  const p::WindowHandle form1 = p::Form1Handle();
  p::RECT rect{};
  p::GetClientRect(form1, &rect);
  p::POINT origin{rect.left, rect.top};
  p::ClientToScreen(form1, &origin);
  p::OffsetRect(&rect, origin.x, origin.y);
  return rect;
}

void ConfineCursorToClientArea() {
  const platform::RECT rect = ClientAreaOnScreen();
  platform::ClipCursor(&rect);
}

void ReleaseCursorConfinement() { platform::ClipCursor(nullptr); }

}  // namespace zelkoria::confine
