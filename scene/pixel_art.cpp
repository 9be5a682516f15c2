// Nearest-neighbour resampling, row by row: each source column is worked out once, and a target
// row that repeats the one above is copied whole, as most do in an enlargement.
#include "scene/pixel_art.h"

#include <cstddef>
#include <cstring>

namespace zelkoria::scene {
namespace {

// One target row from its source row; Bytes fixed lets the compiler copy a pixel in one move.
template <std::size_t Bytes>
void GatherRow(const unsigned char* source, const std::vector<std::size_t>& columns,
               unsigned char* target) {
  for (std::size_t offset : columns) {
    std::memcpy(target, source + offset, Bytes);
    target += Bytes;
  }
}

void GatherRow(const unsigned char* source, const std::vector<std::size_t>& columns,
               std::size_t bytes, unsigned char* target) {
  switch (bytes) {
    case 1:
      return GatherRow<1>(source, columns, target);
    case 3:
      return GatherRow<3>(source, columns, target);
    case 4:
      return GatherRow<4>(source, columns, target);
    case 8:
      return GatherRow<8>(source, columns, target);
  }
  for (std::size_t offset : columns) {
    std::memcpy(target, source + offset, bytes);
    target += bytes;
  }
}

}  // namespace

std::vector<unsigned char> ResizeNearest(std::span<const unsigned char> pixels, int width,
                                         int height, int pixelBytes, int newWidth, int newHeight) {
  const auto bytes = static_cast<std::size_t>(pixelBytes);
  if (width <= 0 || height <= 0 || newWidth <= 0 || newHeight <= 0 ||
      pixels.size() < static_cast<std::size_t>(width) * height * bytes) {
    return {};
  }
  std::vector<std::size_t> columns(static_cast<std::size_t>(newWidth));
  for (int x = 0; x < newWidth; ++x) {
    columns[static_cast<std::size_t>(x)] =
        static_cast<std::size_t>(static_cast<long long>(x) * width / newWidth) * bytes;
  }
  const std::size_t sourceRowBytes = static_cast<std::size_t>(width) * bytes;
  const std::size_t rowBytes = static_cast<std::size_t>(newWidth) * bytes;
  std::vector<unsigned char> out(rowBytes * static_cast<std::size_t>(newHeight));
  long long lastRow = -1;
  for (int y = 0; y < newHeight; ++y) {
    const long long row = static_cast<long long>(y) * height / newHeight;
    unsigned char* target = out.data() + static_cast<std::size_t>(y) * rowBytes;
    if (row == lastRow) {
      std::memcpy(target, target - rowBytes, rowBytes);
    } else {
      GatherRow(pixels.data() + static_cast<std::size_t>(row) * sourceRowBytes, columns, bytes,
                target);
    }
    lastRow = row;
  }
  return out;
}

}  // namespace zelkoria::scene
