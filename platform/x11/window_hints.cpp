// FLTK creates and maps a window in one step and writes its own _MOTIF_WM_HINTS on the way.
// Holding the server across show() lets ours replace them before the window manager can read
// anything about the new window, so the frame is right from the first map.
#include "platform/x11/window_hints.h"

#include <FL/x.H>

#include <iterator>

namespace zelkoria::x11 {
namespace {

// The icon as _NET_WM_ICON wants it: width, height, then 0xAARRGGBB pixels, one a long.
const unsigned long kIcon[] = {
#include "assets/icon/icon_argb.inc"
};

// _MOTIF_WM_HINTS fields and bits, as Motif's MwmUtil.h defines them.
constexpr long kHintsFunctions = 1L << 0;
constexpr long kHintsDecorations = 1L << 1;
constexpr long kFunctionMove = 1L << 2;
constexpr long kDecorBorder = 1L << 1;
constexpr long kDecorTitle = 1L << 3;

}  // namespace

void ShowWithGameHints(Fl_Window& window, bool withIcon) {
  fl_open_display();
  Display* display = fl_display;
  char motifName[] = "_MOTIF_WM_HINTS";
  char iconName[] = "_NET_WM_ICON";
  char* names[] = {motifName, iconName};
  Atom atoms[2] = {};
  XInternAtoms(display, names, 2, False, atoms);  // before the grab: keeps it short

  XGrabServer(display);
  window.show();
  const Window xid = fl_xid(&window);
  const long motif[5] = {kHintsFunctions | kHintsDecorations, kFunctionMove,
                         kDecorBorder | kDecorTitle, 0, 0};
  XChangeProperty(display, xid, atoms[0], atoms[0], 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(motif), 5);
  if (withIcon) {
    XChangeProperty(display, xid, atoms[1], XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(kIcon),
                    static_cast<int>(std::size(kIcon)));
  }
  XUngrabServer(display);
  XFlush(display);
}

}  // namespace zelkoria::x11
