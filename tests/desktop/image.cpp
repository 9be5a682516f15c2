// Colour classes and XGetImage capture. Thresholds leave room for anti-aliasing and for Wine's
// system colours, but keep the classes apart (cyan text never reads as the blue line).
#include "image.h"

#include <X11/Xutil.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>

#include "polling.h"

namespace desktop {
namespace {

// The brightest and darkest channels; their difference says how far a colour is from grey, which
// is how IsDarkGrey and IsPaleGrey use them.
int Max3(Rgb c) { return std::max({int{c.r}, int{c.g}, int{c.b}}); }
int Min3(Rgb c) { return std::min({int{c.r}, int{c.g}, int{c.b}}); }

// Scales a channel's masked bits to 0..255 by shifting down to the mask's lowest set bit, then
// taking value * 255 / top. With the mask 0xF800 and the pixel 0xF800, shift is 11, value and top
// are both 31, and the result is 255. A zero mask gives 0.
int ChannelOf(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  const unsigned long value = (pixel & mask) >> shift;
  const unsigned long top = mask >> shift;
  return static_cast<int>(value * 255 / top);
}

}  // namespace

bool IsBlack(Rgb c) { return Max3(c) <= 8; }
bool IsWhite(Rgb c) { return Min3(c) >= 247; }
bool IsBlueDominant(Rgb c) { return c.b >= 96 && c.b >= c.r + 24 && c.b >= c.g + 24; }
// (0,200,200) matches, but (0,0,255) fails g >= 80, so the blue line never reads as cyan text.
bool IsCyanText(Rgb c) {
  return c.r <= 48 && c.g >= 80 && c.b >= 80 && std::abs(int{c.g} - int{c.b}) <= 64;
}
// (64,64,64) has spread 0, min 64 and max 64, so it matches; (100,100,100) fails max <= 96.
bool IsDarkGrey(Rgb c) { return Max3(c) - Min3(c) <= 12 && Min3(c) >= 24 && Max3(c) <= 96; }
bool IsPurpleOrBlue(Rgb c) { return c.b >= 80 && c.b >= c.g + 40; }
bool IsPaleGrey(Rgb c) { return Max3(c) - Min3(c) <= 32 && Min3(c) >= 150 && Max3(c) <= 246; }
bool IsRed(Rgb c) { return c.r >= 128 && c.r >= c.g + 64 && c.r >= c.b + 64; }

int Image::Count(int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& match) const {
  int count = 0;
  // The bounds are clipped to the image, so a rectangle partly outside it counts only the pixels
  // inside. With x1 < x0 or an empty image, the count is 0.
  for (int y = std::max(y0, 0); y <= std::min(y1, height_ - 1); ++y) {
    for (int x = std::max(x0, 0); x <= std::min(x1, width_ - 1); ++x) {
      if (match(At(x, y))) ++count;
    }
  }
  return count;
}

std::optional<Point> Image::Find(int x0, int y0, int x1, int y1,
                                 const std::function<bool(Rgb)>& match) const {
  for (int y = std::max(y0, 0); y <= std::min(y1, height_ - 1); ++y) {
    for (int x = std::max(x0, 0); x <= std::min(x1, width_ - 1); ++x) {
      // The scan is row by row, so the point returned is the topmost match, then the leftmost in
      // that row.
      if (match(At(x, y))) return Point{x, y};
    }
  }
  return std::nullopt;
}

bool Image::SavePng(const std::string& path) const {
  // The pixels are already rows of 8-bit R, G, B, which is what libpng's RGB format reads.
  static_assert(sizeof(Rgb) == 3);
  // libpng's simplified API needs a zeroed png_image with its version set. The row stride of 0
  // tells it the rows are packed at width * 3 bytes.
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(width_);
  png.height = static_cast<png_uint_32>(height_);
  png.format = PNG_FORMAT_RGB;
  const bool written =
      png_image_write_to_file(&png, path.c_str(), 0, pixels_.data(), 0, nullptr) != 0;
  png_image_free(&png);
  return written;
}

Image CaptureScreen(Display* display, const Rect& area) {
  const int screenW = DisplayWidth(display, DefaultScreen(display));
  const int screenH = DisplayHeight(display, DefaultScreen(display));
  // The area is clipped to the screen, but the image keeps the area's full size, and off-screen
  // pixels stay black. With area.x = -10 and width 30, x0 is 0 and x1 is 20, and screen column 0
  // lands at image column 10.
  const int x0 = std::clamp(area.x, 0, screenW), y0 = std::clamp(area.y, 0, screenH);
  const int x1 = std::clamp(area.x + area.width, 0, screenW);
  const int y1 = std::clamp(area.y + area.height, 0, screenH);
  Image image(area.width, area.height);
  // When nothing is on screen, or XGetImage fails, the result is the all-black image of the area's
  // size.
  if (x1 <= x0 || y1 <= y0) return image;
  XImage* shot =
      XGetImage(display, DefaultRootWindow(display), x0, y0, x1 - x0, y1 - y0, AllPlanes, ZPixmap);
  if (shot == nullptr) return image;
  for (int y = 0; y < y1 - y0; ++y) {
    for (int x = 0; x < x1 - x0; ++x) {
      image.At(x + x0 - area.x, y + y0 - area.y) = PixelOf(shot, x, y);
    }
  }
  XDestroyImage(shot);
  return image;
}

Image SettledCapture(Display* display, const Rect& area, const std::vector<Rect>& parts,
                     std::chrono::milliseconds limit, bool* settled) {
  // Painting comes in pieces (under Wine the picture can come a second after the labels).
  const std::vector<Rect> lit =
      parts.empty() ? std::vector{Rect{0, 0, area.width, area.height}} : parts;
  // Each poll compares a new capture with the one before it, and every part must also hold a
  // non-black pixel. On timeout, the newest capture is returned.
  Image last = CaptureScreen(display, area);
  const bool ready = PollUntil(
      limit,
      [&] {
        Image now = CaptureScreen(display, area);
        bool same = now == last;
        for (const Rect& part : lit) {
          // The optional from Find turns into a bool, and the && skips the scan once the captures
          // differ.
          same = same && now.Find(part.x, part.y, part.Right(), part.Bottom(),
                                  [](Rgb c) { return !IsBlack(c); });
        }
        last = std::move(now);
        return same;
      },
      std::chrono::milliseconds(500));
  if (settled) *settled = ready;
  return last;
}

Rgb PixelOf(XImage* image, int x, int y) {
  const unsigned long p = XGetPixel(image, x, y);
  return {static_cast<std::uint8_t>(ChannelOf(p, image->red_mask)),
          static_cast<std::uint8_t>(ChannelOf(p, image->green_mask)),
          static_cast<std::uint8_t>(ChannelOf(p, image->blue_mask))};
}

}  // namespace desktop
