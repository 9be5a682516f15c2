// The four user32-shaped calls on X. A cursor clip becomes an active pointer grab confined to an
// invisible window laid exactly over the rectangle: X then keeps device motion, XTest motion
// and XWarpPointer inside it, and frees it when we ungrab or the connection dies. A grab that
// fails (another client holds the pointer) is not retried here: the trap keeper looks again.
#include "platform/x11/confine_cursor.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/extensions/shape.h>

#include "platform/x11/form1_look.h"
#include "platform/x11/lock_requests.h"
#include "platform/x11/xwayland.h"
#if ZELKORIA_NATIVE_WAYLAND
#include "platform/wayland/seam.h"
#endif

namespace zelkoria::platform {
namespace {

constexpr unsigned int kGrabEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;

struct Confinement {
  Window window = None;  // the confine window, while a confinement is asked for
  RECT rect{};
  bool held = false;  // the last grab succeeded and nothing since says it is gone
  // A grab on this confine window has succeeded: Xwayland's later takes are asked for.
  bool settling = false;
};

Confinement g_confinement;

// owner_events: the game's own windows, its message box included, keep their events; only
// the frames of the window manager and the rest of the screen report to the confine window,
// which is how a pointer that got out is seen.
bool Grab(Window window) {
  return XGrabPointer(fl_display, window, True, kGrabEvents, GrabModeAsync, GrabModeAsync, window,
                      None, CurrentTime) == GrabSuccess;
}

// Asked once, ahead of the first confinement (x11::PrepareConfinement).
bool HasInputShapes() {
  static const bool has = [] {
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    return XShapeQueryExtension(fl_display, &eventBase, &errorBase) &&
           XShapeQueryVersion(fl_display, &major, &minor) && (major > 1 || minor >= 1);
  }();
  return has;
}

// An empty input shape lets every event through to what lies below, wherever the window ends up
// in the stack: a window manager that starts later, or any client that restacks, may lift it
// over Form1, where it would otherwise take every click. The confinement follows the window's
// bounding shape, which stays whole.
void LetEventsThrough(Window window) {
  if (!HasInputShapes()) return;  // the window stays at the bottom, as placed
  XShapeCombineRectangles(fl_display, window, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
}

unsigned Width(const RECT& rect) { return static_cast<unsigned>(rect.right - rect.left); }
unsigned Height(const RECT& rect) { return static_cast<unsigned>(rect.bottom - rect.top); }

// InputOnly and at the bottom of the stack: it never shows and lets every event through, yet it
// is viewable, which confine_to requires.
Window CreateConfineWindow(const RECT& rect) {
  const Window root = DefaultRootWindow(fl_display);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  const Window window =
      XCreateWindow(fl_display, root, rect.left, rect.top, Width(rect), Height(rect), 0, 0,
                    InputOnly, CopyFromParent, CWOverrideRedirect, &attributes);
  LetEventsThrough(window);
  XLowerWindow(fl_display, window);  // before the map, so it is never on top even briefly
  XMapWindow(fl_display, window);
  return window;
}

}  // namespace

// Form1's client area starts a check of the trap: the one look that answers the whole check is
// taken here (x11::LookAtForm1).
bool GetClientRect(WindowHandle window, RECT* rect) {
#if ZELKORIA_NATIVE_WAYLAND
  if (wayland::Active()) return wayland::GetClientRect(window, rect);
#endif
  if (fl_display == nullptr || rect == nullptr) return false;
  if (window != 0 && window == Form1Handle()) {
    const x11::Form1Look& look = x11::LookAtForm1(static_cast<Window>(window));
    if (!look.placed) return false;
    *rect = {0, 0, look.width, look.height};
    return true;
  }
  Window root = None;
  int x = 0, y = 0;
  unsigned int width = 0, height = 0, border = 0, depth = 0;
  if (XGetGeometry(fl_display, static_cast<Window>(window), &root, &x, &y, &width, &height, &border,
                   &depth) == 0) {
    return false;
  }
  *rect = {0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
  return true;
}

bool ClientToScreen(WindowHandle window, POINT* point) {
#if ZELKORIA_NATIVE_WAYLAND
  if (wayland::Active()) return wayland::ClientToScreen(window, point);
#endif
  if (fl_display == nullptr || point == nullptr) return false;
  if (const x11::Form1Look* look = x11::KeptLook(static_cast<Window>(window))) {
    if (!look->placed) return false;
    *point = {point->x + look->screenX, point->y + look->screenY};
    return true;
  }
  int x = 0, y = 0;
  Window child = None;
  if (!XTranslateCoordinates(fl_display, static_cast<Window>(window), DefaultRootWindow(fl_display),
                             point->x, point->y, &x, &y, &child)) {
    return false;
  }
  *point = {x, y};
  return true;
}

// A new rectangle moves the confine window and grabs again, which also confines again: no
// ungrab comes in between, so no crossing event says a grab ended.
void ClipCursor(const RECT* rect) {
#if ZELKORIA_NATIVE_WAYLAND
  if (wayland::Active()) return wayland::ClipCursor(rect);
#endif
  if (fl_display == nullptr) return;
  Confinement& c = g_confinement;
  if (rect == nullptr) {
    if (c.window != None) {
      XUngrabPointer(fl_display, CurrentTime);
      XDestroyWindow(fl_display, c.window);
    }
    c = {};
    XFlush(fl_display);
    return;
  }
  if (rect->right <= rect->left || rect->bottom <= rect->top) return;
  if (c.window == None) {
    c.window = CreateConfineWindow(*rect);
  } else {
    XMoveResizeWindow(fl_display, c.window, rect->left, rect->top, Width(*rect), Height(*rect));
  }
  c.rect = *rect;
  // GrabNotViewable, AlreadyGrabbed, GrabFrozen, GrabInvalidTime: the keeper tries again.
  c.held = Grab(c.window);
  XFlush(fl_display);
  if (c.held && !c.settling) {
    c.settling = true;
    x11::ConfineAgainOnceSettled();
    x11::WatchLockRequests();  // once trapped: nothing of it comes before the trap
  }
}

}  // namespace zelkoria::platform

namespace zelkoria::x11 {

void PrepareConfinement() { platform::HasInputShapes(); }

bool ConfinementRect(platform::RECT* rect) {
  if (platform::g_confinement.window == None) return false;
  *rect = platform::g_confinement.rect;
  return true;
}

bool ConfinementHeld() { return platform::g_confinement.held; }

void DoubtConfinement() { platform::g_confinement.held = false; }

}  // namespace zelkoria::x11
