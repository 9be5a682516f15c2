// What the trap keeper asks of a Wayland session. The compositor keeps a persistent confinement
// by its own rules: it holds the pointer whenever Form1 has the focus and the pointer is over
// the client area, and lets it go while another window, a screen lock among them, has the focus.
// So the confinement holds for as long as it is asked for, and Form1 counts as in front
// whenever it is shown, as under an X pointer grab; idle is the compositor's business too.
#include <FL/Fl.H>

#include <climits>

#include "platform/platform.h"
#include "platform/wayland/confine_cursor.h"
#include "platform/wayland/seam.h"
#include "platform/x11/window.h"

namespace zelkoria::wayland {

platform::TrapFacts ObserveTrap() {
  x11::Form1Window* form1 = x11::TheForm1();
  const bool shown = form1 != nullptr && form1->shown() && form1->visible();
  return {.shown = shown,
          .inFront = shown,
          .frontAgeMs = INT_MAX,
          .hold = ConfinementAsked() ? platform::ClipHold::Held : platform::ClipHold::Lost};
}

}  // namespace zelkoria::wayland
