// Builds the desktop's icons (the hicolor theme) from the same 16x16 text bitmap as the window
// icon, doubled into 32x32 pixel art, then scaled by nearest neighbour so no size is blurred:
//   make_theme_icons <hi_16x16.txt> <dir>   writes <dir>/NxN.png for every size and scalable.svg
//   make_theme_icons --check <dir>
// The SVG draws the art's pixels as squares with crisp edges, so it stays sharp at any size.
#include <png.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "icon_art.h"

namespace {

using icon_art::Bitmap;
using icon_art::kSize;

// Every size a desktop asks the hicolor theme for.
constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256};

// Grey and alpha, two bytes a pixel: black strokes on transparency.
std::vector<png_byte> Scaled(const Bitmap& art, int size) {
  std::vector<png_byte> pixels(size_t(size) * size * 2, 0);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // The art's pixel under this pixel's centre.
      const int sy = (2 * y + 1) * kSize / (2 * size), sx = (2 * x + 1) * kSize / (2 * size);
      pixels[(size_t(y) * size + x) * 2 + 1] = art[sy][sx] ? 255 : 0;
    }
  return pixels;
}

std::string Name(int size) { return std::to_string(size) + "x" + std::to_string(size) + ".png"; }

bool WritePng(const std::string& path, int size, const std::vector<png_byte>& pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = size;
  image.height = size;
  image.format = PNG_FORMAT_GA;
  // The simplified writer adds no time stamp, so the same art gives the same bytes.
  if (!png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr)) {
    std::cerr << "make_theme_icons: cannot write " << path << ": " << image.message << '\n';
    return false;
  }
  return true;
}

// One path of rectangles: each run of strokes in a row, as tall as the rows that repeat it.
std::string Svg(const Bitmap& art) {
  std::string d;
  for (int y = 0; y < kSize;) {
    int height = 1;
    while (y + height < kSize && art[y + height] == art[y]) ++height;
    for (int x = 0; x < kSize;) {
      if (!art[y][x]) {
        ++x;
        continue;
      }
      int width = 1;
      while (x + width < kSize && art[y][x + width]) ++width;
      for (const auto& [command, value] :
           {std::pair{"M", x}, {" ", y}, {"h", width}, {"v", height}, {"h-", width}}) {
        d += command;
        d += std::to_string(value);
      }
      d += 'z';
      x += width;
    }
    y += height;
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 "
         "32\""
         " shape-rendering=\"crispEdges\">\n"
         "  <path fill=\"#000000\" d=\"" +
         d +
         "\"/>\n"
         "</svg>\n";
}

bool ReadPng(const std::string& path, int& size, std::vector<png_byte>& pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    std::cerr << "make_theme_icons --check: " << path << ": " << image.message << '\n';
    return false;
  }
  image.format = PNG_FORMAT_GA;
  size = int(image.width);
  pixels.assign(PNG_IMAGE_SIZE(image), 0);
  if (image.width != image.height ||
      !png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    std::cerr << "make_theme_icons --check: " << path << ": not a square picture\n";
    png_image_free(&image);
    return false;
  }
  return true;
}

// Every size is square, holds only opaque black and full transparency (no blurred edge), and
// is the 32x32 picture scaled by nearest neighbour: the same icon at every size.
int Check(const std::string& dir) {
  int problems = 0;
  auto problem = [&](const std::string& what) {
    std::cerr << "make_theme_icons --check: " << what << '\n';
    ++problems;
  };
  int artSize = 0;
  std::vector<png_byte> art;
  if (!ReadPng(dir + "/" + Name(kSize), artSize, art) || artSize != kSize) {
    problem(dir + "/" + Name(kSize) + " is not a 32x32 picture");
    return 1;
  }
  Bitmap strokes{};
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) strokes[y][x] = art[(size_t(y) * kSize + x) * 2 + 1] != 0;
  for (const int want : kSizes) {
    const std::string path = dir + "/" + Name(want);
    int size = 0;
    std::vector<png_byte> pixels;
    if (!ReadPng(path, size, pixels)) {
      ++problems;
      continue;
    }
    if (size != want) problem(path + ": " + std::to_string(size) + " pixels wide");
    for (size_t i = 0; i < pixels.size(); i += 2)
      if (!(pixels[i + 1] == 0 || (pixels[i + 1] == 255 && pixels[i] == 0))) {
        problem(path + ": a pixel is neither opaque black nor transparent");
        break;
      }
    if (size == want && Scaled(strokes, size) != pixels)
      problem(path + ": not the 32x32 picture scaled by nearest neighbour");
  }
  std::ifstream svg(dir + "/scalable.svg");
  const std::string text((std::istreambuf_iterator<char>(svg)), std::istreambuf_iterator<char>());
  if (text.find("shape-rendering=\"crispEdges\"") == std::string::npos)
    problem(dir + "/scalable.svg: missing or not drawn with crisp edges");
  if (problems == 0) std::cout << dir << ": ok\n";
  return problems ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--check") return Check(argv[2]);
  if (argc != 3) {
    std::cerr << "usage: make_theme_icons <hi_16x16.txt> <dir>\n"
                 "       make_theme_icons --check <dir>\n";
    return 2;
  }
  Bitmap art{};
  if (!icon_art::Read(argv[1], art, "make_theme_icons")) return 1;
  const std::string dir = argv[2];
  for (const int size : kSizes)
    if (!WritePng(dir + "/" + Name(size), size, Scaled(art, size))) return 1;
  std::ofstream svg(dir + "/scalable.svg", std::ios::binary | std::ios::trunc);
  svg << Svg(art);
  svg.close();
  if (!svg) {
    std::cerr << "make_theme_icons: cannot write " << dir << "/scalable.svg\n";
    return 1;
  }
  return 0;
}
