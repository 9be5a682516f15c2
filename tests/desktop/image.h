// Screenshots of a part of the screen as RGB pixels, and the colour classes the scene is made of.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "geometry.h"

namespace desktop {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(Rgb, Rgb) = default;
  friend std::ostream& operator<<(std::ostream& out, Rgb c) {
    return out << "rgb(" << int{c.r} << "," << int{c.g} << "," << int{c.b} << ")";
  }
};

// Colour classes, loose enough for anti-aliased text and the platform's own shades.
bool IsBlack(Rgb c);
bool IsWhite(Rgb c);
bool IsBlueDominant(Rgb c);  // the blue line: b clearly above r and g
bool IsCyanText(Rgb c);      // cyan text, anti-aliased or not: no red, green and blue alike
bool IsDarkGrey(Rgb c);      // (64,64,64) or an anti-aliased shade near it
bool IsPurpleOrBlue(Rgb c);  // the dragon's wings
bool IsPaleGrey(Rgb c);      // the dragon's body
bool IsRed(Rgb c);           // the eye and the blood

class Image {
 public:
  Image() = default;
  Image(int width, int height) : width_(width), height_(height), pixels_(width * height) {}
  int width() const { return width_; }
  int height() const { return height_; }
  Rgb At(int x, int y) const { return pixels_[y * width_ + x]; }
  Rgb& At(int x, int y) { return pixels_[y * width_ + x]; }
  friend bool operator==(const Image&, const Image&) = default;

  // Pixels in the rectangle [x0..x1] x [y0..y1] (inclusive, clipped) that match.
  int Count(int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& match) const;
  // The first matching pixel in the rectangle, scanning rows top to bottom.
  std::optional<Point> Find(int x0, int y0, int x1, int y1,
                            const std::function<bool(Rgb)>& match) const;
  // Writes an RGB PNG; returns false when the file cannot be written.
  bool SavePng(const std::string& path) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<Rgb> pixels_;
};

// What the screen shows in `area` (root coordinates, clipped to the screen).
Image CaptureScreen(Display* display, const Rect& area);
// `area` once it has stopped changing (two captures half a second apart agree) and each of
// `parts` (rectangles relative to `area`; empty: the whole area) shows something not black.
// After `limit`, as it is then; `settled` says which.
Image SettledCapture(Display* display, const Rect& area, const std::vector<Rect>& parts,
                     std::chrono::milliseconds limit, bool* settled = nullptr);
// One pixel of a server image as RGB, whatever the visual's channel masks.
Rgb PixelOf(XImage* image, int x, int y);

}  // namespace desktop
