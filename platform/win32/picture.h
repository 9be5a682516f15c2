// Image decoding by the system's own codecs (WIC) into a bitmap GDI can draw.
#pragma once

#include <windows.h>

#include <span>

namespace zelkoria::win32 {

struct DecodedPicture {
  HBITMAP bitmap = nullptr;  // 32-bit top-down DIB section, transparency already laid on matte
  int width = 0, height = 0;
};

// Decodes the first frame of an encoded image (GIF, PNG, BMP, ...). Transparent and partly
// transparent pixels are composed over matte, so a plain BitBlt shows them right.
// Returns an empty picture when the system cannot decode it.
DecodedPicture DecodePicture(std::span<const unsigned char> bytes, COLORREF matte);

}  // namespace zelkoria::win32
