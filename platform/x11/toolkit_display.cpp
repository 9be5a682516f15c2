// FLTK 1.3 opens an input method as it opens the display, and again at each pointer entry while
// none is open: the locale and Compose tables behind it were most of the program's work before
// the trap, and FLTK has no switch for it. The link wraps XOpenIM for this program's own code and
// the static FLTK in it (platform/x11/CMakeLists.txt): the call fails, as on a display with no
// input method, which FLTK handles throughout by reading keys with XLookupString. Xlib's own
// callers are not wrapped.
#include "platform/x11/toolkit_display.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xresource.h>

#include <iterator>

extern "C" XIM __wrap_XOpenIM(Display*, XrmDatabase, char*, char*) { return nullptr; }

namespace zelkoria::x11 {
namespace {

// The atoms FLTK interns one by one, a round trip each, as it opens the display. Interned here
// in one go, they wait in Xlib's atom cache, which answers FLTK's calls without the server.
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
};

void Quietly(const char*, ...) {}

}  // namespace

void OpenToolkitDisplay(Display* display) {
  constexpr int kCount = static_cast<int>(std::size(kToolkitAtoms));
  char* names[kCount];
  for (int i = 0; i < kCount; ++i) names[i] = const_cast<char*>(kToolkitAtoms[i]);  // only read
  Atom atoms[kCount];
  XInternAtoms(display, names, kCount, False, atoms);
  // FLTK warns once that no input method opened: expected here, and not worth a line.
  void (*const warning)(const char*, ...) = Fl::warning;
  Fl::warning = Quietly;
  fl_open_display(display);
  Fl::warning = warning;
}

}  // namespace zelkoria::x11
