// A window manager may resize Form1 despite its fixed-size hints (fluxbox does, for a script, a
// pager, a maximise or fullscreen). Form1 asks for its size back once for each wrong size.
#include "platform/x11/fixed_size.h"

#include <FL/x.H>

#include "platform/x11/properties.h"
#include "scene/scale.h"

namespace zelkoria::x11 {
namespace {

// _NET_WM_STATE's actions.
constexpr long kStateRemove = 0;
constexpr long kSourceApplication = 1;

// The size last asked back from, so a manager that insists is not asked again and again.
int g_refusedWidth = 0, g_refusedHeight = 0;

void RemoveStates(Window window, Atom first, Atom second) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = AtomOf(AtomName::NetWmState);
  event.xclient.format = 32;
  event.xclient.data.l[0] = kStateRemove;
  event.xclient.data.l[1] = static_cast<long>(first);
  event.xclient.data.l[2] = static_cast<long>(second);
  event.xclient.data.l[3] = kSourceApplication;
  XSendEvent(fl_display, DefaultRootWindow(fl_display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

}  // namespace

void KeepFixedSize(Window window, int width, int height, int scale) {
  const scene::PixelRect fixed = scene::ToDevice(scene::ClientArea(), scale);
  if (width == fixed.width && height == fixed.height) {
    g_refusedWidth = g_refusedHeight = 0;
    return;
  }
  if (width == g_refusedWidth && height == g_refusedHeight) return;
  g_refusedWidth = width;
  g_refusedHeight = height;
  RemoveStates(window, AtomOf(AtomName::NetWmStateMaximizedVert),
               AtomOf(AtomName::NetWmStateMaximizedHorz));
  RemoveStates(window, AtomOf(AtomName::NetWmStateFullscreen), None);
  XResizeWindow(fl_display, window, static_cast<unsigned>(fixed.width),
                static_cast<unsigned>(fixed.height));
  XFlush(fl_display);
}

}  // namespace zelkoria::x11
