// Atoms by name and properties by type, the same way everywhere in the backend.
#include "platform/x11/properties.h"

#include <FL/x.H>

#include <algorithm>
#include <array>
#include <vector>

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
// The static_assert only ties the last enumerator to the last name, so both lists must stay in the
// same order by hand.
constexpr int kAtomCount = static_cast<int>(std::size(kNames));
static_assert(static_cast<int>(AtomName::NetWmStateHidden) == kAtomCount - 1);

// Indexed by AtomName and filled only by InternAtoms; g_interned tells AtomOf whether that has
// happened.
std::array<Atom, kAtomCount> g_atoms{};
bool g_interned = false;

}  // namespace

// kNames go first in the request, so the first kAtomCount results are the AtomName atoms. The
// atoms for `also` are interned in the same round trip but not stored.
void InternAtoms(Display* display, std::span<const char* const> also) {
  std::vector<char*> names;  // XInternAtoms only reads them
  for (const char* name : kNames) names.push_back(const_cast<char*>(name));
  for (const char* name : also) names.push_back(const_cast<char*>(name));
  std::vector<Atom> atoms(names.size());
  XInternAtoms(display, names.data(), static_cast<int>(names.size()), False, atoms.data());
  std::copy_n(atoms.begin(), kAtomCount, g_atoms.begin());
  g_interned = true;
}

// The first call without InternAtoms opens the toolkit display if needed and interns every name
// there.
Atom AtomOf(AtomName name) {
  if (!g_interned) {
    fl_open_display();
    InternAtoms(fl_display, {});
  }
  return g_atoms[static_cast<int>(name)];
}

// Reads from offset 0 without deleting the property. Items past maxItems are dropped, and a wrong
// type or a format other than 32 gives an empty vector.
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
  // Freed whether or not the checks passed.
  if (data != nullptr) XFree(data);
  return items;
}

}  // namespace zelkoria::x11
