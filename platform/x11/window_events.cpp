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
    app::Form1_Load();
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
