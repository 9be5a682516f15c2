// ShowMessage: a small modal box with the core's wrapped text and one OK button, laid out by the
// core at Form1's scale. It sits, frame and all, inside Form1's client area, the only place the
// held cursor can reach it: a window of its own on X, drawn in Form1 as a Wayland client.
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/x11/font.h"
#include "platform/x11/scene_paint.h"
#include "platform/x11/window.h"
#include "platform/x11/window_hints.h"
#include "scene/geometry.h"
#include "scene/message_layout.h"
#include "scene/text_layout.h"
#if ZELKORIA_NATIVE_WAYLAND
#include "platform/wayland/seam.h"
#endif

namespace zelkoria::platform {
namespace {

class MessageText : public Fl_Widget {
 public:
  MessageText(const scene::PixelRect& box, int fontPixels, std::vector<std::string> lines)
      : Fl_Widget(box.x, box.y, box.width, box.height),
        lines_(std::move(lines)),
        fontPixels_(fontPixels) {}

 protected:
  void draw() override {
    fl_color(FL_FOREGROUND_COLOR);
    x11::DrawTextLines(lines_, x(), y(), fontPixels_);
  }

 private:
  std::vector<std::string> lines_;
  int fontPixels_;
};

// Enter, Space and Escape all close the box, whichever widget has the focus.
bool IsClosingKey(int event) {
  if (event != FL_KEYBOARD && event != FL_SHORTCUT) return false;
  const int key = Fl::event_key();
  return key == FL_Enter || key == FL_KP_Enter || key == FL_Escape || key == ' ';
}

class MessageWindow : public Fl_Window {
 public:
  MessageWindow(int w, int h) : Fl_Window(w, h) {}
  int handle(int event) override {
    if (IsClosingKey(event)) {
      hide();
      return 1;
    }
    return Fl_Window::handle(event);
  }
};

#if ZELKORIA_NATIVE_WAYLAND
// The box as a native Wayland client shows it: drawn inside Form1. The compositor holds the
// pointer only over the focused window's own surface and no program may move the pointer into a
// new one, so a box of its own would free the pointer (Form1 unfocused) and could not hold it
// (the pointer outside the box). Inside Form1 the trap holds, the keyboard stays with Form1, and
// OK is where the held pointer reaches it: a frame, the title strip, the text and OK.
class MessagePanel : public Fl_Group {
 public:
  static constexpr int kBorder = 2;
  static int TitleHeight(int fontPixels) { return fontPixels + 6; }

  MessagePanel(int x, int y, int w, int h, int fontPixels)
      : Fl_Group(x, y, w, h), fontPixels_(fontPixels) {}

  int handle(int event) override {
    if (IsClosingKey(event)) hide();
    // No other key reaches the game while the box is up.
    if (event == FL_KEYBOARD || event == FL_SHORTCUT) return 1;
    return Fl_Group::handle(event);
  }

 protected:
  void draw() override {
    fl_draw_box(FL_UP_BOX, x(), y(), w(), h(), FL_BACKGROUND_COLOR);
    const int title = TitleHeight(fontPixels_);
    fl_rectf(x() + kBorder, y() + kBorder, w() - 2 * kBorder, title, FL_DARK_BLUE);
    fl_color(FL_WHITE);
    x11::DrawTextLines({std::string(scene::kApplicationTitle)}, x() + kBorder + 4,
                       y() + kBorder + 3, fontPixels_);
    draw_children();
  }

 private:
  int fontPixels_;
};

void ShowPanelInForm1(const scene::MessageBoxLayout& layout, std::vector<std::string> lines) {
  x11::Form1Window* form1 = x11::TheForm1();
  if (form1 == nullptr) return;
  const int title = MessagePanel::TitleHeight(layout.fontPixels);
  const int left = MessagePanel::kBorder, top = MessagePanel::kBorder + title;
  const scene::PixelRect area{0, 0, form1->w(), form1->h()};
  const scene::PixelRect placed =
      scene::PlaceBoxFrame(area, area, layout.width + 2 * MessagePanel::kBorder,
                           layout.height + top + MessagePanel::kBorder);
  form1->begin();
  auto* panel =
      new MessagePanel(placed.x, placed.y, placed.width, placed.height, layout.fontPixels);
  const int x = placed.x + left, y = placed.y + top;
  new MessageText({x + layout.text.x, y + layout.text.y, layout.text.width, layout.text.height},
                  layout.fontPixels, std::move(lines));
  auto* ok = new Fl_Button(x + layout.button.x, y + layout.button.y, layout.button.width,
                           layout.button.height, x11::HasAnyFont() ? "OK" : nullptr);
  ok->labelfont(x11::SceneFont());
  ok->labelsize(layout.fontPixels);
  ok->callback([](Fl_Widget* button, void*) { button->parent()->hide(); });
  panel->end();
  form1->end();
  Fl_Widget* focused = Fl::focus();
  form1->ShowModalPanel(panel);
  ok->take_focus();
  while (panel->visible() && form1->shown()) Fl::wait();
  form1->ShowModalPanel(nullptr);
  Fl::delete_widget(panel);
  form1->redraw();
  if (focused != nullptr) focused->take_focus();
}
#endif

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

// Without a font nothing is drawn, so the text takes no width.
int NoText(char32_t) { return 0; }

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
  // The box gets the same title-and-border hints as Form1, so its frame is the same size.
  const x11::FrameExtents frame = x11::FrameExtentsOf(xid).value_or(x11::FrameExtents{});
  const scene::PixelRect placed = scene::PlaceBoxFrame(
      area, area, box.w() + frame.left + frame.right, box.h() + frame.top + frame.bottom);
  box.position(placed.x + frame.left, placed.y + frame.top);
}

}  // namespace

void ShowMessage(std::string_view text) {
  std::vector<std::string> lines = SplitLines(text);
  const x11::Form1Window* form1 = x11::TheForm1();
  const int scale = form1 != nullptr ? form1->scale() : 1;
  // The measure the core wrapped the text with: the scene font is monospace at 12/6 pixels.
  const scene::MessageBoxLayout layout = scene::LayOutMessageBox(
      lines, scale, x11::HasAnyFont() ? scene::Measure(scene::FixedMeasure) : NoText);

#if ZELKORIA_NATIVE_WAYLAND
  if (wayland::Active()) return ShowPanelInForm1(layout, std::move(lines));
#endif
  MessageWindow box(layout.width, layout.height);
  box.label(scene::kApplicationTitle.data());
  box.xclass("zelkoria");
  new MessageText(layout.text, layout.fontPixels, std::move(lines));
  auto* ok = new Fl_Button(layout.button.x, layout.button.y, layout.button.width,
                           layout.button.height, x11::HasAnyFont() ? "OK" : nullptr);
  ok->labelfont(x11::SceneFont());
  ok->labelsize(layout.fontPixels);
  ok->callback([](Fl_Widget* button, void*) { button->window()->hide(); });
  box.end();
  box.set_modal();  // FLTK then keeps Form1's clicks and keys away; it grabs nothing
  PlaceOverForm1(box);
  x11::ShowWithGameHints(box, /*withIcon=*/false);
  while (box.shown()) Fl::wait();
}

}  // namespace zelkoria::platform
