// The four confinement calls of the seam, straight over user32. Our RECT and POINT are
// user32's in layout, so they pass through by reinterpret_cast.
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"
#include "platform/win32/trap_watch.h"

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
HWND ToHwnd(WindowHandle window) { return reinterpret_cast<HWND>(window); }
}  // namespace

bool GetClientRect(WindowHandle window, RECT* rect) {
  return ::GetClientRect(ToHwnd(window), reinterpret_cast<::RECT*>(rect)) != FALSE;
}

bool ClientToScreen(WindowHandle window, POINT* point) {
  return ::ClientToScreen(ToHwnd(window), reinterpret_cast<::POINT*>(point)) != FALSE;
}

bool ClipCursor(const RECT* rect) {
  const auto* native = reinterpret_cast<const ::RECT*>(rect);
  win32::NoteClip(native);
  return ::ClipCursor(native) != FALSE;
}

}  // namespace zelkoria::platform
