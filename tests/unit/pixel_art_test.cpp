// Nearest-neighbour resizing: blocks, never blends.
#include "scene/pixel_art.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace zelkoria::scene {
namespace {

TEST(ResizeNearest, EnlargesEachPixelIntoABlock) {
  const std::vector<unsigned char> two = {1, 2, 3, 4};  // 2 x 2, one byte a pixel
  EXPECT_EQ(ResizeNearest(two, 2, 2, 1, 4, 4),
            (std::vector<unsigned char>{1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4}));
  const std::vector<unsigned char> rgb = {10, 20, 30, 40, 50, 60};  // 2 x 1, three bytes
  EXPECT_EQ(ResizeNearest(rgb, 2, 1, 3, 4, 1),
            (std::vector<unsigned char>{10, 20, 30, 10, 20, 30, 40, 50, 60, 40, 50, 60}));
}

// The icon is a 16 x 16 drawing already doubled to 32 x 32: any size that is a multiple of 16
// gives whole blocks of the drawing, 48 x 48 included.
TEST(ResizeNearest, ADoubledDrawingGoesToAnyMultipleOfItsSize) {
  std::vector<unsigned char> doubled(32 * 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x)
      doubled[y * 32 + x] = static_cast<unsigned char>((y / 2) * 16 + x / 2);
  }
  for (int size : {16, 48, 64}) {
    const std::vector<unsigned char> out = ResizeNearest(doubled, 32, 32, 1, size, size);
    ASSERT_EQ(out.size(), static_cast<std::size_t>(size * size));
    const int block = size / 16;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        ASSERT_EQ(out[y * size + x], (y / block) * 16 + x / block) << size << ": " << x << "," << y;
      }
    }
  }
}

TEST(ResizeNearest, ShortOrEmptyInputGivesNothing) {
  const std::vector<unsigned char> three = {1, 2, 3};
  EXPECT_TRUE(ResizeNearest(three, 2, 2, 1, 4, 4).empty());
  EXPECT_TRUE(ResizeNearest(three, 0, 2, 1, 4, 4).empty());
  EXPECT_TRUE(ResizeNearest(three, 3, 1, 1, 0, 4).empty());
}

}  // namespace
}  // namespace zelkoria::scene
