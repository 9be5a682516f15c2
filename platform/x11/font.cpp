// Finds the scene font through fontconfig and hands it to FLTK as FL_FREE_FONT.
#include "platform/x11/font.h"

#include <fontconfig/fontconfig.h>

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <string>

#include "scene/text_layout.h"

namespace zelkoria::x11 {
namespace {

// FLTK reads a leading 'I', 'B' or 'P' of a font name as italic or bold (IPAGothic would come
// out slanted), so the family goes in behind the "plain" marker, a space.
std::string MatchFamily() {
  std::string name = " monospace";
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("monospace:lang=ja"));
  if (pattern == nullptr) return name;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    FcChar8* family = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family != nullptr) {
      name = std::string(" ") + reinterpret_cast<const char*>(family);
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return name;
}

}  // namespace

Fl_Font SceneFont() {
  // Fl::set_font keeps the pointer, so the name lives as long as the program.
  static const std::string family = MatchFamily();
  static const bool registered = (Fl::set_font(FL_FREE_FONT, family.c_str()), true);
  (void)registered;
  return FL_FREE_FONT;
}

void UseSceneFont() { fl_font(SceneFont(), scene::kFontPixels); }

int SceneBaseline() {
  UseSceneFont();
  const int ascent = fl_height() - fl_descent();
  // A font taller than the line still keeps its glyph bodies inside the line's rows.
  const int room = scene::kLineHeight - std::min(fl_descent(), scene::kLineHeight / 4);
  return std::clamp(std::min(ascent, room), 1, scene::kLineHeight);
}

}  // namespace zelkoria::x11
