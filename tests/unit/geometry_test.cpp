// Hit testing: what a click at a pixel lands on, with the button and picture above the rest.
#include <gtest/gtest.h>

#include "scene/geometry.h"

namespace zelkoria::scene {
namespace {

TEST(HitTest, CentreOfEveryClickableObject) {
  for (const SceneObject& object : kScene) {
    if (object.kind == ObjectKind::Line) continue;
    const PixelRect box = BoxPixels(object);
    SCOPED_TRACE(object.name);
    EXPECT_EQ(HitTest(box.x + box.width / 2, box.y + box.height / 2 - 1), object.id);
    EXPECT_EQ(HitTest(box.x, box.y), object.id);
    EXPECT_EQ(HitTest(box.x + box.width - 1, box.y + box.height - 1 - (object.id == ObjectName::Label1)), object.id);
  }
}

TEST(HitTest, LinesAndBackgroundAnswerNothing) {
  const std::pair<int, int> nothing[] = {
      {0, 0}, {24, 100}, {336, 176}, {352, 0}, {352, 300}, {352, 416}, {250, 300},
      {481, 416}, {17, 165}, {7, 170}, {164, 300}, {360, 7}, {481, 300}, {-1, 5}, {482, 5},
  };
  for (auto [x, y] : nothing) EXPECT_EQ(HitTest(x, y), std::nullopt) << x << "," << y;
}

TEST(HitTest, TheCommasBottomRowBelongsToThePicture) {
  for (int x = 8; x <= 16; ++x) {
    EXPECT_EQ(HitTest(x, 176), ObjectName::Picture1) << x;
    for (int y = 160; y <= 175; ++y) EXPECT_EQ(HitTest(x, y), ObjectName::Label1) << x << "," << y;
  }
}

TEST(HitTest, AClickNeedsPressAndReleaseOnTheSameObject) {
  EXPECT_EQ(ClickTarget(420, 30, 400, 40), ObjectName::Label2);
  EXPECT_EQ(ClickTarget(420, 30, 420, 120), std::nullopt);
  EXPECT_EQ(ClickTarget(250, 300, 250, 300), std::nullopt);
  EXPECT_EQ(ClickTarget(12, 168, 12, 176), std::nullopt);
}

TEST(HitTest, ScalesWithTheDisplayResolution) {
  EXPECT_EQ(HitTest(420 * 2, 352 * 2, 192), ObjectName::Command1);
  EXPECT_EQ(HitTest(9 * 2, 161 * 2, 192), ObjectName::Label1);
}

}  // namespace
}  // namespace zelkoria::scene
