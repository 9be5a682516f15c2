// The message box a platform without one of its own draws: where its text and OK button go.
#pragma once

#include <string>
#include <vector>

#include "scene/geometry.h"
#include "scene/text_layout.h"

namespace zelkoria::scene {

// The window manager's title bar does not grow with our scale; a box this wide (device pixels)
// shows "Zelkoria" whole under the usual frames.
inline constexpr int kMessageBoxMinWidth = 200;

struct MessageBoxLayout {
  int width, height;  // the box's client area, device pixels
  PixelRect text;     // the block of lines, one every fontPixels rows
  PixelRect button;
  int fontPixels;
};

// The lines are the core's wrapped message, measured in logical pixels; a measure of zero
// leaves room for no text width (no font to draw it with). Text and button are centred across.
MessageBoxLayout LayOutMessageBox(const std::vector<std::string>& lines, int scale,
                                  const Measure& measure = FixedMeasure);

}  // namespace zelkoria::scene
