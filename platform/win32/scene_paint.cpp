// Form1's surface as the core lays it out: fills, then label text; native children above.
#include "platform/win32/scene_paint.h"

#include "platform/platform.h"
#include "platform/win32/font.h"
#include "platform/win32/wide_text.h"
#include "scene/surface.h"

namespace zelkoria::win32 {
namespace {

void Fill(HDC dc, const scene::PixelRect& box, COLORREF color) {
  // A PixelRect gives width and height; a RECT gives an exclusive right and bottom. For example,
  // {10, 20, 30, 5} becomes {10, 20, 40, 25}.
  const RECT rect{box.x, box.y, box.x + box.width, box.y + box.height};
  HBRUSH brush = ::CreateSolidBrush(color);
  ::FillRect(dc, &rect, brush);
  ::DeleteObject(brush);
}

}  // namespace

COLORREF SceneColor(scene::OleColor color) {
  // The decoded red, green and blue are packed by RGB into the COLORREF order GDI expects.
  const scene::Rgb rgb = scene::DecodeColor(color, platform::SystemColorRgb);
  return RGB(rgb.r, rgb.g, rgb.b);
}

void PaintForm1(HDC dc, int scale) {
  const scene::FormSurface surface = scene::LayOutFormSurface(scale);
  // The fills are painted in order, so a later fill covers an earlier one. All text comes after
  // them, on top.
  for (const scene::SurfaceFill& fill : surface.fills) Fill(dc, fill.rect, SceneColor(fill.color));
  // The old font is kept and put back once the text is drawn, so the DC leaves this function with
  // the font it came in with.
  HGDIOBJ oldFont = ::SelectObject(dc, SceneFont(surface.fontPixels));
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  for (const scene::SurfaceText& run : surface.texts) {
    ::SetTextColor(dc, SceneColor(run.color));
    const scene::PixelRect& box = run.clip;
    // ETO_CLIPPED keeps each run's glyphs inside its own clip box. Because transparent mode is
    // set, the text draws no background of its own over the fills.
    const RECT clip{box.x, box.y, box.x + box.width, box.y + box.height};
    const std::wstring text = Widen(run.text);
    ::ExtTextOutW(dc, run.x, run.top, ETO_CLIPPED, &clip, text.c_str(),
                  static_cast<UINT>(text.size()), nullptr);
  }
  ::SelectObject(dc, oldFont);
}

}  // namespace zelkoria::win32
