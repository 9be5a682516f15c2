// Pixel geometry and hit testing of the scene.
#include "scene/geometry.h"

#include <algorithm>
#include <cstdlib>

namespace zelkoria::scene {

// Client coordinates start at the origin, so only the size comes from the form's twips.
PixelRect ClientArea() {
  return {0, 0, TwipsToPixels(kForm1.clientWidthTwips), TwipsToPixels(kForm1.clientHeightTwips)};
}

PixelRect BoxPixels(const SceneObject& object) {
  return {TwipsToPixels(object.box.left), TwipsToPixels(object.box.top),
          TwipsToPixels(object.box.width), TwipsToPixels(object.box.height)};
}

// Only x1 gives the column. The ends may run either way (Line16 goes from 6240 up to 0), so the
// top is the smaller end and the height counts both end pixels.
PixelRect LinePixels(const SceneObject& object) {
  const int x = TwipsToPixels(object.line.x1);
  const int y1 = TwipsToPixels(object.line.y1);
  const int y2 = TwipsToPixels(object.line.y2);
  return {x, std::min(y1, y2), 1, std::abs(y2 - y1) + 1};
}

namespace {

// Native children (button, picture box) stack above everything painted on the form.
int Layer(ObjectKind kind) {
  // HitTest tries the lower layers first: 0 for the native children, 1 for the labels, 2 for the
  // lines.
  switch (kind) {
    case ObjectKind::CommandButton:
    case ObjectKind::PictureBox:
      return 0;
    case ObjectKind::Label:
      return 1;
    case ObjectKind::Line:
      return 2;
  }
  // Reached only by a value outside the enum, which then sits with the lines and takes no clicks.
  return 2;
}

}  // namespace

std::optional<ObjectName> HitTest(int x, int y) {
  // Within a layer, the first object in table order whose box holds the point wins.
  for (int layer = 0; layer < 2; ++layer) {  // layer 2, the lines, takes no clicks
    for (const SceneObject& object : kScene) {
      if (Layer(object.kind) == layer && BoxPixels(object).Contains(x, y)) return object.id;
    }
  }
  return std::nullopt;
}

std::optional<ObjectName> ClickTarget(int pressX, int pressY, int releaseX, int releaseY) {
  // Press on Label2 and release on Label3 gives nothing. Press and release both on the bare
  // background compare equal, but still give nothing.
  const auto pressed = HitTest(pressX, pressY);
  return pressed == HitTest(releaseX, releaseY) ? pressed : std::nullopt;
}

namespace {

// Example: area from 100, size 400, and a frame of 200 give 200 centred. Bounds from 250, size
// 300, then clamp it into 250..350, so it goes to 250. A frame wider than the bounds stays
// centred.
int PlaceOnAxis(int areaStart, int areaSize, int boundsStart, int boundsSize, int size) {
  const int centred = areaStart + (areaSize - size) / 2;
  if (size > boundsSize) return centred;
  return std::clamp(centred, boundsStart, boundsStart + boundsSize - size);
}

}  // namespace

PixelRect PlaceBoxFrame(const PixelRect& area, const PixelRect& bounds, int frameWidth,
                        int frameHeight) {
  return {PlaceOnAxis(area.x, area.width, bounds.x, bounds.width, frameWidth),
          PlaceOnAxis(area.y, area.height, bounds.y, bounds.height, frameHeight), frameWidth,
          frameHeight};
}

}  // namespace zelkoria::scene
