// Hit testing: what a click at a pixel lands on, with the button and picture above the rest.
#include "scene/geometry.h"

#include <gtest/gtest.h>

#include "object_names.h"

namespace zelkoria::scene {
namespace {

// Lines are skipped because they never answer a hit; every other object must answer at its centre,
// its top-left pixel and its bottom-right pixel.
TEST(HitTest, CentreOfEveryClickableObject) {
  for (const SceneObject& object : kScene) {
    if (object.kind == ObjectKind::Line) continue;
    const PixelRect box = BoxPixels(object);
    SCOPED_TRACE(NameOf(object.id));
    EXPECT_EQ(HitTest(box.x + box.width / 2, box.y + box.height / 2 - 1), object.id);
    EXPECT_EQ(HitTest(box.x, box.y), object.id);
    // Label1's bottom row is shared with Picture1, which wins there, so the comma's box {8, 160,
    // 9, 17} is probed at (16, 175) instead of (16, 176).
    EXPECT_EQ(
        HitTest(box.x + box.width - 1, box.y + box.height - 1 - (object.id == ObjectName::Label1)),
        object.id);
  }
}

TEST(HitTest, LinesAndBackgroundAnswerNothing) {
  // Background points, pixels of Line16 at x 352 and of the white bars (row 176 is a bar's last),
  // and points left of 0 or right of 481, outside the client area.
  const std::pair<int, int> nothing[] = {
      {0, 0},    {24, 100}, {336, 176}, {352, 0}, {352, 300}, {352, 416}, {250, 300}, {481, 416},
      {17, 165}, {7, 170},  {164, 300}, {360, 7}, {481, 300}, {-1, 5},    {482, 5},
  };
  for (auto [x, y] : nothing) EXPECT_EQ(HitTest(x, y), std::nullopt) << x << "," << y;
}

TEST(HitTest, TheCommasBottomRowBelongsToThePicture) {
  for (int x = 8; x <= 16; ++x) {
    EXPECT_EQ(HitTest(x, 176), ObjectName::Picture1) << x;
    for (int y = 160; y <= 175; ++y) EXPECT_EQ(HitTest(x, y), ObjectName::Label1) << x << "," << y;
  }
}

// Press and release inside Label2 clicks it; releasing on Label3, pressing on the background or
// moving from the comma to the picture gives no target.
TEST(HitTest, AClickNeedsPressAndReleaseOnTheSameObject) {
  EXPECT_EQ(ClickTarget(420, 30, 400, 40), ObjectName::Label2);
  EXPECT_EQ(ClickTarget(420, 30, 420, 120), std::nullopt);
  EXPECT_EQ(ClickTarget(250, 300, 250, 300), std::nullopt);
  EXPECT_EQ(ClickTarget(12, 168, 12, 176), std::nullopt);
}

// The box is centred over Form1 and kept within the confinement wherever it fits.
TEST(PlaceBoxFrame, CentresOverTheAreaAndKeepsInsideTheBounds) {
  const PixelRect form1{100, 50, 482, 417};
  struct Case {
    const char* what;
    PixelRect bounds;
    int width, height;
    PixelRect expected;
  };
  // Worked: centred x is 100 + (482 - 200) / 2 = 241; at 600 wide it is 100 - 59 = 41; bounds
  // ending at x 300 pull it to 300 - 200 = 100, and bounds ending at y 200 to 200 - 150 = 50.
  const Case cases[] = {
      {"centred", form1, 200, 100, {241, 208, 200, 100}},
      {"exactly the area's size", form1, 482, 417, {100, 50, 482, 417}},
      {"wider than the bounds: centred all the same", form1, 600, 100, {41, 208, 600, 100}},
      {"bounds left of the area: pulled in", {0, 50, 300, 417}, 200, 100, {100, 208, 200, 100}},
      {"bounds above the area: pulled up", {100, 0, 482, 200}, 200, 150, {241, 50, 200, 150}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlaceBoxFrame(form1, c.bounds, c.width, c.height), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace zelkoria::scene
