// A failing test's screenshot must open anywhere as what the screen showed: plain 8-bit RGB (no
// palette, no alpha), every pixel as captured.
#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "image.h"

namespace desktop {
namespace {

namespace fs = std::filesystem;

class SavePng : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zelkoria-png-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

// Every channel takes many values, and no two neighbours are alike, so a swapped channel, a
// shifted row or a lost column shows.
Image Pattern(int width, int height) {
  Image image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.At(x, y) = {static_cast<std::uint8_t>(x * 7 + y * 3),
                        static_cast<std::uint8_t>(x * 13 + y * 29 + 101),
                        static_cast<std::uint8_t>(255 - x - y * 5)};
    }
  }
  return image;
}

std::vector<unsigned char> Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// What an image viewer sees: the pixels as 8-bit RGB, whatever the file stores.
Image Load(const fs::path& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return {};
  png.format = PNG_FORMAT_RGB;
  Image image(static_cast<int>(png.width), static_cast<int>(png.height));
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) return {};
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const png_byte* p = &rgb[(static_cast<std::size_t>(y) * image.width() + x) * 3];
      image.At(x, y) = {p[0], p[1], p[2]};
    }
  }
  return image;
}

TEST_F(SavePng, WritesPlainEightBitRgbWithEveryPixelAsCaptured) {
  struct Case {
    int width, height;
  };
  // One pixel; rows of an odd byte length; a screen-wide strip.
  for (const Case c : {Case{1, 1}, Case{3, 2}, Case{5, 7}, Case{1280, 4}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const fs::path path = dir_ / "screen.png";
    const Image shot = Pattern(c.width, c.height);
    ASSERT_TRUE(shot.SavePng(path.string()));

    // IHDR comes first: the signature, its length and type, width, height, depth, colour type.
    const std::vector<unsigned char> file = Bytes(path);
    ASSERT_GE(file.size(), 26u);
    EXPECT_EQ(std::string(file.begin() + 1, file.begin() + 4), "PNG");
    EXPECT_EQ(std::string(file.begin() + 12, file.begin() + 16), "IHDR");
    EXPECT_EQ(file[24], 8) << "bit depth";
    EXPECT_EQ(file[25], 2) << "colour type (2: RGB)";

    EXPECT_EQ(Load(path), shot);
  }
}

TEST_F(SavePng, SaysSoWhenTheFileCannotBeWritten) {
  EXPECT_FALSE(Pattern(2, 2).SavePng((dir_ / "no such dir" / "screen.png").string()));
}

}  // namespace
}  // namespace desktop
