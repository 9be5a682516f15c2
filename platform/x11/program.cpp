// The program around Form1: the X connection, the event loop, the end, and the toolkit facts
// the core asks of the platform.
#include <FL/Fl.H>
#include <FL/x.H>
#include <unistd.h>

#include <cstdio>

#include "platform/platform.h"
#include "platform/x11/confine_cursor.h"
#include "platform/x11/screen_scale.h"
#include "platform/x11/toolkit_display.h"
#include "platform/x11/window.h"
#include "platform/x11/window_events.h"
#include "platform/x11/window_hints.h"
#if ZELKORIA_NATIVE_WAYLAND
#include "platform/wayland/seam.h"
#endif

namespace zelkoria::platform {
namespace {

// A failed request (a window gone mid-race, say) is not worth dying for.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// The server went away: nothing is left to show or hold, so end at once, without blocking.
int OnDisplayLost(Display*) {
  static const char message[] = "zelkoria: lost the X display\n";
  ssize_t written = write(STDERR_FILENO, message, sizeof message - 1);
  (void)written;
  _exit(1);
}

}  // namespace

int RunStartupWindow() {
#if ZELKORIA_NATIVE_WAYLAND
  if (wayland::Chosen()) return wayland::RunStartupWindow();
#endif
  // Opened here rather than by FLTK, which would exit with a message of its own.
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    const char* name = XDisplayName(nullptr);
    if (name == nullptr || *name == '\0') {
      std::fputs("zelkoria: cannot open an X display: DISPLAY is not set\n", stderr);
    } else {
      std::fprintf(stderr, "zelkoria: cannot open the X display \"%s\"\n", name);
    }
    return 1;
  }
  x11::OpenToolkitDisplay(display);
  XSetErrorHandler(IgnoreXError);
  XSetIOErrorHandler(OnDisplayLost);

  x11::Form1Window& form1 = x11::CreateForm1(x11::ChooseScreenScale());
  // Everything the first look at the trap needs is set up before Form1 is shown: once the window
  // manager acts on it, the server serves it first and each question would wait behind it.
  x11::WatchForm1Events();
  x11::PrepareConfinement();
  x11::ShowWithGameHints(form1, /*withIcon=*/true, x11::WatchForm1Properties);
  Fl::run();
  return 0;
}

void EndProgram() {
#if ZELKORIA_NATIVE_WAYLAND
  if (wayland::Active()) wayland::FlushRequests();
#endif
  if (fl_display != nullptr) XSync(fl_display, False);  // the release reaches the server first
  _exit(0);
}

std::uint32_t SystemColorRgb(int index) { return scene::FallbackSystemColorRgb(index); }

WindowHandle Form1Handle() {
  const x11::Form1Window* form1 = x11::TheForm1();
  return form1 != nullptr ? static_cast<WindowHandle>(fl_xid(form1)) : 0;
}

}  // namespace zelkoria::platform
