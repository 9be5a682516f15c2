// FLTK creates and maps a window in one step and writes its own _MOTIF_WM_HINTS on the way.
// Holding the server across show() lets ours replace them before the window manager can read
// anything about the new window, so the frame is right from the first map.
#include "platform/x11/window_hints.h"

#include <FL/x.H>

#include <iterator>

#include "scene/geometry.h"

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

// _NET_WM_STATE's actions.
constexpr long kStateRemove = 0;
constexpr long kSourceApplication = 1;

// The size last asked back from, so a manager that insists is not asked again and again.
int g_refusedWidth = 0, g_refusedHeight = 0;

void RemoveStates(Window window, Atom state, Atom first, Atom second) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = state;
  event.xclient.format = 32;
  event.xclient.data.l[0] = kStateRemove;
  event.xclient.data.l[1] = static_cast<long>(first);
  event.xclient.data.l[2] = static_cast<long>(second);
  event.xclient.data.l[3] = kSourceApplication;
  XSendEvent(fl_display, DefaultRootWindow(fl_display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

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

void KeepFixedSize(Window window, int width, int height) {
  const scene::PixelRect fixed = scene::ClientArea();
  if (width == fixed.width && height == fixed.height) {
    g_refusedWidth = g_refusedHeight = 0;
    return;
  }
  if (width == g_refusedWidth && height == g_refusedHeight) return;
  g_refusedWidth = width;
  g_refusedHeight = height;
  char stateName[] = "_NET_WM_STATE", verticalName[] = "_NET_WM_STATE_MAXIMIZED_VERT",
       horizontalName[] = "_NET_WM_STATE_MAXIMIZED_HORZ",
       fullscreenName[] = "_NET_WM_STATE_FULLSCREEN";
  char* names[] = {stateName, verticalName, horizontalName, fullscreenName};
  Atom atoms[4] = {};
  XInternAtoms(fl_display, names, 4, False, atoms);
  RemoveStates(window, atoms[0], atoms[1], atoms[2]);
  RemoveStates(window, atoms[0], atoms[3], None);
  XResizeWindow(fl_display, window, static_cast<unsigned>(fixed.width),
                static_cast<unsigned>(fixed.height));
  XFlush(fl_display);
}

}  // namespace zelkoria::x11
