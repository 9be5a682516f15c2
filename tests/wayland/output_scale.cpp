// Sets the scale of kwin_wayland's screen, as Plasma's display settings do: through the
// kde_output_management_v2 protocol, on the compositor of WAYLAND_DISPLAY.
//   wayland_output_scale SCALE
// Exits 0 once kwin has applied it, 1 if it refused or offers no such protocol.
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kde-output-device-v2-client-protocol.h"
#include "kde-output-management-v2-client-protocol.h"

namespace {

// result is written by the configuration listeners and read by main's dispatch loop; -1 keeps the
// loop going.
struct Globals {
  kde_output_device_v2* device = nullptr;
  kde_output_management_v2* management = nullptr;
  int result = -1;  // 0 applied, 1 failed, -1 not yet
};

void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t) {
  Globals& g = *static_cast<Globals*>(data);
  // Only the first output device announced is bound, so with several screens the scale goes to
  // that one.
  if (std::strcmp(interface, kde_output_device_v2_interface.name) == 0 && g.device == nullptr) {
    g.device = static_cast<kde_output_device_v2*>(
        wl_registry_bind(registry, name, &kde_output_device_v2_interface, 1));
  } else if (std::strcmp(interface, kde_output_management_v2_interface.name) == 0) {
    g.management = static_cast<kde_output_management_v2*>(
        wl_registry_bind(registry, name, &kde_output_management_v2_interface, 1));
  }
}
void OnGlobalRemove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener kRegistry{OnGlobal, OnGlobalRemove};

void OnApplied(void* data, kde_output_configuration_v2*) {
  static_cast<Globals*>(data)->result = 0;
}
void OnFailed(void* data, kde_output_configuration_v2*) { static_cast<Globals*>(data)->result = 1; }
// Bound at version 1: the later events' entries stay empty, and are never sent.
const kde_output_configuration_v2_listener kConfiguration = [] {
  // Value-initialized, so any entry not set here stays null.
  kde_output_configuration_v2_listener listener{};
  listener.applied = OnApplied;
  listener.failed = OnFailed;
  return listener;
}();

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: wayland_output_scale SCALE\n", stderr);
    return 2;
  }
  // atof gives 0 for text that is not a number, and that value is sent as it stands.
  const double scale = std::atof(argv[1]);
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fputs("wayland_output_scale: no Wayland display\n", stderr);
    return 1;
  }
  Globals g;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistry, &g);
  // After this roundtrip, every global announced so far has passed through OnGlobal.
  wl_display_roundtrip(display);
  if (g.device == nullptr || g.management == nullptr) {
    std::fputs("wayland_output_scale: no KDE output management here\n", stderr);
    return 1;
  }
  kde_output_configuration_v2* configuration =
      kde_output_management_v2_create_configuration(g.management);
  kde_output_configuration_v2_add_listener(configuration, &kConfiguration, &g);
  // The scale goes over the wire as 24.8 fixed point: 1.5 is sent as 384.
  kde_output_configuration_v2_scale(configuration, g.device, wl_fixed_from_double(scale));
  kde_output_configuration_v2_apply(configuration);
  // Ends on applied, on failed, or on a connection error; after an error, result stays -1.
  while (g.result < 0 && wl_display_dispatch(display) != -1) {
  }
  if (g.result != 0) std::fprintf(stderr, "wayland_output_scale: kwin refused scale %g\n", scale);
  wl_display_disconnect(display);
  // Anything but applied, a connection error included, exits 1.
  return g.result == 0 ? 0 : 1;
}
