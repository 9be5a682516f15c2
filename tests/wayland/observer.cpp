// A native Wayland client that covers the screen and logs, one line each, where the compositor
// puts the pointer over it: X's own pointer queries go through Xwayland and do not say where the
// compositor holds it. Lines: "mapped W H", "enter X Y", "motion X Y", "leave",
// "button CODE 1|0" (pressed, released). Coordinates are surface-local, whole pixels.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "xdg-shell-client-protocol.h"

namespace {

// State shared by every listener through its data pointer. width and height are the size to show
// next, taken from the toplevel configure or a default; bufferWidth and bufferHeight are the size
// the current buffer was made at, so a buffer is remade only on a size change. mapped makes the
// "mapped" line print once.
struct Observer {
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  xdg_wm_base* wmBase = nullptr;
  wl_seat* seat = nullptr;
  wl_pointer* pointer = nullptr;
  wl_surface* surface = nullptr;
  xdg_surface* xdgSurface = nullptr;
  xdg_toplevel* toplevel = nullptr;
  wl_buffer* buffer = nullptr;
  int width = 0, height = 0;
  int bufferWidth = 0, bufferHeight = 0;
  bool mapped = false;
};

// Flushes after every line, so a reader polling the redirected output sees each event as soon as
// it happens rather than when stdio's buffer fills.
void Say(const char* format, auto... args) {
  std::printf(format, args...);
  std::fflush(stdout);
}

// Rounds down rather than toward zero: 12.75 gives 12 and -0.5 gives -1.
int Whole(wl_fixed_t value) { return static_cast<int>(std::floor(wl_fixed_to_double(value))); }

// A grey buffer: the observer is only a backdrop; what matters is where the pointer is.
wl_buffer* MakeBuffer(Observer& o, int width, int height) {
  // XRGB8888 takes 4 bytes a pixel: 1024 x 768 gives a stride of 4096 and a size of 3145728 bytes.
  const int stride = width * 4, size = stride * height;
  const int fd = memfd_create("observer", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, size) != 0) return nullptr;
  void* data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (data == MAP_FAILED) {
    close(fd);
    return nullptr;
  }
  auto* pixels = static_cast<std::uint32_t*>(data);
  for (int i = 0; i < width * height; ++i) pixels[i] = 0xff303840;
  // The pixels never change after the fill, so the mapping is dropped at once; the memfd keeps the
  // contents for the pool.
  munmap(data, size);
  wl_shm_pool* pool = wl_shm_create_pool(o.shm, fd, size);
  wl_buffer* buffer =
      wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
  // Destroying the pool and closing the fd leaves the buffer usable: the shm memory is released
  // only once every buffer made from the pool is gone.
  wl_shm_pool_destroy(pool);
  close(fd);
  return buffer;
}

// Serial and surface are ignored: there is only one surface, and nothing is sent back that would
// need the serial.
void PointerEnter(void*, wl_pointer*, uint32_t, wl_surface*, wl_fixed_t x, wl_fixed_t y) {
  Say("enter %d %d\n", Whole(x), Whole(y));
}
void PointerLeave(void*, wl_pointer*, uint32_t, wl_surface*) { Say("leave\n"); }
void PointerMotion(void*, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
  Say("motion %d %d\n", Whole(x), Whole(y));
}
// The button code is passed through as the compositor sends it; the state becomes 1 or 0 so the
// log does not depend on the enum's values.
void PointerButton(void*, wl_pointer*, uint32_t, uint32_t, uint32_t button, uint32_t state) {
  Say("button %u %u\n", button, state == WL_POINTER_BUTTON_STATE_PRESSED ? 1u : 0u);
}
// Scroll is not logged, but the table still needs a function here, since the version-3 pointer
// sends axis events.
void PointerAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
// Bound at version 3: no frame or axis detail events come.
const wl_pointer_listener kPointerListener = {.enter = PointerEnter,
                                              .leave = PointerLeave,
                                              .motion = PointerMotion,
                                              .button = PointerButton,
                                              .axis = PointerAxis};

