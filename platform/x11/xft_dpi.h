// The Xft.dpi resource read straight from the resource manager's text (the RESOURCE_MANAGER
// property xrdb sets), as XrmGetResource would find it. Xlib's own parser loads the locale's
// tables first, the larger part of the work before the trap on a desktop that sets resources;
// this one needs no X and no locale.
#pragma once

#include <optional>
#include <string_view>

namespace zelkoria::x11 {

// The value of the entry that best matches the resource Xft.dpi (class Xft.Dpi) by Xlib's
// precedence rules ("Xft.dpi" over "Xft*dpi" over "*dpi", a name over its class over "?"; of
// the same specifier, the later), if there is one and it reads as a positive number.
std::optional<double> XftDpiResource(std::string_view resources);

}  // namespace zelkoria::x11
