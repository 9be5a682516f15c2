// The confinement steps, as a straight sequence of platform calls.
#include "confine/confinement.h"

namespace zelkoria::confine {

std::optional<platform::RECT> ClientAreaOnScreen() {
  namespace p = platform;
  const p::WindowHandle form1 = p::Form1Handle();
  p::RECT rect{};
  if (!p::GetClientRect(form1, &rect)) return std::nullopt;
  p::POINT origin{rect.left, rect.top};
  if (!p::ClientToScreen(form1, &origin)) return std::nullopt;
  // Shifts both corners by the screen origin of the client area: a 482 by 417 client area whose
  // origin is (100, 50) becomes {100, 50, 582, 467}.
  p::OffsetRect(&rect, origin.x, origin.y);
  return rect;
}

void ConfineCursorTo(const platform::RECT& rect) { platform::ClipCursor(&rect); }

std::optional<platform::RECT> ConfineCursorToClientArea() {
  const std::optional<platform::RECT> rect = ClientAreaOnScreen();
  if (rect) ConfineCursorTo(*rect);
  return rect;
}

// A null rectangle frees the cursor over the whole screen, so this is harmless when nothing is
// clipped.
void ReleaseCursorConfinement() { platform::ClipCursor(nullptr); }

}  // namespace zelkoria::confine
