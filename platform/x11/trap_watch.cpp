// What the trap keeper asks of X: how Form1 and the grab stand, and a later look. An X pointer
// grab holds whichever window has the focus, so Form1 counts as in front whenever it is shown.
#include <FL/Fl.H>
#include <FL/x.H>

#include <climits>

#include "platform/platform.h"
#include "platform/x11/confine_cursor.h"
#include "platform/x11/form1_look.h"
#include "platform/x11/input_watch.h"
#include "platform/x11/lock_requests.h"
#include "platform/x11/screen_lock.h"
#if ZELKORIA_NATIVE_WAYLAND
#include "platform/wayland/seam.h"
#endif

namespace zelkoria::platform {
namespace {

// Mapped, and every ancestor too: not iconic, on the current workspace, the desktop not shown.
// Nor shaded to its title bar, nor hidden by a window manager that keeps it mapped: still
// viewable then, with nothing of the client area to be seen or clicked.
bool ShownWhole(const x11::Form1Look& look) { return look.viewable && !look.shadedOrHidden; }

void CheckDue(void*) { app::Form1_CheckTrap(); }

}  // namespace

TrapFacts ObserveTrap() {
#if ZELKORIA_NATIVE_WAYLAND
  if (wayland::Active()) return wayland::ObserveTrap();
#endif
  RECT rect{};
  const bool asked = x11::ConfinementRect(&rect);
  const Window form1 = static_cast<Window>(Form1Handle());
  const x11::Form1Look look = form1 != None ? x11::UseLook(form1) : x11::Form1Look{};
  const bool shown = ShownWhole(look);
  return {.shown = shown,
          .inFront = shown,
          .frontAgeMs = INT_MAX,
          .hold = !asked                   ? ClipHold::Lost
                  : x11::ConfinementHeld() ? ClipHold::Held
                                           : ClipHold::Slipped,
          .locked = x11::ScreenLocked(),
          .keyboardTakenMs = x11::KeyboardTakenMs(),
          .lockAskedMs = x11::LockAskedMs(),
          .idleMs = look.idleMs};
}

void ScheduleTrapCheck(int milliseconds) {
  Fl::remove_timeout(CheckDue);
  if (milliseconds > 0) Fl::add_timeout(milliseconds / 1000.0, CheckDue);
}

}  // namespace zelkoria::platform
