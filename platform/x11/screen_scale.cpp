// The facts of the screen the core's scale rule needs: density, work area and frame.
#include "platform/x11/screen_scale.h"

#include <FL/x.H>

#include <algorithm>

#include "platform/x11/properties.h"
#include "platform/x11/window_hints.h"
#include "platform/x11/xft_dpi.h"
#include "scene/scale.h"

namespace zelkoria::x11 {
namespace {

double XftDpi(Display* display) {
  const char* resources = XResourceManagerString(display);
  if (resources == nullptr) return scene::kDefaultDpi;
  return XftDpiResource(resources).value_or(scene::kDefaultDpi);
}

// More than any window manager's title bar and borders add, even on a dense screen.
constexpr int kLargestFrame = 160;

struct Size {
  int width, height;
};

// The work area the window manager gives (_NET_WORKAREA), or the whole screen where it gives
// none. Desktops seldom differ; the smallest holds on any of them, with no look-up of the
// current one before the trap.
Size WorkArea(Display* display) {
  const int screen = DefaultScreen(display);
  Size size{DisplayWidth(display, screen), DisplayHeight(display, screen)};
  // x, y, width and height of each desktop's work area, up to 64 desktops.
  const std::vector<unsigned long> areas =
      LongsProperty(RootWindow(display, screen), AtomName::NetWorkarea, XA_CARDINAL, 4 * 64);
  for (std::size_t i = 0; i + 4 <= areas.size(); i += 4) {
    const int width = static_cast<int>(areas[i + 2]), height = static_cast<int>(areas[i + 3]);
    if (width <= 0 || height <= 0) continue;
    size.width = std::min(size.width, width);
    size.height = std::min(size.height, height);
  }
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
  const FrameExtents frame = GameFrameExtents();
  return scene::ChooseScale(dpi, work.width, work.height, frame.left + frame.right,
                            frame.top + frame.bottom);
}

}  // namespace zelkoria::x11
