/*
 * Turns the game's WAYLAND_DEBUG=client log into a GameTrace in one pass. Lines with " -> " are
 * requests the game sent: they record buffer sizes, attached buffers and buffer scales for every
 * surface, the toplevel's title, app id and size limits, and the names in the last
 * confine_pointer. Other lines are events that track the confinement's state and each pointer's
 * surface and position. The records are narrowed to the confined surface and pointer only after
 * the whole log is read, because the confine request may come after them.
 */
#include "game_trace.h"

#include <fstream>
#include <map>
#include <regex>
#include <tuple>

namespace wayland_e2e {

// libwayland names objects interface@id before 1.23 and interface#id since, and may put the
// queue's name in braces after the time:
// [1234567.890] {Default Queue}  -> zwp_pointer_constraints_v1#12.confine_pointer(new id
//   zwp_confined_pointer_v1#31, wl_surface#3, wl_pointer#29, wl_region#30, 2)
// [1234567.990] {Default Queue} wl_pointer#29.motion(1123444, 386.00000000, 54.00000000)
GameTrace ReadGameTrace(const std::string& gameLog) {
  std::ifstream in(gameLog);
  // Static, so each pattern is compiled once per process; [@#] accepts either way of naming object
  // ids.
  static const std::regex confine(
      R"(confine_pointer\(new id (zwp_confined_pointer_v1[@#]\d+), (wl_surface[@#]\d+), )"
      R"((wl_pointer[@#]\d+))");
  static const std::regex state(R"((zwp_confined_pointer_v1[@#]\d+)\.(confined|unconfined)\(\))");
  static const std::regex enter(
      R"((wl_pointer[@#]\d+)\.enter\(\d+, (wl_surface[@#]\d+|nil), ([0-9.-]+), ([0-9.-]+)\))");
  static const std::regex leave(R"((wl_pointer[@#]\d+)\.leave\(\d+, )");
  static const std::regex created(
      R"(create_buffer\(new id (wl_buffer[@#]\d+), \d+, (\d+), (\d+), )");
  static const std::regex attach(R"((wl_surface[@#]\d+)\.attach\((wl_buffer[@#]\d+), )");
  static const std::regex scale(R"((wl_surface[@#]\d+)\.set_buffer_scale\((\d+)\))");
  static const std::regex titled(R"re(xdg_toplevel[@#]\d+\.set_(title|app_id)\("(.*)"\))re");
  static const std::regex sized(R"(xdg_toplevel[@#]\d+\.set_(min|max)_size\((\d+), (\d+)\))");
  static const std::regex motion(R"((wl_pointer[@#]\d+)\.motion\(\d+, ([0-9.-]+), ([0-9.-]+)\))");
  GameTrace trace;
  // Names from the last confine_pointer. They stay empty when the game never asked, so no lookup
  // below finds them and the trace keeps its defaults.
  std::string confinement, surface, pointer;
  // Each pointer's surface and position: the pointer may enter Form1 before it is confined.
  struct Seen {
    std::string surface;
    std::optional<SurfacePoint> at;
  };
  std::map<std::string, Seen> pointers;
  // Every surface's buffer scale and attached buffer, each buffer's size: the requests may come
  // before the confinement names Form1's surface.
  std::map<std::string, std::pair<int, int>> buffers;
  std::map<std::string, int> scales;
  std::map<std::string, std::string> attached;
  std::smatch m;
  for (std::string line; std::getline(in, line);) {
    if (line.find(" -> ") != std::string::npos) {
      if (std::regex_search(line, m, created)) {
        buffers[m[1]] = {std::stoi(m[2]), std::stoi(m[3])};
      } else if (std::regex_search(line, m, attach)) {
        attached[m[1]] = m[2];
      } else if (std::regex_search(line, m, scale)) {
        scales[m[1]] = std::stoi(m[2]);
      } else if (std::regex_search(line, m, titled)) {
        (m[1] == "title" ? trace.title : trace.appId) = m[2];
      } else if (std::regex_search(line, m, sized)) {
        const bool min = m[1] == "min";
        (min ? trace.minWidth : trace.maxWidth) = std::stoi(m[2]);
        (min ? trace.minHeight : trace.maxHeight) = std::stoi(m[3]);
      } else if (std::regex_search(line, m, confine)) {
        confinement = m[1];
        surface = m[2];
        pointer = m[3];
        trace.asked = true;
      }
      continue;
    }
    // Only the current confinement's events count; confinedEvents adds each confined() of
    // whichever confinement was current when the event came.
    if (std::regex_search(line, m, state) && m[1] == confinement) {
      trace.confined = m[2] == "confined";
      if (trace.confined) ++trace.confinedEvents;
    } else if (std::regex_search(line, m, enter)) {
      pointers[m[1]] = {m[2], SurfacePoint{std::stod(m[3]), std::stod(m[4])}};
    } else if (std::regex_search(line, m, leave)) {
      // A leave clears both surface and position, so a pointer that last left Form1 reports no
      // position.
      pointers[m[1]] = {};
    } else if (std::regex_search(line, m, motion)) {
      // A motion with no earlier enter creates an entry with an empty surface, which never matches
      // the confined surface.
      pointers[m[1]].at = SurfacePoint{std::stod(m[2]), std::stod(m[3])};
    }
  }
  if (const auto it = scales.find(surface); it != scales.end()) trace.bufferScale = it->second;
  if (const auto it = attached.find(surface); it != attached.end()) {
    // An attached buffer that was never seen created reads as 0 x 0, since operator[] inserts a
    // zero pair.
    std::tie(trace.bufferWidth, trace.bufferHeight) = buffers[it->second];
  }
  // The position counts only if the pointer's last enter was on the confined surface; an enter on
  // nil or on another surface leaves trace.pointer empty.
  if (const auto seen = pointers.find(pointer);
      seen != pointers.end() && seen->second.surface == surface) {
    trace.pointer = seen->second.at;
  }
  return trace;
}

}  // namespace wayland_e2e
