// The scale of a headless mutter's one monitor, set the way GNOME's display settings set it:
// through mutter's DisplayConfig D-Bus API on the compositor's session bus.
#pragma once

#include <string>

namespace wayland_e2e {

// Applies `scale` to the monitor, keeping its mode; empty on success, else what went wrong.
std::string ApplyMutterScale(const std::string& busAddress, double scale);

}  // namespace wayland_e2e
