// Form1's own surface from the layout table: background, lines, then labels above them.
#include "scene/surface.h"

#include "scene/scale.h"

namespace zelkoria::scene {

FormSurface LayOutFormSurface(int scale, const Measure& measure) {
  FormSurface surface;
  surface.fontPixels = kFontPixels * scale;
  // The background goes first, so the lines and label fills that follow paint over it.
  surface.fills.push_back({ToDevice(ClientArea(), scale), kForm1.back});
  for (const SceneObject& object : kScene) {
    // A line with no border colour would be skipped; every line in the table has one.
    if (object.kind == ObjectKind::Line && object.border) {
      surface.fills.push_back({ToDevice(LinePixels(object), scale), *object.border});
    }
  }
  for (const SceneObject& object : kScene) {
    if (object.kind != ObjectKind::Label) continue;
    const PixelRect box = ToDevice(BoxPixels(object), scale);
    if (object.back) surface.fills.push_back({box, *object.back});
    int top = box.y;
    for (std::string& line : LabelLines(object, measure)) {
      // A missing fore colour draws as 0. Each line keeps the whole box as its clip, so text
      // running past the box's bottom is cut off.
      surface.texts.push_back({box.x, top, std::move(line), object.fore.value_or(0), box});
      // Line breaks come from the logical measure, but each line steps down by the scaled font
      // height in device rows.
      top += kFontPixels * scale;
    }
  }
  return surface;
}

}  // namespace zelkoria::scene
