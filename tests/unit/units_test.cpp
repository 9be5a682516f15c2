// Twips to pixels and the OLE colour encoding.
#include "scene/units.h"

#include <gtest/gtest.h>

namespace zelkoria::scene {
namespace {

// Checks twips-to-pixel conversion, where 15 twips make one pixel when no dpi is given and other
// dpis scale and round to nearest, and OLE colour decoding, where red sits in the low byte and a
// value with the high bit set names a system colour looked up through a callback.
TEST(Units, TwipsToPixelsIsExactAt96DpiAndScalesElsewhere) {
  EXPECT_EQ(TwipsToPixels(15), 1);
  EXPECT_EQ(TwipsToPixels(7230), 482);
  EXPECT_EQ(TwipsToPixels(6255), 417);
  EXPECT_EQ(TwipsToPixels(0), 0);
  EXPECT_EQ(TwipsToPixels(7230, 120), 603);  // 602.5 rounds to nearest
  // 7230 × 192 / 1440 twips per inch = 964 exactly, with no rounding.
  EXPECT_EQ(TwipsToPixels(7230, 192), 964);
}

TEST(Units, DecodesOleColoursLowByteRed) {
  // Were this callback used, the result would be its 0xABCDEF, so these plain colours must not
  // reach it.
  const auto none = [](int) -> std::uint32_t { return 0xABCDEF; };
  EXPECT_EQ(DecodeColor(0x00FFFF00, none), (Rgb{0, 255, 255}));  // cyan
  EXPECT_EQ(DecodeColor(0x00404040, none), (Rgb{64, 64, 64}));
  // Low byte 0xFF is red; 0x00FF0000 below puts 0xFF in the blue byte.
  EXPECT_EQ(DecodeColor(0x000000FF, none), (Rgb{255, 0, 0}));
  EXPECT_EQ(DecodeColor(0x00FF0000, none), (Rgb{0, 0, 255}));
}

TEST(Units, SystemColoursComeFromThePlatform) {
  int asked = -1;
  const auto platform = [&](int index) -> std::uint32_t {
    asked = index;
    return 0x112233;  // 0x00RRGGBB
  };
  // High bit set, so index 2 goes to the callback, whose 0x00RRGGBB answer is read high byte red.
  EXPECT_EQ(DecodeColor(0x80000002, platform), (Rgb{0x11, 0x22, 0x33}));
  EXPECT_EQ(asked, 2);
  // The fallback table gives index 7 black and index 2 blue.
  EXPECT_EQ(DecodeColor(0x80000007, FallbackSystemColorRgb), (Rgb{0, 0, 0}));
  EXPECT_EQ(DecodeColor(0x80000002, FallbackSystemColorRgb), (Rgb{0, 0, 255}));
}

}  // namespace
}  // namespace zelkoria::scene
