// Form1: the fixed-size window that holds the scene, its two native children and its events,
// everything drawn at one integer scale.
#pragma once

#include <FL/Fl_Double_Window.H>
#include <FL/x.H>

#include "scene/scene.h"

namespace zelkoria::x11 {

class CommandButton;
class PictureBox;

class Form1Window : public Fl_Double_Window {
 public:
  explicit Form1Window(int scale);
  int handle(int event) override;
  int scale() const { return scale_; }
  // While a panel is shown over the scene (a message box drawn in Form1), it alone gets the
  // player's clicks and keys; null ends that.
  void ShowModalPanel(Fl_Widget* panel) { modal_ = panel; }

 protected:
  void draw() override;

 private:
  struct Point {
    int x, y;
  };

  int HandleKey();
  // Where the event is, in the scene's logical pixels.
  Point LogicalEventPoint() const;
  Fl_Widget* WidgetFor(scene::ObjectName object) const;
  void FocusObject(scene::ObjectName object);

  int scale_;
  PictureBox* picture_ = nullptr;
  CommandButton* button_ = nullptr;
  scene::ObjectName focused_;
  Fl_Widget* modal_ = nullptr;
  bool mapped_ = false;
};

// Created once, by the program; null before that.
Form1Window* TheForm1();
Form1Window& CreateForm1(int scale);
// Form1's outermost window below the root: the window manager's frame, or Form1 itself when it
// is not reparented; None before Form1 exists or when the tree cannot be read.
Window Form1TopLevel();

}  // namespace zelkoria::x11
