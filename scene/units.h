// Units of the stored layout: twips for positions and sizes, OLE colour values for colours.
#pragma once

#include <cstdint>

namespace zelkoria::scene {

inline constexpr int kTwipsPerInch = 1440;
inline constexpr int kDefaultDpi = 96;  // 15 twips a pixel

// Every stored value is a multiple of 15 twips, so at 96 dpi this is exact; at other
// resolutions it rounds to the nearest pixel.
constexpr int TwipsToPixels(int twips, int dpi = kDefaultDpi) {
  const long long scaled = static_cast<long long>(twips) * dpi;
  return static_cast<int>(scaled >= 0 ? (scaled + kTwipsPerInch / 2) / kTwipsPerInch
                                      : -((-scaled + kTwipsPerInch / 2) / kTwipsPerInch));
}

// An OLE colour: 0x00BBGGRR, or 0x800000NN for the platform's system colour NN.
using OleColor = std::uint32_t;

struct Rgb {
  std::uint8_t r, g, b;
  friend constexpr bool operator==(Rgb, Rgb) = default;
};

constexpr bool IsSystemColor(OleColor value) { return (value & 0x80000000u) != 0; }
constexpr int SystemColorIndex(OleColor value) { return static_cast<int>(value & 0xFFu); }

// Decodes a colour; system colours are looked up through systemColor (which returns 0x00RRGGBB).
template <typename SystemColorFn>
constexpr Rgb DecodeColor(OleColor value, SystemColorFn systemColor) {
  if (IsSystemColor(value)) {
    const std::uint32_t rgb = systemColor(SystemColorIndex(value));
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
            static_cast<std::uint8_t>(rgb)};
  }
  return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
          static_cast<std::uint8_t>(value >> 16)};
}

// What a platform without system colours shows for them: 2 (active caption) is the blue
// that the texts call "the blue line", 7 (menu text) is black, anything else black too.
constexpr std::uint32_t FallbackSystemColorRgb(int index) {
  switch (index) {
    case 2:
      return 0x0000FF;  // 0x00RRGGBB
    default:
      return 0x000000;
  }
}

}  // namespace zelkoria::scene
