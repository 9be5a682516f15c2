// What the trap keeper asks of X: how Form1 and the grab stand, and a later look. An X pointer
// grab holds whichever window has the focus, so Form1 counts as in front whenever it is shown.
#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xatom.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "platform/platform.h"
#include "platform/x11/confine_cursor.h"
#include "platform/x11/input_watch.h"
#include "platform/x11/properties.h"
#include "platform/x11/screen_lock.h"
#include "platform/x11/window.h"

namespace zelkoria::platform {
namespace {

// Mapped, and every ancestor too: not iconic, on the current workspace, the desktop not shown.
// Nor shaded to its title bar, nor hidden by a window manager that keeps it mapped: still
// viewable then, with nothing of the client area to be seen or clicked.
bool Form1Shown() {
  const x11::Form1Window* form1 = x11::TheForm1();
  const Window xid = form1 != nullptr ? fl_xid(form1) : 0;
  XWindowAttributes attributes;
  if (xid == 0 || XGetWindowAttributes(fl_display, xid, &attributes) == 0 ||
      attributes.map_state != IsViewable) {
    return false;
  }
  const std::vector<unsigned long> states =
      x11::LongsProperty(xid, x11::AtomName::NetWmState, XA_ATOM, 64);
  const Atom shaded = x11::AtomOf(x11::AtomName::NetWmStateShaded);
  const Atom hidden = x11::AtomOf(x11::AtomName::NetWmStateHidden);
  return std::none_of(states.begin(), states.end(),
                      [&](unsigned long state) { return state == shaded || state == hidden; });
}

void CheckDue(void*) { app::Form1_CheckTrap(); }

}  // namespace

TrapFacts ObserveTrap() {
  RECT rect{};
  const bool asked = x11::ConfinementRect(&rect);
  const bool shown = Form1Shown();
  return {.shown = shown,
          .inFront = shown,
          .frontAgeMs = INT_MAX,
          .hold = !asked                   ? ClipHold::Lost
                  : x11::ConfinementHeld() ? ClipHold::Held
                                           : ClipHold::Slipped,
          .locked = x11::ScreenLocked(),
          .keyboardTakenMs = x11::KeyboardTakenMs(),
          .idleMs = x11::IdleMs()};
}

void ScheduleTrapCheck(int milliseconds) {
  Fl::remove_timeout(CheckDue);
  if (milliseconds > 0) Fl::add_timeout(milliseconds / 1000.0, CheckDue);
}

}  // namespace zelkoria::platform
