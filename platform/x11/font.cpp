// Finds the scene font through fontconfig and hands it to FLTK as FL_FREE_FONT.
#include "platform/x11/font.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <string>

namespace zelkoria::x11 {
namespace {

// Sharp one-colour glyphs, as a bitmap font draws them: the labels keep exactly
// their stored colours. The rule lives in this process's fontconfig state only.
void DrawWithoutSmoothing(const std::string& family) {
  std::string escaped;
  for (const char c : family) {
    if (c == '&')
      escaped += "&amp;";
    else if (c == '<')
      escaped += "&lt;";
    else if (c == '>')
      escaped += "&gt;";
    else
      escaped += c;
  }
  const std::string rule =
      "<fontconfig><match target=\"font\"><test name=\"family\"><string>" + escaped +
      "</string></test><edit name=\"antialias\" mode=\"assign\"><bool>false</bool></edit>"
      "</match></fontconfig>";
  FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(),
                                 reinterpret_cast<const FcChar8*>(rule.c_str()), FcFalse);
}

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
      DrawWithoutSmoothing(name.substr(1));
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return name;
}

}  // namespace

bool HasAnyFont() {
  static const bool any = [] {
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* fonts =
        pattern != nullptr && objects != nullptr ? FcFontList(nullptr, pattern, objects) : nullptr;
    const bool found = fonts != nullptr && fonts->nfont > 0;
    if (fonts != nullptr) FcFontSetDestroy(fonts);
    if (objects != nullptr) FcObjectSetDestroy(objects);
    if (pattern != nullptr) FcPatternDestroy(pattern);
    return found;
  }();
  return any;
}

Fl_Font SceneFont() {
  // Fl::set_font keeps the pointer, so the name lives as long as the program.
  static const std::string family = MatchFamily();
  static const bool registered = (Fl::set_font(FL_FREE_FONT, family.c_str()), true);
  (void)registered;
  return FL_FREE_FONT;
}

void UseSceneFont(int pixels) { fl_font(SceneFont(), pixels); }

int SceneBaseline(int pixels) {
  UseSceneFont(pixels);
  const int ascent = fl_height() - fl_descent();
  const int descent = std::min(fl_descent(), pixels / 4);
  // IPAGothic at 12 px reports a 13-pixel cell (ascent 11, descent 2). Its descent stays inside
  // the line, and the cell's top row, blank in CJK faces, is the one let out: ideographs then
  // fill rows 0 to 10 of their 12, with the gap below them, as a bitmap font of that size does.
  return std::clamp(std::min(ascent, pixels - descent), 1, pixels);
}

}  // namespace zelkoria::x11
