// Atoms by name and properties by type, the same way everywhere in the backend.
#include "platform/x11/properties.h"

#include <FL/x.H>

#include <array>

namespace zelkoria::x11 {
namespace {

// In AtomName's order.
constexpr const char* kNames[] = {
    "WM_PROTOCOLS",
    "WM_DELETE_WINDOW",
    "WM_STATE",
    "_MOTIF_WM_HINTS",
    "_NET_SUPPORTED",
    "_NET_WORKAREA",
    "_NET_CURRENT_DESKTOP",
    "_NET_SHOWING_DESKTOP",
    "_NET_REQUEST_FRAME_EXTENTS",
    "_NET_FRAME_EXTENTS",
    "_NET_WM_ICON",
    "_NET_WM_STATE",
    "_NET_WM_STATE_MAXIMIZED_VERT",
    "_NET_WM_STATE_MAXIMIZED_HORZ",
    "_NET_WM_STATE_FULLSCREEN",
    "_NET_WM_STATE_SHADED",
    "_NET_WM_STATE_HIDDEN",
};
constexpr int kAtomCount = static_cast<int>(std::size(kNames));
static_assert(static_cast<int>(AtomName::NetWmStateHidden) == kAtomCount - 1);

}  // namespace

Atom AtomOf(AtomName name) {
  static const std::array<Atom, kAtomCount> atoms = [] {
    std::array<Atom, kAtomCount> interned{};
    char* names[kAtomCount];
    for (int i = 0; i < kAtomCount; ++i) names[i] = const_cast<char*>(kNames[i]);  // only read
    fl_open_display();
    XInternAtoms(fl_display, names, kAtomCount, False, interned.data());
    return interned;
  }();
  return atoms[static_cast<int>(name)];
}

std::vector<unsigned long> LongsProperty(Window window, AtomName property, Atom type,
                                         long maxItems) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> items;
  if (XGetWindowProperty(fl_display, window, AtomOf(property), 0, maxItems, False, type,
                         &actualType, &format, &count, &after, &data) == Success &&
      data != nullptr && actualType == type && format == 32) {
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    items.assign(values, values + count);
  }
  if (data != nullptr) XFree(data);
  return items;
}

}  // namespace zelkoria::x11
