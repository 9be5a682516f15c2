// FLTK 1.3 sets up three things as it opens the display that a game with no text entry, no
// clipboard and a fixed-size window never uses, and it has no switch for any of them:
// - an input method, again at each pointer entry while none is open: the locale and Compose
//   tables behind it were most of the program's work before the trap;
// - XFixes selection notices, for clipboard watchers: two round trips;
// - RandR, loaded with dlopen (two more shared libraries and four round trips), for screen
//   change notices and a density the game reads from Xft.dpi instead.
// The link wraps XOpenIM, XFixesQueryExtension and dlopen for this program's own code and the
// static FLTK in it (platform/x11/CMakeLists.txt). Each refusal is one FLTK already handles, as
// on a display without that extension or library: keys are read with XLookupString, clipboard
// watchers (the game has none) get no notices, and screens are read with Xinerama or the core
// protocol.
// Xlib's and the shared libraries' own callers are not wrapped.
#include "platform/x11/toolkit_display.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xresource.h>

#include <cstring>

#include "platform/x11/properties.h"

extern "C" {

XIM __wrap_XOpenIM(Display*, XrmDatabase, char*, char*) { return nullptr; }

Bool __wrap_XFixesQueryExtension(Display*, int*, int*) { return False; }

void* __real_dlopen(const char* file, int mode);
void* __wrap_dlopen(const char* file, int mode) {
  if (file != nullptr && std::strncmp(file, "libXrandr.so", 12) == 0) return nullptr;
  return __real_dlopen(file, mode);
}

}  // extern "C"

namespace zelkoria::x11 {
namespace {

// The atoms FLTK interns one by one, a round trip each, as it opens the display, and the one
// XSetWMProperties interns as FLTK shows a window. Interned here in one go with the backend's
// own, they wait in Xlib's atom cache, which answers the later calls without the server.
const char* const kToolkitAtoms[] = {
    "WM_DELETE_WINDOW",
    "WM_PROTOCOLS",
    "_MOTIF_WM_HINTS",
    "TARGETS",
    "CLIPBOARD",
    "TIMESTAMP",
    "PRIMARY_TIMESTAMP",
    "CLIPBOARD_TIMESTAMP",
    "XdndAware",
    "XdndSelection",
    "XdndEnter",
    "XdndTypeList",
    "XdndPosition",
    "XdndLeave",
    "XdndDrop",
    "XdndStatus",
    "XdndActionCopy",
    "XdndFinished",
    "text/uri-list",
    "text/plain;charset=UTF-8",
    "text/plain;charset=utf-8",
    "text/plain",
    "TEXT",
    "COMPOUND_TEXT",
    "UTF8_STRING",
    "image/bmp",
    "image/png",
    "INCR",
    "_NET_WM_PID",
    "_NET_WM_NAME",
    "_NET_WM_ICON_NAME",
    "_NET_SUPPORTING_WM_CHECK",
    "_NET_WM_STATE",
    "_NET_WM_STATE_FULLSCREEN",
    "_NET_WM_FULLSCREEN_MONITORS",
    "_NET_WORKAREA",
    "_NET_WM_ICON",
    "_NET_ACTIVE_WINDOW",
    "WM_LOCALE_NAME",
};

void Quietly(const char*, ...) {}

}  // namespace

void OpenToolkitDisplay(Display* display) {
  InternAtoms(display, kToolkitAtoms);
  // FLTK warns once that no input method opened: expected here, and not worth a line.
  void (*const warning)(const char*, ...) = Fl::warning;
  Fl::warning = Quietly;
#if FL_API_VERSION >= 10400
  fl_x11_use_display(display);
  fl_open_display();
#else
  fl_open_display(display);
#endif
  Fl::warning = warning;
  KeepToolkitScale();
}

// FLTK 1.4 scales every window by the screen's density and lets Ctrl with +, - or 0 change it;
// the game sizes Form1 itself, in whole multiples, and a player's keys must not undo that.
void KeepToolkitScale() {
#if FL_API_VERSION >= 10400
  Fl::keyboard_screen_scaling(0);
  for (int screen = 0; screen < Fl::screen_count(); ++screen) Fl::screen_scale(screen, 1.0f);
#endif
}

}  // namespace zelkoria::x11
