// Form1's surface from the scene table: lines first, labels over them (labels take clicks
// above lines, so they are the upper layer), native children above both.
#include "platform/win32/scene_paint.h"

#include "platform/platform.h"
#include "platform/win32/font.h"
#include "platform/win32/wide_text.h"
#include "scene/geometry.h"
#include "scene/text_layout.h"

namespace zelkoria::win32 {
namespace {

void Fill(HDC dc, const scene::PixelRect& box, COLORREF color) {
  const RECT rect{box.x, box.y, box.x + box.width, box.y + box.height};
  HBRUSH brush = ::CreateSolidBrush(color);
  ::FillRect(dc, &rect, brush);
  ::DeleteObject(brush);
}

void PaintLabel(HDC dc, const scene::SceneObject& label) {
  const scene::PixelRect box = scene::BoxPixels(label);
  if (label.back) Fill(dc, box, SceneColor(*label.back));
  ::SetTextColor(dc, label.fore ? SceneColor(*label.fore) : RGB(0, 0, 0));
  const RECT clip{box.x, box.y, box.x + box.width, box.y + box.height};
  int y = box.y;
  for (const std::string& line : scene::LabelLines(label)) {
    const std::wstring text = Widen(line);
    ::ExtTextOutW(dc, box.x, y, ETO_CLIPPED, &clip, text.c_str(), static_cast<UINT>(text.size()),
                  nullptr);
    y += scene::kLineHeight;
  }
}

}  // namespace

COLORREF SceneColor(scene::OleColor color) {
  const scene::Rgb rgb = scene::DecodeColor(color, platform::SystemColorRgb);
  return RGB(rgb.r, rgb.g, rgb.b);
}

void PaintForm1(HDC dc) {
  Fill(dc, scene::ClientArea(), SceneColor(scene::kForm1.back));
  for (const scene::SceneObject& object : scene::kScene) {
    if (object.kind == scene::ObjectKind::Line && object.border) {
      Fill(dc, scene::LinePixels(object), SceneColor(*object.border));
    }
  }
  HGDIOBJ oldFont = ::SelectObject(dc, SceneFont());
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  for (const scene::SceneObject& object : scene::kScene) {
    if (object.kind == scene::ObjectKind::Label) PaintLabel(dc, object);
  }
  ::SelectObject(dc, oldFont);
}

}  // namespace zelkoria::win32
