// Screen density: the one integer factor everything Form1 shows is drawn at, and the way back
// from device pixels to the logical 96-dpi pixels the scene is laid out, hit and clicked in.
#pragma once

#include "scene/geometry.h"

namespace zelkoria::scene {

// The nearest integer to dpi / 96, an exact half rounding down (144 dpi stays 1, 192 gives 2);
// never below 1. A dpi that is not a positive number counts as 96.
int NearestScale(double dpi);

// NearestScale(dpi), lowered until Form1's client area at that scale plus the frame around it
// (frameWidth and frameHeight: what the frame adds to each dimension) fits the work area;
// never below 1, even on a screen too small for the scene.
int ChooseScale(double dpi, int workWidth, int workHeight, int frameWidth, int frameHeight);

// The logical pixel a device pixel lies in. Rounds towards minus infinity, so the pixels just
// left of or above the client area stay outside it.
constexpr int ToLogical(int device, int scale) {
  return device >= 0 ? device / scale : -((-device + scale - 1) / scale);
}

constexpr PixelRect ToDevice(const PixelRect& logical, int scale) {
  return {logical.x * scale, logical.y * scale, logical.width * scale, logical.height * scale};
}

}  // namespace zelkoria::scene
