// Picture1: a focusable child that shows the dragon GIF on its back colour, enlarged to the
// scale.
#pragma once

#include <FL/Fl_Widget.H>

#include <functional>
#include <utility>

#include "scene/scene.h"

namespace zelkoria::x11 {

class PictureBox : public Fl_Widget {
 public:
  // onFocus runs whenever the box takes the keyboard focus.
  PictureBox(const scene::SceneObject& object, int scale, std::function<void()> onFocus);
  int handle(int event) override;

 protected:
  void draw() override;

 private:
  scene::Rgb back_;
  int scale_;
  std::function<void()> onFocus_;
};

}  // namespace zelkoria::x11
