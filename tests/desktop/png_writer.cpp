// Image::SavePng: a plain 8-bit RGB PNG, deflated by zlib, with no image library.
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "image.h"

namespace desktop {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Most significant byte first, as PNG requires: 0x00000102 becomes 00 00 01 02.
void PutBig32(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The length counts the body only, while the CRC covers the 4-byte type plus the body but not the
// length.
void Chunk(Bytes& out, const char* type, const Bytes& body) {
  PutBig32(out, static_cast<std::uint32_t>(body.size()));
  Bytes typed(type, type + 4);
  typed.insert(typed.end(), body.begin(), body.end());
  out.insert(out.end(), typed.begin(), typed.end());
  PutBig32(out,
           static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

}  // namespace

bool Image::SavePng(const std::string& path) const {
  Bytes raw;
  // Each row is one filter byte plus 3 bytes per pixel: a width of 2 gives 7 bytes per row.
  raw.reserve(static_cast<std::size_t>(height_) * (width_ * 3 + 1));
  for (int y = 0; y < height_; ++y) {
    raw.push_back(0);  // filter: none
    for (int x = 0; x < width_; ++x) {
      const Rgb c = At(x, y);
      raw.insert(raw.end(), {c.r, c.g, c.b});
    }
  }
  Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  PutBig32(header, static_cast<std::uint32_t>(width_));
  PutBig32(header, static_cast<std::uint32_t>(height_));
  // Bit depth 8, colour type 2 (truecolour), then compression, filter and interlace all 0.
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
  Chunk(png, "IHDR", header);
  // compressBound gives the worst-case output size; compress2 writes a zlib stream, which is what
  // IDAT holds, and lowers deflatedSize to the actual length.
  uLongf deflatedSize = compressBound(raw.size());
  Bytes deflated(deflatedSize);
  if (compress2(deflated.data(), &deflatedSize, raw.data(), raw.size(), Z_BEST_COMPRESSION) !=
      Z_OK) {
    return false;
  }
  deflated.resize(deflatedSize);
  Chunk(png, "IDAT", deflated);
  Chunk(png, "IEND", {});
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // False when the file could not be opened or fully written.
  return static_cast<bool>(file);
}

}  // namespace desktop
