// The four user32-shaped calls as a native Wayland client. A cursor clip becomes the compositor's
// own confinement of Form1's surface to the rectangle, kept (persistent) for as long as it is
// asked for: the compositor holds the pointer whenever it is over the rectangle with Form1
// focused, and lets it go while another window has the focus. Destroying the confinement, or
// the connection, frees the pointer.
#include "platform/wayland/confine_cursor.h"

#include <FL/Fl.H>
#include <FL/platform.H>
#include <wayland-client.h>

#include "platform/wayland/compositor.h"
#include "platform/wayland/seam.h"
#include "platform/x11/window.h"
#include "pointer-constraints-unstable-v1-client-protocol.h"

namespace zelkoria::wayland {
namespace {

struct Confinement {
  zwp_confined_pointer_v1* form1 = nullptr;
  platform::RECT rect{};
  int frameScale = 0;  // the buffer scale of Form1's last frame that had the region given again
};

Confinement g_confinement;

wl_surface* SurfaceOf(const Fl_Window& window) {
  wld_window* xid = fl_wl_xid(&window);
  return xid != nullptr ? fl_wl_surface(xid) : nullptr;
}

// The rectangle in surface coordinates, which are the toolkit's at its scale of 1.
wl_region* RegionOf(const platform::RECT& rect) {
  wl_region* region = wl_compositor_create_region(fl_wl_compositor());
  wl_region_add(region, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  return region;
}

zwp_confined_pointer_v1* Confine(wl_surface* surface, wl_region* region) {
  return zwp_pointer_constraints_v1_confine_pointer(PointerConstraints(), surface, SeatPointer(),
                                                    region,
                                                    ZWP_POINTER_CONSTRAINTS_V1_LIFETIME_PERSISTENT);
}

}  // namespace

bool GetClientRect(platform::WindowHandle window, platform::RECT* rect) {
  x11::Form1Window* form1 = x11::TheForm1();
  if (rect == nullptr || form1 == nullptr || window == 0 || !form1->shown()) return false;
  *rect = {0, 0, form1->w(), form1->h()};
  return true;
}

bool ClientToScreen(platform::WindowHandle window, platform::POINT*) { return window != 0; }

// A confinement and its region take effect with the surface's next commit: committed here, with
// the surface's content unchanged.
void ClipCursor(const platform::RECT* rect) {
  Confinement& c = g_confinement;
  x11::Form1Window* form1 = x11::TheForm1();
  wl_surface* surface = form1 != nullptr ? SurfaceOf(*form1) : nullptr;
  // Nothing to confine without a pointer on the seat (a session with none yet): the trap keeper
  // finds the confinement lost and tries again.
  if (rect == nullptr || surface == nullptr || PointerConstraints() == nullptr ||
      SeatPointer() == nullptr) {
    if (c.form1 != nullptr) zwp_confined_pointer_v1_destroy(c.form1);
    c.form1 = nullptr;
    FlushRequests();
    return;
  }
  if (rect->right <= rect->left || rect->bottom <= rect->top) return;
  wl_region* region = RegionOf(*rect);
  if (c.form1 == nullptr) {
    c.form1 = Confine(surface, region);
  } else {
    zwp_confined_pointer_v1_set_region(c.form1, region);
  }
  wl_region_destroy(region);
  c.rect = *rect;
  wl_surface_commit(surface);
  FlushRequests();
}

// The region is in surface coordinates, which a change of scale leaves as they are; but a
// compositor keeps it in pixels of its own, and mutter's handling of a surface's scale has had
// faults (see docs/desktops.md). So the region is given again after Form1's first frame and
// after any frame at another buffer scale (a move to a screen of another scale), in a commit of
// its own once that frame's is made.
void GiveRegionAgain(void*) {
  const Confinement& c = g_confinement;
  // The same confinement: its region given and committed, as for a new rectangle.
  if (c.form1 != nullptr) wayland::ClipCursor(&c.rect);
}

void FollowBufferScale() {
  Confinement& c = g_confinement;
  x11::Form1Window* form1 = x11::TheForm1();
  if (c.form1 == nullptr || form1 == nullptr) return;
  const int scale = fl_wl_buffer_scale(form1);
  if (scale == c.frameScale) return;
  c.frameScale = scale;
  Fl::add_timeout(0.0, GiveRegionAgain);  // once the frame drawing now is committed
}

bool ConfinementAsked() { return g_confinement.form1 != nullptr; }

void FlushRequests() {
  if (wl_display* display = fl_wl_display()) wl_display_flush(display);
}

}  // namespace zelkoria::wayland
