// The least a native Wayland client does to hold the pointer: a black 482 x 417 toplevel whose
// surface asks the compositor, before its first commit, to confine the pointer to all of it
// (persistent), then waits. Prints "confined MS" each time the compositor confines it, MS since
// the program started. The benchmark compares the game's start against it, and the tests play
// it where a compositor's own rule is in question.
#include <fcntl.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pointer-constraints-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace {

// Logical size in surface coordinates; the buffer is these times the buffer scale.
constexpr int kWidth = 482, kHeight = 417;

// Shared with every listener through its user data; the globals are filled by OnGlobal during the
// one roundtrip in main.
struct Client {
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  xdg_wm_base* wmBase = nullptr;
  wl_seat* seat = nullptr;
  zwp_pointer_constraints_v1* constraints = nullptr;
  wl_surface* surface = nullptr;
  wl_buffer* buffer = nullptr;
  int bufferScale = 1;
  timespec start{};
};

// Example: start 1.900 s and now 2.150 s give 1000 + (150e6 - 900e6) / 1e6 = 250 ms; a negative
// nanosecond difference is absorbed by the sum.
double MsSince(const timespec& start) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (now.tv_sec - start.tv_sec) * 1e3 + (now.tv_nsec - start.tv_nsec) / 1e6;
}

wl_buffer* BlackBuffer(wl_shm* shm, int scale) {
  // Example at scale 2: 964 x 834 pixels, stride 3856 bytes, size 3,215,904 bytes.
  const int width = kWidth * scale, height = kHeight * scale;
  const int stride = width * 4, size = stride * height;
  const int fd = memfd_create("reference", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, size) != 0) return nullptr;  // memfd starts zeroed: black
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, size);
  wl_buffer* buffer =
      wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
  // Destroying the pool and closing the fd here is allowed: the buffer keeps the pool's memory
  // until the buffer itself is gone.
  wl_shm_pool_destroy(pool);
  close(fd);
  return buffer;
}

void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t) {
  Client& c = *static_cast<Client*>(data);
  if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
    c.compositor =
        static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
  } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
    c.shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
    c.wmBase =
        static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
  } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && c.seat == nullptr) {
    c.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (std::strcmp(interface, zwp_pointer_constraints_v1_interface.name) == 0) {
    c.constraints = static_cast<zwp_pointer_constraints_v1*>(
        wl_registry_bind(registry, name, &zwp_pointer_constraints_v1_interface, 1));
  }
}
// Removed globals are ignored for the program's short life.
void OnGlobalRemove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener kRegistry{OnGlobal, OnGlobalRemove};

// Answering each ping keeps the compositor from treating the client as unresponsive.
void OnPing(void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener kWmBase{OnPing};

// Every configure is acknowledged and committed; the buffer is attached only while none exists, so
// a null from BlackBuffer leaves it to the next configure to try again.
void OnSurfaceConfigure(void* data, xdg_surface* surface, std::uint32_t serial) {
  Client& c = *static_cast<Client*>(data);
  xdg_surface_ack_configure(surface, serial);
  if (c.buffer == nullptr) {
    c.buffer = BlackBuffer(c.shm, c.bufferScale);
    wl_surface_attach(c.surface, c.buffer, 0, 0);
    wl_surface_set_buffer_scale(c.surface, c.bufferScale);
  }
  wl_surface_commit(c.surface);
}
const xdg_surface_listener kXdgSurface{OnSurfaceConfigure};

// Suggested sizes are ignored: min and max size pin the window at 482 x 417.
void OnToplevelConfigure(void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array*) {}
// _exit ends the process at once when the compositor asks the toplevel to close.
void OnToplevelClose(void*, xdg_toplevel*) { _exit(0); }
const xdg_toplevel_listener kToplevel = [] {
  xdg_toplevel_listener listener{};
  listener.configure = OnToplevelConfigure;
  listener.close = OnToplevelClose;
  return listener;
}();

void OnConfined(void* data, zwp_confined_pointer_v1*) {
  // Flushed at once, so a reader of the pipe sees each line as it happens.
  std::printf("confined %.1f\n", MsSince(static_cast<Client*>(data)->start));
  std::fflush(stdout);
}
void OnUnconfined(void*, zwp_confined_pointer_v1*) {
  std::printf("unconfined\n");
  std::fflush(stdout);
}
const zwp_confined_pointer_v1_listener kConfined{OnConfined, OnUnconfined};

}  // namespace

int main(int argc, char** argv) {
  Client c;
  // Only exactly two arguments set the scale; a non-number reads as 0 and is raised to 1 below.
  if (argc == 3 && std::strcmp(argv[1], "--buffer-scale") == 0) c.bufferScale = std::atoi(argv[2]);
  if (c.bufferScale < 1) c.bufferScale = 1;
  clock_gettime(CLOCK_MONOTONIC, &c.start);
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fputs("wayland_reference: no Wayland display\n", stderr);
    return 1;
  }
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistry, &c);
  // One roundtrip is enough for the registry to announce all globals and for OnGlobal to bind
  // them.
  wl_display_roundtrip(display);
  if (c.compositor == nullptr || c.shm == nullptr || c.wmBase == nullptr || c.seat == nullptr ||
      c.constraints == nullptr) {
    std::fputs("wayland_reference: the compositor lacks a global this needs\n", stderr);
    return 1;
  }
  xdg_wm_base_add_listener(c.wmBase, &kWmBase, nullptr);
  wl_pointer* pointer = wl_seat_get_pointer(c.seat);
  c.surface = wl_compositor_create_surface(c.compositor);
  xdg_surface* xdgSurface = xdg_wm_base_get_xdg_surface(c.wmBase, c.surface);
  xdg_surface_add_listener(xdgSurface, &kXdgSurface, &c);
  xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdgSurface);
  xdg_toplevel_add_listener(toplevel, &kToplevel, nullptr);
  xdg_toplevel_set_title(toplevel, "Zelkoria reference");
  // Equal min and max sizes ask for a fixed size.
  xdg_toplevel_set_min_size(toplevel, kWidth, kHeight);
  xdg_toplevel_set_max_size(toplevel, kWidth, kHeight);
  wl_region* region = wl_compositor_create_region(c.compositor);
  wl_region_add(region, 0, 0, kWidth, kHeight);
  // Asked for before the first commit, over the whole surface; being persistent, the confinement
  // returns after each unconfinement, and each return prints another line.
  zwp_confined_pointer_v1* confined = zwp_pointer_constraints_v1_confine_pointer(
      c.constraints, c.surface, pointer, region, ZWP_POINTER_CONSTRAINTS_V1_LIFETIME_PERSISTENT);
  wl_region_destroy(region);
  zwp_confined_pointer_v1_add_listener(confined, &kConfined, &c);
  // This first commit carries no buffer; under xdg-shell it makes the compositor send the first
  // configure, whose handler attaches the black buffer.
  wl_surface_commit(c.surface);
  // Events are dispatched until the connection fails, and only then does the program end with 0.
  while (wl_display_dispatch(display) != -1) {
  }
  return 0;
}
