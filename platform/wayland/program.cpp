// The program as a Wayland client: the toolkit's choice of display, Form1 shown, and the loop.
#include <FL/Fl.H>
#include <FL/Fl_Image.H>
#include <FL/platform.H>
#include <dlfcn.h>
#include <libdecor.h>
#include <stdlib.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "platform/wayland/compositor.h"
#include "platform/wayland/seam.h"
#include "platform/x11/toolkit_display.h"
#include "platform/x11/window.h"

namespace zelkoria::wayland {
namespace {

// The toolkit's own rule: FLTK_BACKEND decides when set; otherwise a session with a runtime
// directory whose compositor takes a connection is a Wayland one.
bool ToolkitChoosesWayland() {
  const char* backend = getenv("FLTK_BACKEND");
  if (backend != nullptr && std::strcmp(backend, "x11") == 0) return false;
  if (backend != nullptr && std::strcmp(backend, "wayland") == 0) return true;
  if (getenv("XDG_RUNTIME_DIR") == nullptr) return false;
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return false;
  wl_display_disconnect(display);
  return true;
}

void LoadForm1(void*) { app::Form1_Load(); }

}  // namespace

// FLTK names a decorated window's application after the program's file, "zelkoria"; GNOME and
// Plasma find the game's desktop entry and icon by its app id. FLTK is linked in statically, so
// its call binds to this definition, which hands libdecor the app id instead.
extern "C" void libdecor_frame_set_app_id(libdecor_frame* frame, const char* /*fileName*/) {
  using SetAppId = void (*)(libdecor_frame*, const char*);
  static const auto next =
      reinterpret_cast<SetAppId>(dlsym(RTLD_NEXT, "libdecor_frame_set_app_id"));
  if (next != nullptr) next(frame, ZELKORIA_APP_ID);
}

bool Chosen() {
  static const bool chosen = [] {
    const bool wayland = ToolkitChoosesWayland();
    // The toolkit asks again as it opens the display: the same answer, without a second try.
    setenv("FLTK_BACKEND", wayland ? "wayland" : "x11", 1);
    return wayland;
  }();
  return chosen;
}

bool Active() { return Chosen() && fl_wl_display() != nullptr; }

int RunStartupWindow() {
  fl_open_display();
  x11::KeepToolkitScale();
  if (!ConnectCompositor()) {
    std::fputs("zelkoria: the compositor cannot confine the pointer; playing without the trap\n",
               stderr);
  }
  // Drawn at the scene's own size: the compositor's scale is the buffer's, which the toolkit
  // follows by itself.
  x11::Form1Window& form1 = x11::CreateForm1(1);
  // On a scaled screen the toolkit enlarges the dragon to the buffer: pixel by pixel, as the X
  // program draws it at a whole scale, not smoothed.
  Fl_Image::scaling_algorithm(FL_RGB_SCALING_NEAREST);
  form1.show();
  Fl::add_timeout(0.0, LoadForm1);
  Fl::run();
  return 0;
}

}  // namespace zelkoria::wayland
