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

// One line of a label: drawn from (x, top) in a line as high as the font, clipped to the
// label's box.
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
  int fontPixels;  // the text's size and line height
};

// In device pixels at the given scale. Lines break where they do at scale 1 (the measure is
// in logical pixels), so a label reads the same at every density.
FormSurface LayOutFormSurface(int scale = 1, const Measure& measure = FixedMeasure);

}  // namespace zelkoria::scene
