// The scale rule, the way back from device pixels to logical ones, and the scene at scale 2.
#include "scene/scale.h"

#include <gtest/gtest.h>

#include <cmath>

#include "scene/surface.h"

namespace zelkoria::scene {
namespace {

TEST(Scale, FromDensityAndWhatTheWorkAreaHoldsWithTheFrame) {
  struct Case {
    double dpi;
    int workWidth, workHeight, frameWidth, frameHeight;
    int expected;
  };
  const Case cases[] = {
      {96, 1024, 768, 2, 25, 1},
      {120, 1920, 1080, 2, 25, 1},
      {144, 3840, 2160, 2, 25, 1},  // an exact half rounds down
      {145, 3840, 2160, 2, 25, 2},
      {144.5, 3840, 2160, 2, 25, 2},
      {192, 3840, 2160, 2, 25, 2},
      {192, 1920, 1080, 2, 25, 2},
      {240, 3840, 2160, 2, 25, 2},  // 2.5 rounds down
      {241, 3840, 2160, 2, 25, 3},
      {288, 3840, 2160, 2, 25, 3},
      {288, 1920, 1080, 2, 25, 2},  // three times 417 rows and a title bar are too high
      {384, 2560, 1440, 2, 25, 3},
      {192, 1024, 768, 2, 25, 1},  // too small for twice the window: lowered to 1
      {192, 966, 859, 2, 25, 2},   // a frame and client area that fill the work area exactly
      {192, 966, 858, 2, 25, 1},   // one row short
      {192, 965, 859, 2, 25, 1},   // one column short
      {192, 964, 834, 0, 0, 2},    // no frame (no window manager)
      {96, 320, 240, 2, 25, 1},    // never below 1, even where the window cannot fit
      {0, 3840, 2160, 2, 25, 1},
      {-192, 3840, 2160, 2, 25, 1},
      {NAN, 3840, 2160, 2, 25, 1},
      {1e12, 100000, 100000, 2, 25, 64},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseScale(c.dpi, c.workWidth, c.workHeight, c.frameWidth, c.frameHeight),
              c.expected)
        << c.dpi << " dpi, work area " << c.workWidth << "x" << c.workHeight << ", frame adds "
        << c.frameWidth << "x" << c.frameHeight;
  }
}

TEST(Scale, DevicePixelsGoBackToTheLogicalPixelTheyLieIn) {
  struct Case {
    int device, scale, logical;
  };
  const Case cases[] = {
      {0, 1, 0},     {481, 1, 481}, {-1, 1, -1},   {0, 2, 0},   {1, 2, 0},
      {351, 2, 175}, {352, 2, 176}, {963, 2, 481}, {-1, 2, -1}, {-2, 2, -1},
      {-3, 2, -2},   {2, 3, 0},     {3, 3, 1},     {-1, 3, -1}, {-4, 3, -2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToLogical(c.device, c.scale), c.logical) << c.device << " at scale " << c.scale;
  }
}

// The comma's last row belongs to the picture at every scale: both device rows of logical row
// 176 fall on Picture1, both of row 175 on the comma.
TEST(Scale, TheCommasBottomRowRuleHoldsInDevicePixels) {
  for (int scale : {1, 2, 3}) {
    for (int x = 8 * scale; x < 17 * scale; ++x) {
      for (int step = 0; step < scale; ++step) {
        const int comma = 175 * scale + step, picture = 176 * scale + step;
        EXPECT_EQ(HitTest(ToLogical(x, scale), ToLogical(comma, scale)), ObjectName::Label1)
            << x << "," << comma << " at scale " << scale;
        EXPECT_EQ(HitTest(ToLogical(x, scale), ToLogical(picture, scale)), ObjectName::Picture1)
            << x << "," << picture << " at scale " << scale;
      }
    }
  }
}

TEST(Scale, TheSurfaceAtScale2IsTheOneAtScale1Doubled) {
  const FormSurface one = LayOutFormSurface(1), two = LayOutFormSurface(2);
  EXPECT_EQ(one.fontPixels, 12);
  EXPECT_EQ(two.fontPixels, 24);
  EXPECT_EQ(two.fills.front().rect, (PixelRect{0, 0, 964, 834}));
  ASSERT_EQ(one.fills.size(), two.fills.size());
  for (std::size_t i = 0; i < one.fills.size(); ++i) {
    EXPECT_EQ(two.fills[i].rect, ToDevice(one.fills[i].rect, 2)) << "fill " << i;
    EXPECT_EQ(two.fills[i].color, one.fills[i].color) << "fill " << i;
  }
  ASSERT_EQ(one.texts.size(), two.texts.size());  // the same line breaks
  for (std::size_t i = 0; i < one.texts.size(); ++i) {
    const SurfaceText &a = one.texts[i], &b = two.texts[i];
    EXPECT_EQ(b.text, a.text);
    EXPECT_EQ(b.x, 2 * a.x) << a.text;
    EXPECT_EQ(b.top, 2 * a.top) << a.text;
    EXPECT_EQ(b.clip, ToDevice(a.clip, 2)) << a.text;
  }
}

}  // namespace
}  // namespace zelkoria::scene
