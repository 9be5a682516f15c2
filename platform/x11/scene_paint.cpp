// Labels and lines are not widgets: they are painted straight onto Form1, beneath the two
// native children, from the surface the core lays out.
#include "platform/x11/scene_paint.h"

#include <FL/fl_draw.H>

#include "platform/platform.h"
#include "platform/x11/font.h"
#include "scene/surface.h"

namespace zelkoria::x11 {

scene::Rgb SceneColor(scene::OleColor value) {
  return scene::DecodeColor(value, platform::SystemColorRgb);
}

void SetDrawColor(scene::Rgb color) { fl_color(color.r, color.g, color.b); }

void DrawTextLines(const std::vector<std::string>& lines, int x, int top, int pixels,
                   int centreWidth) {
  if (!HasAnyFont()) return;
  const int baseline = SceneBaseline(pixels);  // leaves the font current
  int y = top;
  for (const std::string& line : lines) {
    int left = x;
    if (centreWidth > 0) {
      const int width = static_cast<int>(fl_width(line.c_str()) + 0.5);
      left = x + (centreWidth - width) / 2;
    }
    // The plain form of fl_draw: no '&' or '@' interpretation in the captions.
    fl_draw(line.c_str(), static_cast<int>(line.size()), left, y + baseline);
    y += pixels;
  }
}

void PaintFormSurface(int scale, SurfaceParts parts) {
  const scene::FormSurface surface = scene::LayOutFormSurface(scale);
  for (const scene::SurfaceFill& fill : surface.fills) {
    SetDrawColor(SceneColor(fill.color));
    fl_rectf(fill.rect.x, fill.rect.y, fill.rect.width, fill.rect.height);
  }
  if (parts == SurfaceParts::ColoursOnly) return;
  for (const scene::SurfaceText& run : surface.texts) {
    SetDrawColor(SceneColor(run.color));
    fl_push_clip(run.clip.x, run.clip.y, run.clip.width, run.clip.height);
    DrawTextLines({run.text}, run.x, run.top, surface.fontPixels);
    fl_pop_clip();
  }
}

}  // namespace zelkoria::x11
