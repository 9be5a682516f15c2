// FLTK creates and maps a window in one step and writes its own _MOTIF_WM_HINTS on the way.
// Holding the server across show() lets ours replace them before the window manager can read
// anything about the new window, so the frame is right from the first map.
#include "platform/x11/window_hints.h"

#include <FL/x.H>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/x11/properties.h"
#include "scene/pixel_art.h"
#include "scene/scene.h"

namespace zelkoria::x11 {
namespace {

// The icon as _NET_WM_ICON wants it: width, height, then 0xAARRGGBB pixels, one a long.
const unsigned long kIcon[] = {
#include "assets/icon/icon_argb.inc"
};

// _MOTIF_WM_HINTS fields and bits, as Motif's MwmUtil.h defines them.
constexpr long kHintsFunctions = 1L << 0;
constexpr long kHintsDecorations = 1L << 1;
constexpr long kFunctionResize = 1L << 1;
constexpr long kFunctionMove = 1L << 2;
constexpr long kFunctionMinimize = 1L << 3;
constexpr long kFunctionMaximize = 1L << 4;
constexpr long kFunctionClose = 1L << 5;
constexpr long kDecorBorder = 1L << 1;
constexpr long kDecorResizeH = 1L << 2;
constexpr long kDecorTitle = 1L << 3;
constexpr long kDecorMenu = 1L << 4;
constexpr long kDecorMinimize = 1L << 5;
constexpr long kDecorMaximize = 1L << 6;

// What Form1's attributes ask of the frame: a title and border, and only what they allow.
constexpr long kGameMotifHints[5] = {
    kHintsFunctions | kHintsDecorations,
    kFunctionMove | (scene::kForm1.resizable ? kFunctionResize : 0) |
        (scene::kForm1.minButton ? kFunctionMinimize : 0) |
        (scene::kForm1.maxButton ? kFunctionMaximize : 0) |
        (scene::kForm1.controlBox ? kFunctionClose : 0),
    kDecorBorder | kDecorTitle | (scene::kForm1.resizable ? kDecorResizeH : 0) |
        (scene::kForm1.controlBox ? kDecorMenu : 0) |
        (scene::kForm1.minButton ? kDecorMinimize : 0) |
        (scene::kForm1.maxButton ? kDecorMaximize : 0),
    0, 0};

// A window manager answers at once or not at all; this only bounds a silent one.
constexpr auto kFrameAnswerLimit = std::chrono::milliseconds(200);

void SetMotifHints(Window window) {
  const Atom motif = AtomOf(AtomName::MotifWmHints);
  XChangeProperty(fl_display, window, motif, motif, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(kGameMotifHints), 5);
}

// The 32 x 32 icon enlarged to the scale, as one more _NET_WM_ICON entry.
std::vector<unsigned long> EnlargedIconEntry(int scale) {
  const int size = static_cast<int>(kIcon[0]), large = size * scale;
  const auto* pixels = reinterpret_cast<const unsigned char*>(kIcon + 2);
  const std::vector<unsigned char> enlarged = scene::ResizeNearest(
      {pixels, sizeof kIcon - 2 * sizeof kIcon[0]}, size, size, sizeof kIcon[0], large, large);
  std::vector<unsigned long> entry(2 + enlarged.size() / sizeof(unsigned long));
  entry[0] = entry[1] = static_cast<unsigned long>(large);
  std::memcpy(&entry[2], enlarged.data(), enlarged.size());
  return entry;
}

bool Supports(AtomName feature) {
  const std::vector<unsigned long> supported =
      LongsProperty(DefaultRootWindow(fl_display), AtomName::NetSupported, XA_ATOM, 4096);
  return std::find(supported.begin(), supported.end(), AtomOf(feature)) != supported.end();
}

}  // namespace

void ShowWithGameHints(Fl_Window& window, bool withIcon, void (*whileHeld)(Window)) {
  fl_open_display();
  Display* display = fl_display;
  const Atom iconAtom = AtomOf(AtomName::NetWmIcon);  // before the grab: keeps it short

  XGrabServer(display);
  window.show();
  const Window xid = fl_xid(&window);
  SetMotifHints(xid);
  if (withIcon) {
    XChangeProperty(display, xid, iconAtom, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(kIcon),
                    static_cast<int>(std::size(kIcon)));
  }
  if (whileHeld != nullptr) whileHeld(xid);
  XUngrabServer(display);
  XFlush(display);
}

void AddEnlargedIcon(Window window, int scale) {
  static bool added = false;
  if (added || scale <= 1) return;
  added = true;
  const std::vector<unsigned long> entry = EnlargedIconEntry(scale);
  XChangeProperty(fl_display, window, AtomOf(AtomName::NetWmIcon), XA_CARDINAL, 32, PropModeAppend,
                  reinterpret_cast<const unsigned char*>(entry.data()),
                  static_cast<int>(entry.size()));
  XFlush(fl_display);
}

std::optional<FrameExtents> FrameExtentsOf(Window window) {
  const std::vector<unsigned long> sides =
      LongsProperty(window, AtomName::NetFrameExtents, XA_CARDINAL, 4);
  if (sides.size() != 4) return std::nullopt;
  return FrameExtents{static_cast<int>(sides[0]), static_cast<int>(sides[1]),
                      static_cast<int>(sides[2]), static_cast<int>(sides[3])};
}

FrameExtents GameFrameExtents() {
  fl_open_display();
  Display* display = fl_display;
  FrameExtents frame;
  if (!Supports(AtomName::NetRequestFrameExtents)) return frame;
  const Window root = DefaultRootWindow(display);

  // A stand-in that is never mapped, with the hints Form1 will carry.
  const Window standIn = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(display, standIn, PropertyChangeMask);
  SetMotifHints(standIn);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = standIn;
  event.xclient.message_type = AtomOf(AtomName::NetRequestFrameExtents);
  event.xclient.format = 32;
  XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display);

  const auto deadline = std::chrono::steady_clock::now() + kFrameAnswerLimit;
  for (;;) {
    XEvent answer;
    if (XCheckTypedWindowEvent(display, standIn, PropertyNotify, &answer)) {
      if (answer.xproperty.atom == AtomOf(AtomName::NetFrameExtents)) {
        if (const auto answered = FrameExtentsOf(standIn)) {
          frame = *answered;
          break;
        }
      }
      continue;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, static_cast<int>(left.count()));
    XEventsQueued(display, QueuedAfterReading);
  }
  XDestroyWindow(display, standIn);
  XFlush(display);
  return frame;
}

}  // namespace zelkoria::x11
