// The native game's own protocol trace (WAYLAND_DEBUG=client in its environment), read as the
// game's view from inside Form1: whether the compositor confines its pointer, and where that
// pointer last was over Form1's surface, in the surface's logical coordinates.
#pragma once

#include <optional>
#include <string>

namespace wayland_e2e {

struct SurfacePoint {
  double x = 0, y = 0;
};

struct GameTrace {
  bool asked = false;     // the game asked for a confinement
  bool confined = false;  // the compositor's last word on it was confined()
  int confinedEvents = 0;
  // The last enter or motion of the confined pointer on the confined surface.
  std::optional<SurfacePoint> pointer;
  // What the confined surface (Form1's) last showed: its buffer's scale and size in pixels.
  int bufferScale = 1;
  int bufferWidth = 0, bufferHeight = 0;
  // What the game last asked of its toplevel window.
  std::string title, appId;
  int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
};

GameTrace ReadGameTrace(const std::string& gameLog);

}  // namespace wayland_e2e
