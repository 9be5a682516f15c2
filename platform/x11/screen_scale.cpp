// The facts of the screen the core's scale rule needs: density, work area and frame.
#include "platform/x11/screen_scale.h"

#include <FL/x.H>
#include <X11/Xresource.h>

#include <cstdlib>

#include "platform/x11/window_hints.h"
#include "scene/scale.h"

namespace zelkoria::x11 {
namespace {

double XftDpi(Display* display) {
  const char* resources = XResourceManagerString(display);
  if (resources == nullptr) return scene::kDefaultDpi;
  XrmInitialize();
  double dpi = scene::kDefaultDpi;
  if (XrmDatabase database = XrmGetStringDatabase(resources)) {
    char* type = nullptr;
    XrmValue value{};
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr) {
      char* end = nullptr;
      const double read = std::strtod(value.addr, &end);
      if (end != value.addr && read > 0) dpi = read;
    }
    XrmDestroyDatabase(database);
  }
  return dpi;
}

// More than any window manager's title bar and borders add, even on a dense screen.
constexpr int kLargestFrame = 160;

struct Size {
  int width, height;
};

// The current desktop's _NET_WORKAREA, or the whole screen where the window manager gives none.
Size WorkArea(Display* display) {
  const int screen = DefaultScreen(display);
  Size size{DisplayWidth(display, screen), DisplayHeight(display, screen)};
  const Window root = RootWindow(display, screen);
  long desktop = 0;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, root, XInternAtom(display, "_NET_CURRENT_DESKTOP", False), 0, 1,
                         False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
      data != nullptr && format == 32 && count == 1) {
    desktop = *reinterpret_cast<const long*>(data);
  }
  if (data != nullptr) XFree(data);
  data = nullptr;
  if (XGetWindowProperty(display, root, XInternAtom(display, "_NET_WORKAREA", False), desktop * 4,
                         4, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
      data != nullptr && format == 32 && count == 4) {
    const long* area = reinterpret_cast<const long*>(data);
    if (area[2] > 0 && area[3] > 0) size = {static_cast<int>(area[2]), static_cast<int>(area[3])};
  }
  if (data != nullptr) XFree(data);
  return size;
}

}  // namespace

int ChooseScreenScale() {
  fl_open_display();
  const double dpi = XftDpi(fl_display);
  // Scale 1 is the floor: no need to ask the window manager anything.
  if (scene::NearestScale(dpi) == 1) return 1;
  const Size work = WorkArea(fl_display);
  // Asking the window manager for its frame costs a round trip before the trap; where the work
  // area leaves room for any frame, the answer could not change the scale.
  const int roomy = scene::ChooseScale(dpi, work.width, work.height, kLargestFrame, kLargestFrame);
  if (roomy == scene::ChooseScale(dpi, work.width, work.height, 0, 0)) return roomy;
  const FrameSize frame = GameFrameSize();
  return scene::ChooseScale(dpi, work.width, work.height, frame.width, frame.height);
}

}  // namespace zelkoria::x11
