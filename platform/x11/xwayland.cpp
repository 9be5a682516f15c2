// Xwayland hands a confine_to grab on to the compositor, which confines its own pointer to Form1's
// surface (zwp_pointer_constraints_v1). Mutter places that confinement once, when it starts to
// hold, through the window's on-screen transformation, and moves it again only when the window
// moves: a window that appears under a resting pointer is still in its opening animation (scaled
// about its centre), so the confinement lands shifted towards the centre, and the left and top
// of the client area are out of reach. A second take after the animation places it exactly: an
// ungrab and a grab make Xwayland ask for a new confinement (a grab on top of ours does not).
#include "platform/x11/xwayland.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/extensions/Xrandr.h>

#include <cstring>

#include "platform/platform.h"
#include "platform/x11/confine_cursor.h"

namespace zelkoria::x11 {
namespace {

// Opening animations last 250 ms in mutter and 150 ms in GNOME Shell; a second leaves room for
// a busy machine. The pointer is held meanwhile, only not exactly.
constexpr double kSettleSeconds = 1.0;

bool AskXwayland() {
  int eventBase = 0, errorBase = 0;
  if (!XRRQueryExtension(fl_display, &eventBase, &errorBase)) return false;
  XRRScreenResources* resources =
      XRRGetScreenResourcesCurrent(fl_display, DefaultRootWindow(fl_display));
  if (resources == nullptr) return false;
  bool found = false;
  for (int i = 0; i < resources->noutput && !found; ++i) {
    XRROutputInfo* output = XRRGetOutputInfo(fl_display, resources, resources->outputs[i]);
    if (output == nullptr) continue;
    found = std::strncmp(output->name, "XWAYLAND", 8) == 0;
    XRRFreeOutputInfo(output);
  }
  XRRFreeScreenResources(resources);
  return found;
}

// Only a confinement still held is taken again: a released or lost one is the keeper's.
void ConfineAgain(void*) {
  platform::RECT rect{};
  if (!ConfinementRect(&rect) || !ConfinementHeld()) return;
  XUngrabPointer(fl_display, CurrentTime);
  if (!platform::ClipCursor(&rect)) app::Form1_CheckTrap();
}

}  // namespace

bool OnXwayland() {
  static const bool onXwayland = fl_display != nullptr && AskXwayland();
  return onXwayland;
}

void ConfineAgainOnceSettled() {
  if (!OnXwayland()) return;
  Fl::remove_timeout(ConfineAgain);
  Fl::add_timeout(kSettleSeconds, ConfineAgain);
}

}  // namespace zelkoria::x11
