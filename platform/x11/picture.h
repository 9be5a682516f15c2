// Decoding a GIF held in memory into RGB pixels, ready for fl_draw_image.
#pragma once

#include <span>
#include <vector>

#include "scene/units.h"

namespace zelkoria::x11 {

struct DecodedPicture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;  // width * height * 3 bytes, row by row
};

// The first frame on the GIF's logical screen; transparent and uncovered pixels take
// `transparent`. An unreadable GIF gives an empty picture.
DecodedPicture DecodeGif(std::span<const unsigned char> bytes, scene::Rgb transparent);

// The picture with every pixel a scale x scale block (no smoothing: pixel art stays sharp).
DecodedPicture Enlarge(DecodedPicture picture, int scale);

}  // namespace zelkoria::x11
