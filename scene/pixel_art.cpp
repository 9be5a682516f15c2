// Nearest-neighbour resampling, row by row.
#include "scene/pixel_art.h"

#include <algorithm>
#include <cstddef>

namespace zelkoria::scene {

std::vector<unsigned char> ResizeNearest(std::span<const unsigned char> pixels, int width,
                                         int height, int pixelBytes, int newWidth, int newHeight) {
  const auto bytes = static_cast<std::size_t>(pixelBytes);
  if (width <= 0 || height <= 0 || newWidth <= 0 || newHeight <= 0 ||
      pixels.size() < static_cast<std::size_t>(width) * height * bytes) {
    return {};
  }
  std::vector<unsigned char> out(static_cast<std::size_t>(newWidth) * newHeight * bytes);
  auto target = out.begin();
  for (int y = 0; y < newHeight; ++y) {
    const std::size_t row =
        static_cast<std::size_t>(static_cast<long long>(y) * height / newHeight);
    for (int x = 0; x < newWidth; ++x) {
      const std::size_t column =
          static_cast<std::size_t>(static_cast<long long>(x) * width / newWidth);
      const auto source =
          pixels.begin() + static_cast<std::ptrdiff_t>((row * width + column) * bytes);
      target = std::copy(source, source + static_cast<std::ptrdiff_t>(bytes), target);
    }
  }
  return out;
}

}  // namespace zelkoria::scene
