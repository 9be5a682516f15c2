// The scene's font. Asking for the charset and pitch rather than only the face lets the
// font mapper fall back to any Japanese fixed-pitch font where MS Gothic is missing.
#include "platform/win32/font.h"

#include <utility>
#include <vector>

namespace zelkoria::win32 {

HFONT SceneFont(int pixels) {
  // One size a scale; a monitor change adds at most one more.
  static std::vector<std::pair<int, HFONT>> fonts;
  for (const auto& [size, font] : fonts) {
    if (size == pixels) return font;
  }
  const HFONT font = ::CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                   SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                   DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, L"MS Gothic");
  fonts.emplace_back(pixels, font);
  return font;
}

}  // namespace zelkoria::win32
