// The four confinement calls of the seam, straight over user32, and the clip asked for. Our
// RECT and POINT are user32's in layout, so they pass through by reinterpret_cast.
#include "platform/win32/confine_cursor.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

namespace zelkoria::platform {

static_assert(sizeof(RECT) == sizeof(::RECT) && alignof(RECT) == alignof(::RECT));
static_assert(offsetof(RECT, left) == offsetof(::RECT, left) &&
              offsetof(RECT, top) == offsetof(::RECT, top) &&
              offsetof(RECT, right) == offsetof(::RECT, right) &&
              offsetof(RECT, bottom) == offsetof(::RECT, bottom));
static_assert(sizeof(POINT) == sizeof(::POINT) && alignof(POINT) == alignof(::POINT));
static_assert(offsetof(POINT, x) == offsetof(::POINT, x) &&
              offsetof(POINT, y) == offsetof(::POINT, y));
static_assert(sizeof(::LONG) == sizeof(std::int32_t) && static_cast<::LONG>(-1) < 0);

namespace {

struct Confinement {
  bool asked = false;  // a rectangle is asked for
  ::RECT rect{};
  bool doubted = false;  // the system asks for a new take
  DWORD takenAt = 0;
};

Confinement g_confinement;

HWND ToHwnd(WindowHandle window) { return reinterpret_cast<HWND>(window); }

}  // namespace

bool GetClientRect(WindowHandle window, RECT* rect) {
  return ::GetClientRect(ToHwnd(window), reinterpret_cast<::RECT*>(rect)) != FALSE;
}

bool ClientToScreen(WindowHandle window, POINT* point) {
  return ::ClientToScreen(ToHwnd(window), reinterpret_cast<::POINT*>(point)) != FALSE;
}

void ClipCursor(const RECT* rect) {
  const auto* native = reinterpret_cast<const ::RECT*>(rect);
  Confinement& c = g_confinement;
  c.asked = native != nullptr;
  if (native != nullptr) c.rect = *native;
  c.doubted = false;
  c.takenAt = ::GetTickCount();
  ::ClipCursor(native);
}

}  // namespace zelkoria::platform

namespace zelkoria::win32 {

bool ConfinementRect(RECT* rect) {
  if (platform::g_confinement.asked) *rect = platform::g_confinement.rect;
  return platform::g_confinement.asked;
}

bool ConfinementHeld() { return !platform::g_confinement.doubted; }

void DoubtConfinement() { platform::g_confinement.doubted = true; }

DWORD ConfinementTakenAt() { return platform::g_confinement.takenAt; }

}  // namespace zelkoria::win32
