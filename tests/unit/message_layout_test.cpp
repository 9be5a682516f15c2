// The game's own message box: wide enough for the frame's whole title at every scale, with its
// text and button in the middle.
#include "scene/message_layout.h"

#include <gtest/gtest.h>

namespace zelkoria::scene {
namespace {

struct Message {
  const char* what;
  std::vector<std::string> lines;
  int textWidth;  // logical pixels, by the fixed measure
};

const Message kMessages[] = {
    {"short", {"無駄無駄（笑）"}, 84},
    {"wrapped",
     {"俺は遺伝子操作によってうまれた龍だ、どこかにここから出るアイ", "テムがあるはず"},
     360},
    {"empty", {""}, 0},
};

TEST(MessageBoxLayout, AtLeast200PixelsWideWithTextAndButtonCentred) {
  for (const Message& m : kMessages) {
    for (int scale : {1, 2, 3}) {
      SCOPED_TRACE(std::string(m.what) + " at scale " + std::to_string(scale));
      const MessageBoxLayout box = LayOutMessageBox(m.lines, scale);
      EXPECT_EQ(box.width, std::max(200, (std::max(m.textWidth, 75) + 24) * scale));
      EXPECT_EQ(box.fontPixels, 12 * scale);
      EXPECT_EQ(box.text,
                (PixelRect{(box.width - m.textWidth * scale) / 2, 12 * scale, m.textWidth * scale,
                           12 * scale * static_cast<int>(m.lines.size())}));
      EXPECT_EQ(box.button.width, 75 * scale);
      EXPECT_EQ(box.button.height, 23 * scale);
      EXPECT_LE(std::abs(box.button.x - (box.width - box.button.x - box.button.width)), 1);
      EXPECT_EQ(box.button.y, box.text.y + box.text.height + 12 * scale);
      EXPECT_EQ(box.height, box.button.y + box.button.height + 12 * scale);
    }
  }
}

TEST(MessageBoxLayout, NoFontLeavesNoRoomForTextWidth) {
  const MessageBoxLayout box = LayOutMessageBox({"無駄無駄（笑）"}, 2, [](char32_t) { return 0; });
  EXPECT_EQ(box.width, 200);
  EXPECT_EQ(box.text.width, 0);
  EXPECT_EQ(box.text.height, 24);
}

}  // namespace
}  // namespace zelkoria::scene
