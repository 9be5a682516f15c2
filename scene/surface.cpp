// Form1's own surface from the layout table: background, lines, then labels above them.
#include "scene/surface.h"

namespace zelkoria::scene {

FormSurface LayOutFormSurface(const Measure& measure) {
  FormSurface surface;
  surface.fills.push_back({ClientArea(), kForm1.back});
  for (const SceneObject& object : kScene) {
    if (object.kind == ObjectKind::Line && object.border) {
      surface.fills.push_back({LinePixels(object), *object.border});
    }
  }
  for (const SceneObject& object : kScene) {
    if (object.kind != ObjectKind::Label) continue;
    const PixelRect box = BoxPixels(object);
    if (object.back) surface.fills.push_back({box, *object.back});
    int top = box.y;
    for (std::string& line : LabelLines(object, measure)) {
      surface.texts.push_back({box.x, top, std::move(line), object.fore.value_or(0), box});
      top += kLineHeight;
    }
  }
  return surface;
}

}  // namespace zelkoria::scene
