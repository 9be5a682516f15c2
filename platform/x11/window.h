// Form1: the fixed-size window that holds the scene, its two native children and its events.
#pragma once

#include <FL/Fl_Double_Window.H>

#include <optional>

#include "scene/scene.h"

namespace zelkoria::x11 {

class CommandButton;
class PictureBox;

class Form1Window : public Fl_Double_Window {
 public:
  Form1Window();
  int handle(int event) override;

 protected:
  void draw() override;

 private:
  struct Point {
    int x, y;
  };

  int HandleKey();
  Fl_Widget* WidgetFor(scene::ObjectName object) const;
  void FocusObject(scene::ObjectName object);

  PictureBox* picture_ = nullptr;
  CommandButton* button_ = nullptr;
  scene::ObjectName focused_;
  std::optional<Point> surfacePress_;  // a left press on Form1's own surface
};

// Created once, by the program; null before that.
Form1Window* TheForm1();
Form1Window& CreateForm1();

}  // namespace zelkoria::x11
