// Pixel art resized without smoothing: every target pixel copies the source pixel it falls in,
// so an enlargement by a whole factor turns each pixel into a square block.
#pragma once

#include <span>
#include <vector>

namespace zelkoria::scene {

// pixels: width * height pixels of pixelBytes bytes each, row by row with no padding.
std::vector<unsigned char> ResizeNearest(std::span<const unsigned char> pixels, int width,
                                         int height, int pixelBytes, int newWidth, int newHeight);

}  // namespace zelkoria::scene
