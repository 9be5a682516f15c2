// Command1: a default push button whose caption is the core's wrapped lines, centred, all of it
// at the scale.
#pragma once

#include <FL/Fl_Button.H>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "scene/scene.h"

namespace zelkoria::x11 {

class CommandButton : public Fl_Button {
 public:
  // onFocus runs whenever the button takes the keyboard focus.
  CommandButton(const scene::SceneObject& object, int scale, std::function<void()> onFocus);
  int handle(int event) override;

 protected:
  void draw() override;

 private:
  scene::ObjectName id_;
  std::vector<std::string> lines_;
  int fontPixels_;
  std::function<void()> onFocus_;
};

}  // namespace zelkoria::x11
