// What Form1 paints on its own surface, as plain fills and text runs: the background, the
// lines and the labels. Native children (button, picture box) sit above it. Backends only
// carry the list out, so both programs paint the same pixels in the same places.
#pragma once

#include <string>
#include <vector>

#include "scene/geometry.h"
#include "scene/text_layout.h"

namespace zelkoria::scene {

struct SurfaceFill {
  PixelRect rect;
  OleColor color;
};

// One line of a label: drawn from (x, top) in a 12-pixel line, clipped to the label's box.
struct SurfaceText {
  int x, top;
  std::string text;  // UTF-8
  OleColor color;
  PixelRect clip;
};

// No fill overlaps another object's text, so all fills go first, then all texts.
struct FormSurface {
  std::vector<SurfaceFill> fills;
  std::vector<SurfaceText> texts;
};

FormSurface LayOutFormSurface(const Measure& measure = FixedMeasure);

}  // namespace zelkoria::scene
