/*
 * Scans a compositor's WAYLAND_DEBUG log once, line by line. The wl_pointer named in the first
 * confine_pointer request is taken as Xwayland's. confined() and unconfined() events track whether
 * a confinement holds, and the first enter or motion sent to that pointer inside `client` marks
 * the entry time. The result is the gap between the two timestamps.
 */
#include "protocol_trace.h"

#include <cmath>
#include <fstream>
#include <regex>

namespace wayland_e2e {

std::optional<std::chrono::milliseconds> TrapAfterEntry(const std::string& compositorLog,
                                                        const desktop::Rect& client) {
  std::ifstream in(compositorLog);
  // [1234567.890]  -> wl_pointer@28.motion(1123444, 386.00000000, 54.00000000)
  static const std::regex line(R"(^\[\s*([0-9.]+)\]\s*(->)?\s*(.*)$)");
  static const std::regex confine(
      R"(confine_pointer\(new id \S+, wl_surface@\d+, (wl_pointer@\d+))");
  static const std::regex position(
      R"(^(wl_pointer@\d+)\.(?:enter\(\d+, wl_surface@\d+|motion\(\d+), ([0-9.-]+), ([0-9.-]+)\))");
  std::string pointer;  // Xwayland's, named by its first confinement
  bool held = false;
  std::optional<double> entered;
  std::smatch m;
  for (std::string text; std::getline(in, text);) {
    if (!std::regex_match(text, m, line)) continue;
    // Log timestamps are in milliseconds, so the difference needs only rounding.
    const double at = std::stod(m[1]);
    const std::string body = m[3];
    std::smatch b;
    // Only the first confinement names the pointer; position events before it are not considered.
    if (pointer.empty() && std::regex_search(body, b, confine)) pointer = b[1];
    if (body.starts_with("zwp_confined_pointer_v1@") && body.ends_with(".confined()")) {
      held = true;
      // lround rounds half away from zero: entry at 1000.2 and confinement at 1043.7 give 44 ms.
      if (entered) return std::chrono::milliseconds(std::lround(at - *entered));
    }
    if (body.starts_with("zwp_confined_pointer_v1@") && body.ends_with(".unconfined()")) {
      held = false;
    }
    if (!entered && !pointer.empty() && std::regex_search(body, b, position) && b[1] == pointer) {
      const double x = std::stod(b[2]), y = std::stod(b[3]);
      // The range is half-open: x equal to client.x + client.width is outside.
      if (x >= client.x && y >= client.y && x < client.x + client.width &&
          y < client.y + client.height) {
        entered = at;
        // A confinement already held at entry counts as zero.
        if (held) return std::chrono::milliseconds(0);
      }
    }
  }
  return std::nullopt;
}

}  // namespace wayland_e2e
