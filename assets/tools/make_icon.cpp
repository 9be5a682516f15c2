// Builds the window icon from a 16x16 text bitmap ('#' black stroke, '.' transparent), each pixel
// doubled:
//   make_icon <hi_16x16.txt> <zelkoria.ico> <icon_argb.inc>
//   make_icon --check <zelkoria.ico> <icon_argb.inc>
// The .ico (32x32, 16 colours) goes into the Windows resources; the .inc is the _NET_WM_ICON
// property data (width, height, ARGB pixels) for an `unsigned long` array initializer on X11.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "icon_art.h"

namespace {

constexpr int kSize = icon_art::kSize;

using icon_art::Bitmap;

// The classic 16-colour VGA palette, RGB; strokes use index 0 (black).
constexpr uint32_t kVga[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                               0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                               0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

bool Fail(const std::string& what) {
  std::cerr << "make_icon: " << what << '\n';
  return false;
}

// Little-endian: 0x1234 is written as 0x34 and then 0x12.
void put16(std::vector<uint8_t>& b, unsigned v) {
  b.push_back(v & 0xff);
  b.push_back((v >> 8) & 0xff);
}

void put32(std::vector<uint8_t>& b, uint32_t v) {
  put16(b, v & 0xffff);
  put16(b, v >> 16);
}

// Layout: a 6-byte ICONDIR, one 16-byte entry, then at offset 22 a 40-byte header, a 64-byte
// palette, XOR rows of 16 bytes (4 bits per pixel) and AND rows of 4 bytes. That gives 640 bytes
// of pixels, 744 for the image and 766 for the file, the size Check expects.
std::vector<uint8_t> EncodeIco(const Bitmap& bmp) {
  constexpr uint32_t kHeaderSize = 40, kPaletteSize = 16 * 4;
  constexpr uint32_t kXorRow = kSize / 2;  // 4 bits per pixel, already a multiple of 4
  constexpr uint32_t kAndRow = (kSize / 8 + 3) / 4 * 4;  // 1 bit per pixel, padded to 4 bytes
  constexpr uint32_t kPixelBytes = (kXorRow + kAndRow) * kSize;
  constexpr uint32_t kImageBytes = kHeaderSize + kPaletteSize + kPixelBytes;
  constexpr uint32_t kImageOffset = 6 + 16;

  std::vector<uint8_t> b;
  // Reserved 0, type 1 (icon), one image.
  put16(b, 0);  // ICONDIR
  put16(b, 1);
  put16(b, 1);
  b.push_back(kSize);  // ICONDIRENTRY
  b.push_back(kSize);
  // 16 palette colours, a reserved 0, then one plane and 4 bits per pixel.
  b.push_back(16);
  b.push_back(0);
  put16(b, 1);
  put16(b, 4);
  put32(b, kImageBytes);
  put32(b, kImageOffset);

  put32(b, kHeaderSize);  // BITMAPINFOHEADER; height covers the XOR and AND bitmaps together
  put32(b, kSize);
  put32(b, kSize * 2);
  put16(b, 1);
  put16(b, 4);
  // Uncompressed (0), the pixel byte count, zero resolutions, 16 colours used and 0 important.
  put32(b, 0);
  put32(b, kPixelBytes);
  put32(b, 0);
  put32(b, 0);
  put32(b, 16);
  put32(b, 0);
  for (uint32_t rgb : kVga) {  // RGBQUAD is blue, green, red, reserved
    b.push_back(rgb & 0xff);
    b.push_back((rgb >> 8) & 0xff);
    b.push_back((rgb >> 16) & 0xff);
    b.push_back(0);
  }
  // Every pixel is colour 0; transparency comes from the AND mask alone.
  b.insert(b.end(), kXorRow * kSize, 0);
  // ICO rows run bottom-up. A set AND bit means transparent, with the most significant bit first:
  // x = 10 sets 0x20 in byte 1.
  for (int y = kSize - 1; y >= 0; --y) {  // bottom-up
    std::array<uint8_t, kAndRow> row{};
    for (int x = 0; x < kSize; ++x)
      if (!bmp[y][x]) row[x / 8] |= 0x80 >> (x % 8);
    b.insert(b.end(), row.begin(), row.end());
  }
  return b;
}

// Writes "32, 32," and then 32 lines of 32 words: 0xFF000000 for an opaque black stroke and 0 for
// transparent.
std::string EncodeArgb(const Bitmap& bmp) {
  // Starts straight with the numbers so it can be checked or pasted as is.
  std::string s = std::to_string(kSize) + ", " + std::to_string(kSize) + ",\n";
  // Large enough for "0x", eight hex digits, the comma and the terminator.
  char word[16];
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      std::snprintf(word, sizeof word, "0x%08X,", bmp[y][x] ? 0xFF000000u : 0x00000000u);
      s += word;
      s += x + 1 < kSize ? " " : "\n";
    }
  }
  return s;
}

