// Labels and lines are not widgets: like the original's lightweight controls they are painted
// straight onto Form1, beneath the two native children.
#include "platform/x11/scene_paint.h"

#include <FL/fl_draw.H>

#include "platform/platform.h"
#include "platform/x11/font.h"
#include "scene/geometry.h"
#include "scene/text_layout.h"

namespace zelkoria::x11 {

scene::Rgb SceneColor(scene::OleColor value) {
  return scene::DecodeColor(value, platform::SystemColorRgb);
}

void SetDrawColor(scene::Rgb color) { fl_color(color.r, color.g, color.b); }

void DrawTextLines(const std::vector<std::string>& lines, int x, int top, int centreWidth) {
  if (!HasAnyFont()) return;
  UseSceneFont();
  const int baseline = SceneBaseline();
  int y = top;
  for (const std::string& line : lines) {
    int left = x;
    if (centreWidth > 0) {
      const int width = static_cast<int>(fl_width(line.c_str()) + 0.5);
      left = x + (centreWidth - width) / 2;
    }
    // The plain form of fl_draw: no '&' or '@' interpretation in the captions.
    fl_draw(line.c_str(), static_cast<int>(line.size()), left, y + baseline);
    y += scene::kLineHeight;
  }
}

namespace {

void PaintLabel(const scene::SceneObject& label) {
  const scene::PixelRect box = scene::BoxPixels(label);
  if (label.back) {
    SetDrawColor(SceneColor(*label.back));
    fl_rectf(box.x, box.y, box.width, box.height);
  }
  if (label.fore) SetDrawColor(SceneColor(*label.fore));
  fl_push_clip(box.x, box.y, box.width, box.height);
  DrawTextLines(scene::LabelLines(label), box.x, box.y);
  fl_pop_clip();
}

void PaintLine(const scene::SceneObject& line) {
  if (!line.border) return;
  const scene::PixelRect pixels = scene::LinePixels(line);
  SetDrawColor(SceneColor(*line.border));
  fl_rectf(pixels.x, pixels.y, pixels.width, pixels.height);
}

}  // namespace

void PaintFormSurface(int width, int height) {
  SetDrawColor(SceneColor(scene::kForm1.back));
  fl_rectf(0, 0, width, height);
  for (const scene::SceneObject& object : scene::kScene) {
    if (object.kind == scene::ObjectKind::Label) PaintLabel(object);
    if (object.kind == scene::ObjectKind::Line) PaintLine(object);
  }
}

}  // namespace zelkoria::x11
