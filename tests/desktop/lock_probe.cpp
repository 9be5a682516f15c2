// The server's clock is read from a property change on a window of the probe's own; a time an
// hour past it is "later than now", and the server checks that only once it has found the device
// free.
#include "lock_probe.h"

#include <X11/Xatom.h>
#include <X11/extensions/scrnsaver.h>

namespace desktop {
namespace {

Time ServerTime(Display* display) {
  const Window window =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(display, window, PropertyChangeMask);
  const Atom stamp = XInternAtom(display, "ZELKORIA_LOCK_PROBE", False);
  XChangeProperty(display, window, stamp, XA_STRING, 8, PropModeReplace, nullptr, 0);
  XEvent event;
  XWindowEvent(display, window, PropertyChangeMask, &event);
  XDestroyWindow(display, window);
  return event.xproperty.time;
}

// An hour after the server's clock.
Time Later(Display* display) {
  constexpr Time kAnHour = 60 * 60 * 1000;
  return ServerTime(display) + kAnHour;
}

}  // namespace

bool KeyboardLocked(Display* display) {
  const Time later = Later(display);
  const int result = XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync,
                                   GrabModeAsync, later);
  // Never expected; should the server ever grant it, let it go at once.
  if (result == GrabSuccess) XUngrabKeyboard(display, CurrentTime);
  XSync(display, False);
  return result == AlreadyGrabbed || result == GrabFrozen;
}

bool PointerGrabbed(Display* display) {
  const Time later = Later(display);
  const int result = XGrabPointer(display, DefaultRootWindow(display), False, 0, GrabModeAsync,
                                  GrabModeAsync, None, None, later);
  if (result == GrabSuccess) XUngrabPointer(display, CurrentTime);
  XSync(display, False);
  return result == AlreadyGrabbed || result == GrabFrozen;
}

std::chrono::milliseconds ServerIdle(Display* display) {
  XScreenSaverInfo* info = XScreenSaverAllocInfo();
  auto idle = std::chrono::milliseconds(-1);
  if (info != nullptr && XScreenSaverQueryInfo(display, DefaultRootWindow(display), info) != 0) {
    idle = std::chrono::milliseconds(info->idle);
  }
  if (info != nullptr) XFree(info);
  return idle;
}

}  // namespace desktop
