// Picture1 takes the focus and a left click like a native picture box; keys go on to Form1,
// which runs the keyboard order.
#include "platform/x11/picture_box.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include "platform/platform.h"
#include "platform/x11/picture.h"
#include "platform/x11/scene_paint.h"
#include "scene/dragon_picture.h"
#include "scene/scale.h"

namespace zelkoria::x11 {
namespace {

scene::Rgb BackColor(const scene::SceneObject& object) {
  return SceneColor(object.back.value_or(scene::kForm1.back));
}

// Decoded and enlarged on the first paint, after the cursor is already held, and kept.
const DecodedPicture& Dragon(scene::Rgb back, int scale) {
  static const DecodedPicture picture = Enlarge(DecodeGif(scene::DragonGif(), back), scale);
  return picture;
}

}  // namespace

PictureBox::PictureBox(const scene::SceneObject& object, int scale, std::function<void()> onFocus)
    : Fl_Widget(0, 0, 0, 0), back_(BackColor(object)), scale_(scale), onFocus_(std::move(onFocus)) {
  const scene::PixelRect box = scene::ToDevice(scene::BoxPixels(object), scale);
  resize(box.x, box.y, box.width, box.height);
  this->box(FL_NO_BOX);
}

int PictureBox::handle(int event) {
  switch (event) {
    case FL_FOCUS:
      if (onFocus_) onFocus_();
      return 1;
    case FL_UNFOCUS:
      return 1;
    case FL_PUSH:
      if (Fl::event_button() != FL_LEFT_MOUSE) return 0;
      take_focus();
      app::Form1_LeftButtonDown(scene::ToLogical(Fl::event_x(), scale_),
                                scene::ToLogical(Fl::event_y(), scale_));
      return 1;
    case FL_DRAG:
      return 1;
    case FL_RELEASE:
      // The core decides whether press and release make a click (both on Picture1).
      if (Fl::event_button() == FL_LEFT_MOUSE) {
        app::Form1_LeftButtonUp(scene::ToLogical(Fl::event_x(), scale_),
                                scene::ToLogical(Fl::event_y(), scale_));
      }
      return 1;
    default:
      return 0;  // keys included: Form1 routes them
  }
}

void PictureBox::draw() {
  SetDrawColor(back_);
  fl_rectf(x(), y(), w(), h());
  const DecodedPicture& picture = Dragon(back_, scale_);
  if (picture.rgb.empty()) return;
  fl_push_clip(x(), y(), w(), h());
  fl_draw_image(picture.rgb.data(), x(), y(), picture.width, picture.height, 3);
  fl_pop_clip();
}

}  // namespace zelkoria::x11
