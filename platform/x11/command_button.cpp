// The button keeps FLTK's face and mouse behaviour but answers only the left button, and leaves
// Space and Enter to Form1 so that the core's keyboard order decides what they do.
#include "platform/x11/command_button.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include "platform/platform.h"
#include "platform/x11/scene_paint.h"
#include "scene/geometry.h"
#include "scene/text_layout.h"

namespace zelkoria::x11 {

CommandButton::CommandButton(const scene::SceneObject& object, std::function<void()> onFocus)
    : Fl_Button(scene::BoxPixels(object).x, scene::BoxPixels(object).y,
                scene::BoxPixels(object).width, scene::BoxPixels(object).height),
      id_(object.id),
      lines_(scene::ButtonCaptionLines(object)),
      onFocus_(std::move(onFocus)) {
  callback([](Fl_Widget* widget, void*) {
    app::Form1_Click(static_cast<CommandButton*>(widget)->id_);
  });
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
  const int top = y() + (h() - static_cast<int>(lines_.size()) * scene::kLineHeight) / 2;
  fl_push_clip(x(), y(), w(), h());
  DrawTextLines(lines_, x(), top, w());
  fl_pop_clip();
}

}  // namespace zelkoria::x11
