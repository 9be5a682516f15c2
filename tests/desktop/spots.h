// Where on Form1 the player clicks (client pixels at 96 dpi), named after what lies there.
#pragma once

#include "geometry.h"

namespace desktop {

struct Spot {
  const char* name;
  Point at;
};

inline constexpr Spot kLabel1{"Label1 (the comma)", {12, 168}};
inline constexpr Spot kLabel2{"Label2", {420, 30}};
inline constexpr Spot kEmergencyButton{"the button", {420, 352}};

}  // namespace desktop
