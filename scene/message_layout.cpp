// A message box laid out in logical pixels around its text, then scaled and widened to the
// minimum, with the contents kept in the middle.
#include "scene/message_layout.h"

#include <algorithm>

namespace zelkoria::scene {
namespace {

constexpr int kMargin = 12;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;

}  // namespace

MessageBoxLayout LayOutMessageBox(const std::vector<std::string>& lines, int scale,
                                  const Measure& measure) {
  int textWidth = 0;
  for (const std::string& line : lines) textWidth = std::max(textWidth, LineWidth(line, measure));
  const int textHeight = static_cast<int>(lines.size()) * kFontPixels;
  const int width =
      std::max(kMessageBoxMinWidth, (std::max(textWidth, kButtonWidth) + 2 * kMargin) * scale);
  const int height = (kMargin + textHeight + kMargin + kButtonHeight + kMargin) * scale;
  const auto centred = [width](int size) { return (width - size) / 2; };
  return {
      .width = width,
      .height = height,
      .text = {centred(textWidth * scale), kMargin * scale, textWidth * scale, textHeight * scale},
      .button = {centred(kButtonWidth * scale), height - (kMargin + kButtonHeight) * scale,
                 kButtonWidth * scale, kButtonHeight * scale},
      .fontPixels = kFontPixels * scale,
  };
}

}  // namespace zelkoria::scene
