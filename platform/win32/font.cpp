// The scene's font. Asking for the charset and pitch rather than only the face lets the
// font mapper fall back to any Japanese fixed-pitch font where MS Gothic is missing.
#include "platform/win32/font.h"

#include "scene/text_layout.h"

namespace zelkoria::win32 {

HFONT SceneFont() {
  static const HFONT font =
      ::CreateFontW(-scene::kFontPixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                    FIXED_PITCH | FF_MODERN, L"MS Gothic");
  return font;
}

}  // namespace zelkoria::win32
