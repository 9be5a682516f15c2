// The X events FLTK gives no usable hook for, reported to the core. Form1 is loaded at the first
// of its events that finds it viewable: by then the window manager has framed, placed and mapped
// it, so the client area's screen position is final. From then on every event that may change
// the trap asks the core to look at it: Form1 moved, resized, hidden or shown; the pointer seen
// outside the confinement; a grab elsewhere ended; a screen lock started or ended; another client
// took the keyboard; the player went idle or came back. Nothing runs between events.
#include "platform/x11/window_events.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include "platform/platform.h"
#include "platform/x11/confine_cursor.h"
#include "platform/x11/fixed_size.h"
#include "platform/x11/form1_look.h"
#include "platform/x11/input_watch.h"
#include "platform/x11/properties.h"
#include "platform/x11/screen_lock.h"
#include "platform/x11/window.h"
#include "platform/x11/window_hints.h"

namespace zelkoria::x11 {
namespace {

bool ViewableNow(Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(fl_display, window, &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

bool IsCloseRequest(const XEvent& event, Window form1) {
  return event.type == ClientMessage && event.xclient.window == form1 &&
         event.xclient.message_type == AtomOf(AtomName::WmProtocols) &&
         event.xclient.format == 32 &&
         static_cast<Atom>(event.xclient.data.l[0]) == AtomOf(AtomName::WmDeleteWindow);
}

// X exposes a window only while it is viewable, and does so as it becomes viewable: that event
// needs no question to the server. The others may come before the frame is mapped.
bool BecameViewable(const XEvent& event, Window form1) {
  if (event.xany.window != form1) return false;
  switch (event.type) {
    case Expose:
    case VisibilityNotify:
      return true;
    case MapNotify:
    case ReparentNotify:
    case ConfigureNotify:
      return ViewableNow(form1);
    default:
      return false;
  }
}

// A moved or resized frame reaches the client as a (synthetic) ConfigureNotify; a late window
// manager's reparenting as a ReparentNotify; iconifying, a workspace switch or the shown desktop
// as an unmap of Form1 or a change of its state or of the root's.
bool MayHaveChanged(const XEvent& event, Window form1) {
  const Window window = event.xany.window;
  switch (event.type) {
    case ConfigureNotify:
    case ReparentNotify:
    case MapNotify:
    case UnmapNotify:
      return window == form1;
    case PropertyNotify: {
      const Atom atom = event.xproperty.atom;
      if (window == form1) {
        return atom == AtomOf(AtomName::WmState) || atom == AtomOf(AtomName::NetWmState);
      }
      return window == DefaultRootWindow(fl_display) &&
             (atom == AtomOf(AtomName::NetCurrentDesktop) ||
              atom == AtomOf(AtomName::NetShowingDesktop));
    }
    case FocusIn:
      return true;  // may follow a grab elsewhere that has just ended
    default:
      return false;
  }
}

// Another client's grab attempt that X refuses still frees the pointer from ours; the grab
// then reports the motion outside. A crossing with NotifyUngrab says a grab has ended.
bool GrabMayBeGone(const XEvent& event) {
  switch (event.type) {
    case MotionNotify: {
      platform::RECT rect{};
      const int x = event.xmotion.x_root, y = event.xmotion.y_root;
      return ConfinementRect(&rect) &&
             (x < rect.left || x >= rect.right || y < rect.top || y >= rect.bottom);
    }
    case EnterNotify:
    case LeaveNotify:
      return event.xcrossing.mode == NotifyUngrab;
    default:
      return false;
  }
}

int OnXEvent(void* raw, void*) {
  const XEvent& event = *static_cast<const XEvent*>(raw);
  Form1Window* form1 = TheForm1();
  const Window xid = form1 != nullptr ? fl_xid(form1) : 0;
  if (xid == 0) return 0;
  ForgetKeptLook();  // each check below takes its own
  if (IsCloseRequest(event, xid)) {
    app::Form1_CloseRequested();  // FLTK would drop it while a modal box is up
  }
  if (event.type == ConfigureNotify && event.xconfigure.window == xid) {
    KeepFixedSize(xid, event.xconfigure.width, event.xconfigure.height, form1->scale());
  }
  if (BecameViewable(event, xid)) {
    app::Form1_Load();  // the first time only
    AddEnlargedIcon(xid, form1->scale());
  }
  const bool lock = NoteScreenLockEvent(event);
  const bool input = NoteInputEvent(event);
  const bool doubt = GrabMayBeGone(event);
  if (doubt) DoubtConfinement();
  if (lock || input || doubt || MayHaveChanged(event, xid)) app::Form1_CheckTrap();
  return 0;  // FLTK still handles the event
}

// Adds to the events this client already selects on a window (FLTK's own among them).
void AlsoSelect(Window window, long mask) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(fl_display, window, &attributes) != 0) {
    XSelectInput(fl_display, window, attributes.your_event_mask | mask);
  }
}

}  // namespace

void WatchForm1Events() {
  // The root's substructure: a screen locker's window mapped over everything, and gone again.
  AlsoSelect(DefaultRootWindow(fl_display), PropertyChangeMask | SubstructureNotifyMask);
  WatchScreenLock();
  WatchInput();
  Fl::add_system_handler(OnXEvent, nullptr);
}

void WatchForm1Properties(Window form1) { AlsoSelect(form1, PropertyChangeMask); }

}  // namespace zelkoria::x11
