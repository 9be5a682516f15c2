// Form1's painting and events. Everything about what a click or key means is asked of the core.
#include "platform/x11/window.h"

#include <FL/Fl.H>

#include "platform/platform.h"
#include "platform/x11/command_button.h"
#include "platform/x11/keyboard.h"
#include "platform/x11/picture_box.h"
#include "platform/x11/scene_paint.h"
#include "scene/geometry.h"
#include "scene/keyboard.h"
#include "scene/scale.h"
#if ZELKORIA_NATIVE_WAYLAND
#include "platform/wayland/seam.h"
#endif

namespace zelkoria::x11 {
namespace {

Form1Window* form1 = nullptr;  // lives until the process ends

#if ZELKORIA_NATIVE_WAYLAND
void Redraw(void* window) { static_cast<Fl_Widget*>(window)->redraw(); }
#endif

}  // namespace

// Start-up position 3 is the platform's default placement: no position given, the window
// manager places Form1.
static_assert(scene::kForm1.startUpPosition == 3);

Form1Window::Form1Window(int scale)
    : Fl_Double_Window(scene::ClientArea().width * scale, scene::ClientArea().height * scale),
      scale_(scale),
      focused_(scene::InitialFocus()) {
  label(scene::kForm1.caption.data());
  xclass("zelkoria");
  box(FL_NO_BOX);  // draw() paints every pixel
  for (const scene::SceneObject& object : scene::kScene) {
    const scene::ObjectName id = object.id;
    auto onFocus = [this, id] { focused_ = id; };
    if (object.kind == scene::ObjectKind::PictureBox) {
      picture_ = new PictureBox(object, scale, onFocus);
    }
    if (object.kind == scene::ObjectKind::CommandButton) {
      button_ = new CommandButton(object, scale, onFocus);
    }
  }
  end();
  resizable(nullptr);
  size_range(w(), h(), w(), h());
  callback([](Fl_Widget*, void*) { app::Form1_CloseRequested(); });
}

void Form1Window::draw() {
#if ZELKORIA_NATIVE_WAYLAND
  if (wayland::Active()) {
    wayland::FollowBufferScale();
    // Form1's first frame maps it, and only a mapped surface can hold the pointer. It is the
    // form's colours alone, as an X server shows a new window's background before its first
    // paint; the text, whose fonts take some tens of ms to open, comes in the next frame.
    if (!mapped_) {
      mapped_ = true;
      PaintFormSurface(scale_, SurfaceParts::ColoursOnly);
      Fl::add_timeout(0.0, Redraw, this);
      return;
    }
  }
#endif
  if (damage() & ~FL_DAMAGE_CHILD) {
    PaintFormSurface(scale_);
    draw_children();
    return;
  }
  for (int i = 0; i < children(); ++i) update_child(*child(i));
}

int Form1Window::handle(int event) {
  if (modal_ != nullptr && modal_->visible()) {
    switch (event) {
      case FL_KEYBOARD:
      case FL_SHORTCUT:
        return modal_->handle(event);
      case FL_PUSH:
      case FL_RELEASE:
      case FL_DRAG:
      case FL_MOVE:
        return Fl::event_inside(modal_) ? modal_->handle(event) : 1;
      default:
        break;
    }
  }
  switch (event) {
    case FL_FOCUS:
      // The window got the keyboard back: the focus returns to the object that last had it.
      if (Fl_Widget* widget = WidgetFor(focused_)) widget->take_focus();
      return 1;
    case FL_UNFOCUS:
      return 1;
    case FL_KEYBOARD:
    case FL_SHORTCUT:
      return HandleKey();
    case FL_PUSH:
      if (Fl_Double_Window::handle(event)) return 1;  // a child took it
      if (Fl::event_button() == FL_LEFT_MOUSE) {
        const Point at = LogicalEventPoint();
        app::Form1_LeftButtonDown(at.x, at.y);
      }
      return 1;  // also keeps FLTK from raising the window on an unclaimed press
    case FL_DRAG:
      return 1;  // only a press Form1 itself took drags here
    case FL_RELEASE:
      if (Fl::event_button() == FL_LEFT_MOUSE) {
        const Point at = LogicalEventPoint();
        app::Form1_LeftButtonUp(at.x, at.y);
        return 1;
      }
      return Fl_Double_Window::handle(event);
    default:
      return Fl_Double_Window::handle(event);
  }
}

// Every key reaching Form1 ends here, Escape included, so FLTK's own Tab navigation, button
// keys and close-on-Escape never run; a modal box open over Form1 gets its keys untouched.
int Form1Window::HandleKey() {
  if (Fl::modal() != nullptr && Fl::modal() != this) return 0;
  if (const auto key = SceneKey(Fl::event_key())) {
    const bool shift = Fl::event_state(FL_SHIFT) != 0;
    FocusObject(app::Form1_KeyDown(focused_, *key, shift));
  }
  return 1;
}

Form1Window::Point Form1Window::LogicalEventPoint() const {
  return {scene::ToLogical(Fl::event_x(), scale_), scene::ToLogical(Fl::event_y(), scale_)};
}

Fl_Widget* Form1Window::WidgetFor(scene::ObjectName object) const {
  if (object == scene::ObjectName::Picture1) return picture_;
  if (object == scene::ObjectName::Command1) return button_;
  return nullptr;
}

void Form1Window::FocusObject(scene::ObjectName object) {
  focused_ = object;
  if (Fl_Widget* widget = WidgetFor(object)) widget->take_focus();
}

Form1Window* TheForm1() { return form1; }

Window Form1TopLevel() {
  const Window root = DefaultRootWindow(fl_display);
  Window window = form1 != nullptr ? fl_xid(form1) : None;
  while (window != None) {
    Window rootOut = None, parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(fl_display, window, &rootOut, &parent, &children, &count) == 0) return None;
    if (children != nullptr) XFree(children);
    if (parent == root) return window;
    window = parent;
  }
  return None;
}

Form1Window& CreateForm1(int scale) {
  if (form1 == nullptr) {
    form1 = new Form1Window(scale);
    app::Form1_Initialize();
  }
  return *form1;
}

}  // namespace zelkoria::x11
