// ShowMessage: a small modal box with the core's wrapped text and one OK button. It sits, frame
// and all, inside Form1's client area, the only place the held cursor can reach it.
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/x11/font.h"
#include "platform/x11/scene_paint.h"
#include "platform/x11/window.h"
#include "platform/x11/window_hints.h"
#include "scene/geometry.h"
#include "scene/text_layout.h"

namespace zelkoria::platform {
namespace {

constexpr int kMargin = 12;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;

class MessageText : public Fl_Widget {
 public:
  MessageText(int x, int y, int w, int h, std::vector<std::string> lines)
      : Fl_Widget(x, y, w, h), lines_(std::move(lines)) {}

 protected:
  void draw() override {
    fl_color(FL_FOREGROUND_COLOR);
    x11::DrawTextLines(lines_, x(), y());
  }

 private:
  std::vector<std::string> lines_;
};

// Enter, Space and Escape all close the box, whichever widget has the focus.
class MessageWindow : public Fl_Window {
 public:
  MessageWindow(int w, int h) : Fl_Window(w, h) {}
  int handle(int event) override {
    if (event == FL_KEYBOARD || event == FL_SHORTCUT) {
      switch (Fl::event_key()) {
        case FL_Enter:
        case FL_KP_Enter:
        case FL_Escape:
        case ' ':
          hide();
          return 1;
        default:
          break;
      }
    }
    return Fl_Window::handle(event);
  }
};

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    lines.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

struct Extents {
  long left = 0, right = 0, top = 0, bottom = 0;
};

// Form1's frame as the window manager reports it; the box gets the same title-and-border hints,
// so its frame is the same size.
Extents FrameExtentsOf(Window window) {
  Extents extents;
  const Atom property = XInternAtom(fl_display, "_NET_FRAME_EXTENTS", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(fl_display, window, property, 0, 4, False, XA_CARDINAL, &type, &format,
                         &count, &after, &data) == Success &&
      data != nullptr && format == 32 && count == 4) {
    const long* values = reinterpret_cast<const long*>(data);
    extents = {values[0], values[1], values[2], values[3]};
  }
  if (data != nullptr) XFree(data);
  return extents;
}

// Over Form1's client area, which is also the confinement, so the confined pointer reaches OK.
// FLTK places the box's client area; the window manager's frame goes around it.
void PlaceOverForm1(Fl_Window& box) {
  x11::Form1Window* form1 = x11::TheForm1();
  if (form1 == nullptr || !form1->shown()) return;
  const Window xid = fl_xid(form1);
  int originX = 0, originY = 0;
  Window child = None;
  XTranslateCoordinates(fl_display, xid, DefaultRootWindow(fl_display), 0, 0, &originX, &originY,
                        &child);
  const scene::PixelRect area{originX, originY, form1->w(), form1->h()};
  const Extents frame = FrameExtentsOf(xid);
  const scene::PixelRect placed =
      scene::PlaceBoxFrame(area, area, box.w() + static_cast<int>(frame.left + frame.right),
                           box.h() + static_cast<int>(frame.top + frame.bottom));
  box.position(placed.x + static_cast<int>(frame.left), placed.y + static_cast<int>(frame.top));
}

}  // namespace

void ShowMessage(std::string_view text) {
  std::vector<std::string> lines = SplitLines(text);
  // The measure the core wrapped the text with: the scene font is monospace at 12/6 pixels.
  int textWidth = 0;
  if (x11::HasAnyFont()) {
    for (const std::string& line : lines) {
      textWidth = std::max(textWidth, scene::LineWidth(line, scene::FixedMeasure));
    }
  }
  const int textHeight = static_cast<int>(lines.size()) * scene::kLineHeight;
  const int width = std::max(textWidth, kButtonWidth) + 2 * kMargin;
  const int height = kMargin + textHeight + kMargin + kButtonHeight + kMargin;

  MessageWindow box(width, height);
  box.label(scene::kApplicationTitle.data());
  box.xclass("zelkoria");
  new MessageText(kMargin, kMargin, textWidth, textHeight, std::move(lines));
  auto* ok = new Fl_Button((width - kButtonWidth) / 2, height - kMargin - kButtonHeight,
                           kButtonWidth, kButtonHeight, x11::HasAnyFont() ? "OK" : nullptr);
  ok->labelfont(x11::SceneFont());
  ok->labelsize(scene::kFontPixels);
  ok->callback([](Fl_Widget* button, void*) { button->window()->hide(); });
  box.end();
  box.set_modal();  // FLTK then keeps Form1's clicks and keys away; it grabs nothing
  PlaceOverForm1(box);
  x11::ShowWithGameHints(box, /*withIcon=*/false);
  while (box.shown()) Fl::wait();
}

}  // namespace zelkoria::platform
