// Form1 is loaded at the first of its events that finds it viewable: by then the window manager
// has framed, placed and mapped it, so the client area's screen position is final. Waiting for a
// paint or a timer would only delay the grab.
#include "platform/x11/window_events.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include "platform/platform.h"
#include "platform/x11/window.h"

namespace zelkoria::x11 {
namespace {

bool loaded = false;
int clientX = 0, clientY = 0;  // where Form1's client area was on screen at the last look
Atom wmProtocols = None;
Atom wmDeleteWindow = None;

bool ViewableNow(Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(fl_display, window, &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

bool IsCloseRequest(const XEvent& event, Window form1) {
  return event.type == ClientMessage && event.xclient.window == form1 &&
         event.xclient.message_type == wmProtocols && event.xclient.format == 32 &&
         static_cast<Atom>(event.xclient.data.l[0]) == wmDeleteWindow;
}

bool MayHaveBecomeViewable(const XEvent& event) {
  switch (event.type) {
    case MapNotify:
    case ReparentNotify:
    case ConfigureNotify:
    case Expose:
    case VisibilityNotify: return true;
    default: return false;
  }
}

// The client area's top-left on screen, read now: a window manager moves the frame around it.
bool ClientOrigin(Window window, int* x, int* y) {
  Window child = None;
  return XTranslateCoordinates(fl_display, window, DefaultRootWindow(fl_display), 0, 0, x, y,
                               &child) != 0;
}

// A moved frame reaches the client as a (synthetic) ConfigureNotify; a late window manager's
// reparenting as a ReparentNotify.
bool MayHaveMoved(const XEvent& event) {
  return event.type == ConfigureNotify || event.type == ReparentNotify;
}

int OnXEvent(void* raw, void*) {
  const XEvent& event = *static_cast<const XEvent*>(raw);
  Form1Window* form1 = TheForm1();
  const Window xid = form1 != nullptr ? fl_xid(form1) : 0;
  if (xid == 0) return 0;
  if (IsCloseRequest(event, xid)) {
    CloseForm1();  // FLTK would drop it while a modal box is up; a close is never refused
    return 1;
  }
  if (!loaded && event.xany.window == xid && MayHaveBecomeViewable(event) && ViewableNow(xid)) {
    loaded = true;
    ClientOrigin(xid, &clientX, &clientY);
    app::Form1_Load();
  } else if (loaded && event.xany.window == xid && MayHaveMoved(event)) {
    int x = 0, y = 0;
    if (ClientOrigin(xid, &x, &y) && (x != clientX || y != clientY)) {
      clientX = x;
      clientY = y;
      app::Form1_Moved();
    }
  }
  return 0;  // FLTK still handles the event
}

}  // namespace

void WatchForm1Events() {
  wmProtocols = XInternAtom(fl_display, "WM_PROTOCOLS", False);
  wmDeleteWindow = XInternAtom(fl_display, "WM_DELETE_WINDOW", False);
  Fl::add_system_handler(OnXEvent, nullptr);
}

}  // namespace zelkoria::x11
