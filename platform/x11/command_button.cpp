// The button keeps FLTK's face and mouse behaviour but answers only the left button, and leaves
// Space and Enter to Form1 so that the core's keyboard order decides what they do.
#include "platform/x11/command_button.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include "platform/platform.h"
#include "platform/x11/scene_paint.h"
#include "scene/scale.h"
#include "scene/text_layout.h"

namespace zelkoria::x11 {

CommandButton::CommandButton(const scene::SceneObject& object, int scale,
                             std::function<void()> onFocus)
    : Fl_Button(0, 0, 0, 0),
      id_(object.id),
      lines_(scene::ButtonCaptionLines(object)),
      fontPixels_(scene::kFontPixels * scale),
      onFocus_(std::move(onFocus)) {
  const scene::PixelRect box = scene::ToDevice(scene::BoxPixels(object), scale);
  resize(box.x, box.y, box.width, box.height);
  callback(
      [](Fl_Widget* widget, void*) { app::Form1_Click(static_cast<CommandButton*>(widget)->id_); });
}

int CommandButton::handle(int event) {
  switch (event) {
    case FL_KEYBOARD:
    case FL_SHORTCUT:
      return 0;
    case FL_PUSH:
      if (Fl::event_button() != FL_LEFT_MOUSE) return 0;
      break;
    case FL_FOCUS: {
      const int taken = Fl_Button::handle(event);
      if (taken && onFocus_) onFocus_();
      return taken;
    }
    default:
      break;
  }
  return Fl_Button::handle(event);
}

void CommandButton::draw() {
  Fl_Button::draw();  // face and focus box; the label itself is empty
  fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
  const int top = y() + (h() - static_cast<int>(lines_.size()) * fontPixels_) / 2;
  fl_push_clip(x(), y(), w(), h());
  DrawTextLines(lines_, x(), top, fontPixels_, w());
  fl_pop_clip();
}

}  // namespace zelkoria::x11
