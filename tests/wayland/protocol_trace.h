// A compositor's own protocol trace (WAYLAND_DEBUG=server in its environment), read for the
// figures a run reports: how soon Xwayland's confinement held once the compositor's pointer was
// over the client area.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "geometry.h"

namespace wayland_e2e {

// Milliseconds from the compositor's first report to Xwayland of its pointer inside `client`
// (surface coordinates of the window Xwayland confines to) to a confinement holding; zero when
// one held already. Nothing when the log holds no trace, the pointer never came there, or no
// confinement held after it.
std::optional<std::chrono::milliseconds> TrapAfterEntry(const std::string& compositorLog,
                                                        const desktop::Rect& client);

}  // namespace wayland_e2e
