// The X atoms the backend names, interned once, and the one reader of window properties.
#pragma once

#include <X11/Xlib.h>

#include <span>
#include <vector>

namespace zelkoria::x11 {

enum class AtomName {
  WmProtocols,
  WmDeleteWindow,
  WmState,
  MotifWmHints,
  NetSupported,
  NetWorkarea,
  NetCurrentDesktop,
  NetShowingDesktop,
  NetRequestFrameExtents,
  NetFrameExtents,
  NetWmIcon,
  NetWmState,
  NetWmStateMaximizedVert,
  NetWmStateMaximizedHorz,
  NetWmStateFullscreen,
  NetWmStateShaded,
  NetWmStateHidden,
};

// Interns every AtomName and the names in `also` on `display` in one round trip; Xlib's cache
// then answers later calls for any of them.
void InternAtoms(Display* display, std::span<const char* const> also);

// The atom on the open display. Unless InternAtoms came first, every name is interned on the
// first call, in one round trip.
Atom AtomOf(AtomName name);

// A property of 32-bit items of `type` (XA_CARDINAL, XA_ATOM...), as Xlib hands them over: one
// long each. At most maxItems are read; empty when the window has no such property.
std::vector<unsigned long> LongsProperty(Window window, AtomName property, Atom type,
                                         long maxItems);

}  // namespace zelkoria::x11
