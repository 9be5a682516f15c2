// Where the objects of the scene fall in pixels, and which one a point lands on.
#pragma once

#include <optional>

#include "scene/scene.h"

namespace zelkoria::scene {

struct PixelRect {
  int x, y, width, height;
  constexpr bool Contains(int px, int py) const {
    return px >= x && py >= y && px < x + width && py < y + height;
  }
  friend constexpr bool operator==(PixelRect, PixelRect) = default;
};

// Form1's client area in pixels.
PixelRect ClientArea();
// The box of a button, picture box or label.
PixelRect BoxPixels(const SceneObject& object);
// A line, one pixel wide and solid, both end points included. The scene's lines are all
// vertical, so a line is a one-pixel-wide rectangle.
PixelRect LinePixels(const SceneObject& object);

// The object a click at client pixel (x, y) lands on. The button and the picture box lie
// above the labels, which are painted on the window itself; lines and the bare background
// answer nothing.
std::optional<ObjectName> HitTest(int x, int y);

// A click is a left press and release on the same object.
std::optional<ObjectName> ClickTarget(int pressX, int pressY, int releaseX, int releaseY);

// Where a message box's frame goes, in screen pixels: centred over `area` (Form1's client
// area), then moved inside `bounds` (the confinement) on each axis where it fits, so the
// confined pointer can reach its button.
PixelRect PlaceBoxFrame(const PixelRect& area, const PixelRect& bounds, int frameWidth,
                        int frameHeight);

}  // namespace zelkoria::scene