// Reads both outputs back independently of the encoder and checks they describe the same icon.
int Check(const char* icoPath, const char* incPath) {
  int problems = 0;
  auto problem = [&](const std::string& what) {
    std::cerr << "make_icon --check: " << what << '\n';
    ++problems;
  };
  std::ifstream icoIn(icoPath, std::ios::binary);
  const std::vector<uint8_t> b((std::istreambuf_iterator<char>(icoIn)),
                               std::istreambuf_iterator<char>());
  // The same 766 bytes the encoder produces: header, directory entry, info header, palette, XOR
  // and AND bitmaps.
  constexpr size_t kExpectedSize = 6 + 16 + 40 + 16 * 4 + 32 * 16 + 32 * 4;
  if (b.size() != kExpectedSize) {
    problem(std::string(icoPath) + ": " + std::to_string(b.size()) + " bytes, expected " +
            std::to_string(kExpectedSize));
    // Returns at once, because every offset read below assumes a file of exactly this size.
    return 1;
  }
  auto u16 = [&](size_t at) { return unsigned(b[at] | b[at + 1] << 8); };
  auto u32 = [&](size_t at) { return uint32_t(u16(at) | u16(at + 2) << 16); };
  if (u16(0) != 0 || u16(2) != 1 || u16(4) != 1) problem("ICONDIR is not a single-image icon");
  if (b[6] != 32 || b[7] != 32 || b[8] != 16 || b[9] != 0 || u16(10) != 1 || u16(12) != 4)
    problem("directory entry is not 32x32, 16 colours, 1 plane, 4 bits");
  // The image takes 744 bytes and starts right after the 22 bytes of directory.
  if (u32(14) != kExpectedSize - 22 || u32(18) != 22) problem("directory entry size/offset wrong");
  if (u32(22) != 40 || u32(26) != 32 || u32(30) != 64 || u16(34) != 1 || u16(36) != 4 ||
      u32(38) != 0)
    problem("BITMAPINFOHEADER is not 40 bytes, 32x64, 1 plane, 4 bits, uncompressed");
  for (int i = 0; i < 16; ++i) {
    const size_t at = 62 + 4 * i;
    if ((uint32_t(b[at + 2]) << 16 | b[at + 1] << 8 | b[at]) != kVga[i] || b[at + 3] != 0)
      problem("palette entry " + std::to_string(i) + " is not the VGA colour");
  }
  // The palette starts at 62, so the XOR bitmap is at 126 and the AND mask at 126 + 512 = 638.
  const size_t xorAt = 62 + 64, andAt = xorAt + 32 * 16;
  Bitmap opaque{};
  int strokes = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const int row = kSize - 1 - y;  // bottom-up
      const bool transparent = b[andAt + row * 4 + x / 8] & (0x80 >> (x % 8));
      // An even x reads the high nibble and an odd x the low one.
      const int index = (b[xorAt + row * 16 + x / 2] >> (x % 2 ? 0 : 4)) & 0xf;
      opaque[y][x] = !transparent;
      strokes += !transparent;
      if (!transparent && kVga[index] != 0) problem("a visible pixel is not black");
      if (transparent && index != 0) problem("a transparent pixel would tint the background");
    }
  // A loose sanity range for the number of opaque pixels, catching an all-transparent or all-black
  // icon.
  if (strokes < 100 || strokes > 600)
    problem("implausible number of stroke pixels: " + std::to_string(strokes));
  // Every aligned 2x2 block must be uniform, as the 16x16 source was doubled.
  for (int y = 0; y < kSize; y += 2)
    for (int x = 0; x < kSize; x += 2)
      if (opaque[y][x] != opaque[y][x + 1] || opaque[y][x] != opaque[y + 1][x] ||
          opaque[y][x] != opaque[y + 1][x + 1])
        problem("pixels are not doubled into 2x2 blocks");

  std::ifstream incIn(incPath);
  std::string text;
  // Drops any // comment and joins the lines, so values may be spread over lines freely.
  for (std::string line; std::getline(incIn, line);) text += line.substr(0, line.find("//")) + ' ';
  std::vector<unsigned long> values;
  for (size_t start = 0; start < text.size();) {
    const size_t comma = std::min(text.find(',', start), text.size());
    std::string token = text.substr(start, comma - start);
    start = comma + 1;
    token.erase(0, token.find_first_not_of(" \t"));
    token.erase(token.find_last_not_of(" \t") + 1);
    if (token.empty()) continue;  // the trailing comma
    char* end = nullptr;
    // Base 0 accepts the 0x prefix; characters left after the number are reported.
    values.push_back(std::strtoul(token.c_str(), &end, 0));
    if (*end) problem(std::string(incPath) + ": not a number: " + token);
  }
  // The file must hold the width, the height and then 1024 pixels: 1026 values in all.
  if (values.size() != 2 + kSize * kSize || values[0] != kSize || values[1] != kSize) {
    problem(std::string(incPath) + ": expected 32, 32 and 1024 pixels");
  } else {
    for (int i = 0; i < kSize * kSize; ++i) {
      const unsigned long want = opaque[i / kSize][i % kSize] ? 0xFF000000ul : 0ul;
      // Stops at the first pixel that disagrees, so one error does not flood the output.
      if (values[2 + i] != want) {
        problem(std::string(incPath) + ": pixel " + std::to_string(i) + " disagrees with the .ico");
        break;
      }
    }
  }
  if (problems == 0) std::cout << icoPath << ", " << incPath << ": ok\n";
  return problems ? 1 : 0;
}

// The stream is closed before its state is tested, so a failure while flushing also counts.
bool WriteFile(const char* path, const void* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  out.close();
  return out ? true : Fail(std::string("cannot write ") + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--check") return Check(argv[2], argv[3]);
  if (argc != 4) {
    std::cerr << "usage: make_icon <hi_16x16.txt> <zelkoria.ico> <icon_argb.inc>\n"
                 "       make_icon --check <zelkoria.ico> <icon_argb.inc>\n";
    return 2;
  }
  Bitmap bmp{};
  if (!icon_art::Read(argv[1], bmp, "make_icon")) return 1;
  const std::vector<uint8_t> ico = EncodeIco(bmp);
  const std::string argb = EncodeArgb(bmp);
  // The .inc is written only if the .ico was written successfully.
  return WriteFile(argv[2], ico.data(), ico.size()) && WriteFile(argv[3], argb.data(), argb.size())
             ? 0
             : 1;
}
