// Icons made at run time from the drawing X11 shows (assets/icon/icon_argb.inc): a 32-bit
// colour bitmap with alpha and a mask that agrees with it, through CreateIconIndirect.
#include "platform/win32/window_icon.h"

#include <cstring>
#include <vector>

#include "scene/pixel_art.h"

namespace zelkoria::win32 {
namespace {

// Width, height, then 0xAARRGGBB pixels: little-endian, each is a DIB's B, G, R, A in order.
const unsigned long kIcon[] = {
#include "assets/icon/icon_argb.inc"
};
static_assert(sizeof(unsigned long) == 4, "the drawing's pixels are 32-bit DIB pixels");

HICON MakeIcon(int size) {
  const int source = static_cast<int>(kIcon[0]);
  const auto* pixels = reinterpret_cast<const unsigned char*>(kIcon + 2);
  const std::vector<unsigned char> bgra = scene::ResizeNearest(
      {pixels, sizeof kIcon - 2 * sizeof kIcon[0]}, source, source, 4, size, size);
  if (bgra.empty()) return nullptr;

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = size;
  info.bmiHeader.biHeight = -size;  // top-down, like the drawing
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP colour = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (colour == nullptr) return nullptr;
  std::memcpy(bits, bgra.data(), bgra.size());

  // One bit a pixel, rows padded to 16 bits; set where the drawing is transparent.
  const int stride = (size + 15) / 16 * 2;
  std::vector<unsigned char> mask(static_cast<std::size_t>(stride) * size, 0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      if (bgra[(static_cast<std::size_t>(y) * size + x) * 4 + 3] == 0) {
        mask[static_cast<std::size_t>(y) * stride + x / 8] |=
            static_cast<unsigned char>(0x80 >> (x % 8));
      }
    }
  }
  HBITMAP maskBitmap = ::CreateBitmap(size, size, 1, 1, mask.data());
  ICONINFO icon{};
  icon.fIcon = TRUE;
  icon.hbmColor = colour;
  icon.hbmMask = maskBitmap;
  HICON made = maskBitmap != nullptr ? ::CreateIconIndirect(&icon) : nullptr;
  ::DeleteObject(colour);  // the icon keeps copies
  if (maskBitmap != nullptr) ::DeleteObject(maskBitmap);
  return made;
}

void Replace(HWND window, WPARAM which, HICON icon) {
  const auto old = reinterpret_cast<HICON>(
      ::SendMessageW(window, WM_SETICON, which, reinterpret_cast<LPARAM>(icon)));
  if (old != nullptr) ::DestroyIcon(old);  // only ever one of ours: the class icon is not set here
}

}  // namespace

void SetWindowIcons(HWND window, int scale) {
  static int shown = 1;
  if (scale == shown) return;
  shown = scale;
  const int size = static_cast<int>(kIcon[0]);
  Replace(window, ICON_BIG, scale > 1 ? MakeIcon(size * scale) : nullptr);
  Replace(window, ICON_SMALL, scale > 1 ? MakeIcon(size / 2 * scale) : nullptr);
}

}  // namespace zelkoria::win32
