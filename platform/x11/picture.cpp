// giflib reads the embedded bytes through a memory reader; DGifSlurp also undoes interlacing.
#include "platform/x11/picture.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "scene/pixel_art.h"

namespace zelkoria::x11 {
namespace {

// The read position over the GIF bytes: DGifOpen stores this reader as UserData, and each
// ReadFromMemory call advances offset, which never passes bytes.size().
struct MemoryReader {
  std::span<const unsigned char> bytes;
  std::size_t offset = 0;
};

// Copies at most `wanted` bytes and fewer at the end of the data; a negative request copies none.
// For example, with 10 bytes, offset 8 and wanted 4, it copies 2, returns 2 and leaves offset at
// 10.
int ReadFromMemory(GifFileType* gif, GifByteType* out, int wanted) {
  auto* reader = static_cast<MemoryReader*>(gif->UserData);
  const std::size_t left = reader->bytes.size() - reader->offset;
  const std::size_t count = std::min(left, static_cast<std::size_t>(std::max(wanted, 0)));
  std::memcpy(out, reader->bytes.data() + reader->offset, count);
  reader->offset += count;
  return static_cast<int>(count);
}

// Only the first frame is painted. Its own colour map wins over the global one, and pixels outside
// the logical screen are dropped.
void PaintFrame(GifFileType& gif, DecodedPicture& picture) {
  const SavedImage& frame = gif.SavedImages[0];
  const GifImageDesc& desc = frame.ImageDesc;
  const ColorMapObject* colors = desc.ColorMap != nullptr ? desc.ColorMap : gif.SColorMap;
  if (colors == nullptr || frame.RasterBits == nullptr) return;
  GraphicsControlBlock control{};
  // Preset so that a frame without a graphics control block keeps every index opaque.
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  DGifSavedExtensionToGCB(&gif, 0, &control);

  for (int row = 0; row < desc.Height; ++row) {
    const int y = desc.Top + row;
    if (y < 0 || y >= picture.height) continue;
    for (int column = 0; column < desc.Width; ++column) {
      const int x = desc.Left + column;
      if (x < 0 || x >= picture.width) continue;
      // Width * Height indices, row by row, already de-interlaced by DGifSlurp.
      const int index = frame.RasterBits[row * desc.Width + column];
      // Skipped pixels keep the background colour that DecodeGif filled in.
      if (index == control.TransparentColor || index >= colors->ColorCount) continue;
      const GifColorType& color = colors->Colors[index];
      // For example, with width 10, the pixel (3, 2) starts at (2 * 10 + 3) * 3 = 69.
      unsigned char* pixel = &picture.rgb[(static_cast<std::size_t>(y) * picture.width + x) * 3];
      pixel[0] = color.Red;
      pixel[1] = color.Green;
      pixel[2] = color.Blue;
    }
  }
}

}  // namespace

// The picture stays empty (0 x 0, no bytes) when the GIF cannot be opened or read, has no image,
// or has a zero-sized screen.
DecodedPicture DecodeGif(std::span<const unsigned char> bytes, scene::Rgb transparent) {
  DecodedPicture picture;
  MemoryReader reader{bytes};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, ReadFromMemory, &error);
  if (gif == nullptr) return picture;
  if (DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0 && gif->SWidth > 0 && gif->SHeight > 0) {
    picture.width = gif->SWidth;
    picture.height = gif->SHeight;
    // Cast to size_t before multiplying, so the byte count is computed in size_t rather than int.
    picture.rgb.resize(static_cast<std::size_t>(picture.width) * picture.height * 3);
    for (std::size_t i = 0; i < picture.rgb.size(); i += 3) {
      picture.rgb[i] = transparent.r;
      picture.rgb[i + 1] = transparent.g;
      picture.rgb[i + 2] = transparent.b;
    }
    PaintFrame(*gif, picture);
  }
  // Reached on both paths, so the handle is closed even when DGifSlurp fails.
  DGifCloseFile(gif, &error);
  return picture;
}

DecodedPicture Enlarge(DecodedPicture picture, int scale) {
  // For example, a 2 x 3 picture at scale 4 becomes 8 x 12, or 288 bytes.
  if (scale <= 1 || picture.rgb.empty()) return picture;
  DecodedPicture large;
  large.width = picture.width * scale;
  large.height = picture.height * scale;
  large.rgb = scene::ResizeNearest(picture.rgb, picture.width, picture.height, 3, large.width,
                                   large.height);
  return large;
}

}  // namespace zelkoria::x11