// The pointer is taken only once, even if the capabilities are announced again.
void SeatCapabilities(void* data, wl_seat* seat, uint32_t capabilities) {
  auto& o = *static_cast<Observer*>(data);
  if ((capabilities & WL_SEAT_CAPABILITY_POINTER) != 0 && o.pointer == nullptr) {
    o.pointer = wl_seat_get_pointer(seat);
    wl_pointer_add_listener(o.pointer, &kPointerListener, &o);
  }
}
void SeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener kSeatListener = {SeatCapabilities, SeatName};

// The ping is answered at once; under xdg-shell, a client that does not answer may be treated as
// unresponsive.
void WmBasePing(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener kWmBaseListener = {WmBasePing};

// Only records the suggested size; the matching xdg_surface configure applies it. A zero width or
// height leaves the choice to the client, so the previous size is kept.
void ToplevelConfigure(void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array*) {
  auto& o = *static_cast<Observer*>(data);
  if (width > 0 && height > 0) o.width = width, o.height = height;
}
void ToplevelClose(void*, xdg_toplevel*) {}
// xdg_wm_base version 1: no bounds or capabilities come.
const xdg_toplevel_listener kToplevelListener = {ToplevelConfigure, ToplevelClose, nullptr,
                                                 nullptr};

// The ack comes before the commit, so that commit belongs to the acknowledged state. The first
// call maps the surface; 1024 x 768 is used when the compositor suggested no size. For example,
// maximized on a screen whose desktop keeps 32 rows gives 1024 x 736, a buffer of that size and
// "mapped 1024 736".
void SurfaceConfigure(void* data, xdg_surface* surface, uint32_t serial) {
  auto& o = *static_cast<Observer*>(data);
  xdg_surface_ack_configure(surface, serial);
  if (o.width <= 0 || o.height <= 0) o.width = 1024, o.height = 768;
  if (o.buffer == nullptr || o.bufferWidth != o.width || o.bufferHeight != o.height) {
    if (o.buffer != nullptr) wl_buffer_destroy(o.buffer);
    o.buffer = MakeBuffer(o, o.width, o.height);
    o.bufferWidth = o.width, o.bufferHeight = o.height;
  }
  wl_surface_attach(o.surface, o.buffer, 0, 0);
  wl_surface_damage(o.surface, 0, 0, o.width, o.height);
  wl_surface_commit(o.surface);
  if (!o.mapped) {
    o.mapped = true;
    Say("mapped %d %d\n", o.width, o.height);
  }
}
const xdg_surface_listener kSurfaceListener = {SurfaceConfigure};

// Binds wl_compositor at version 4, wl_shm and xdg_wm_base at 1, and only the first seat, at 3.
void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  auto& o = *static_cast<Observer*>(data);
  if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
    o.compositor =
        static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
  } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
    o.shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
    o.wmBase =
        static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
    xdg_wm_base_add_listener(o.wmBase, &kWmBaseListener, &o);
  } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && o.seat == nullptr) {
    o.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 3));
    wl_seat_add_listener(o.seat, &kSeatListener, &o);
  }
}
void GlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener = {Global, GlobalRemove};

}  // namespace

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "observer: no Wayland display\n");
    return 1;
  }
  Observer o;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &o);
  // One roundtrip makes the compositor announce every global, and Global has bound them all before
  // the check below.
  wl_display_roundtrip(display);
  if (o.compositor == nullptr || o.shm == nullptr || o.wmBase == nullptr || o.seat == nullptr) {
    std::fprintf(stderr,
                 "observer: the compositor lacks wl_compositor, wl_shm, xdg_wm_base or wl_seat\n");
    return 1;
  }
  o.surface = wl_compositor_create_surface(o.compositor);
  o.xdgSurface = xdg_wm_base_get_xdg_surface(o.wmBase, o.surface);
  xdg_surface_add_listener(o.xdgSurface, &kSurfaceListener, &o);
  o.toplevel = xdg_surface_get_toplevel(o.xdgSurface);
  xdg_toplevel_add_listener(o.toplevel, &kToplevelListener, &o);
  xdg_toplevel_set_title(o.toplevel, "observer");
  xdg_toplevel_set_maximized(o.toplevel);
  // Under xdg-shell, this commit with no buffer asks for the first configure. set_maximized before
  // it makes that configure carry the maximized size.
  wl_surface_commit(o.surface);
  // Runs until the connection fails or closes; the process then exits with 0.
  while (wl_display_dispatch(display) != -1) {
  }
  return 0;
}
