// What the trap keeper asks of X: how Form1 and the grab stand, and a later look. An X pointer
// grab holds whichever window has the focus, so Form1 counts as in front whenever it is shown.
#include <FL/Fl.H>
#include <FL/x.H>

#include <climits>

#include "platform/platform.h"
#include "platform/x11/confine_cursor.h"
#include "platform/x11/screen_lock.h"
#include "platform/x11/window.h"

namespace zelkoria::platform {
namespace {

// Mapped, and every ancestor too: not iconic, on the current workspace, the desktop not shown.
bool Form1Viewable() {
  const x11::Form1Window* form1 = x11::TheForm1();
  const Window xid = form1 != nullptr ? fl_xid(form1) : 0;
  XWindowAttributes attributes;
  return xid != 0 && XGetWindowAttributes(fl_display, xid, &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

void CheckDue(void*) { app::Form1_CheckTrap(); }

}  // namespace

TrapFacts ObserveTrap() {
  RECT rect{};
  const bool asked = x11::ConfinementRect(&rect);
  const bool shown = Form1Viewable();
  return {.shown = shown,
          .inFront = shown,
          .frontAgeMs = INT_MAX,
          .hold = !asked                   ? ClipHold::Lost
                  : x11::ConfinementHeld() ? ClipHold::Held
                                           : ClipHold::Slipped,
          .locked = x11::ScreenLocked()};
}

void ScheduleTrapCheck(int milliseconds) {
  Fl::remove_timeout(CheckDue);
  if (milliseconds > 0) Fl::add_timeout(milliseconds / 1000.0, CheckDue);
}

}  // namespace zelkoria::platform
