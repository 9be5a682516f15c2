// Xwayland hands a confine_to grab on to the compositor, which confines its own pointer to Form1's
// surface (zwp_pointer_constraints_v1). Mutter places that confinement once, when it starts to
// hold, through the window's on-screen transformation, and moves it again only when the window
// moves: a window that appears under a resting pointer is still in its opening animation (scaled
// about its centre), so the confinement lands shifted towards the centre, and the left and top
// of the client area are out of reach. A second take after the animation places it exactly: an
// ungrab and a grab make Xwayland ask for a new confinement (a grab on top of ours does not).
// The animation starts when the compositor shows Form1, which may come well after X maps it, and
// the pointer is given to Form1 then (or when it first enters): the takes follow each entry of
// the pointer into Form1, and the first grab. The first comes at once: Xwayland confines to the
// surface under the pointer, and there was none of ours at the grab if the pointer was elsewhere
// (kwin gives a window that appears under a resting pointer that pointer only when it moves).
// The animation is meant to last a quarter of a second, yet a busy compositor ends it later (a
// second and more seen headless), so the others come at growing intervals, the last 8 s after
// the entry; then nothing runs.
//
// Mutter starts to hold a confinement only while its pointer is over the client area, and looks
// only when the confinement is asked for or its pointer comes onto the surface, whose frame and
// title bar are Form1's too. X keeps its own pointer inside the client area all the while: with
// the compositor's pointer over the frame, X's stays on the client area's edge, and the entry
// tells X nothing new. A position X reports off the edge after one on it is the first sign that
// the compositor's pointer is over the client area: the first two such reports take the
// confinement again, the second in case Xwayland asked again by itself in between.
// Xwayland itself, at each entry, trades the confinement for a pointer lock for a few
// milliseconds, until it has shown a cursor (a confine_to grab under no cursor is, to it, a game
// that hides the cursor to pan); a take in that moment is traded too, so the timed takes after an
// entry start a moment later, and the reports of motion come after it.
#include "platform/x11/xwayland.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/extensions/Xrandr.h>

#include <cstring>

#include "platform/platform.h"
#include "platform/x11/confine_cursor.h"
#include "platform/x11/window.h"

namespace zelkoria::x11 {
namespace {

// Seconds after the entry or the first grab. The pointer is held meanwhile, only not exactly.
constexpr double kTakeAgainAt[] = {0, 0.25, 0.5, 1, 2, 4, 8};
constexpr int kTakes = sizeof kTakeAgainAt / sizeof kTakeAgainAt[0];
int g_nextTake = 0;
// Reports off the client area's edge still to take the confinement again.
constexpr int kTakesInside = 2;
int g_takesInside = 0;

// Xwayland 23.1 and later answer for an extension of their own, XWAYLAND, which no other X server
// has. Earlier ones have none; theirs is told by its RandR outputs' names, XWAYLAND<n> (later
// versions name their outputs after the compositor's: Meta-0 under mutter, Virtual-0 under kwin).
bool AskXwayland() {
  int opcode = 0, eventBase = 0, errorBase = 0;
  if (XQueryExtension(fl_display, "XWAYLAND", &opcode, &eventBase, &errorBase)) return true;
  if (!XRRQueryExtension(fl_display, &eventBase, &errorBase)) return false;
  XRRScreenResources* resources =
      XRRGetScreenResourcesCurrent(fl_display, DefaultRootWindow(fl_display));
  if (resources == nullptr) return false;
  bool found = false;
  for (int i = 0; i < resources->noutput && !found; ++i) {
    XRROutputInfo* output = XRRGetOutputInfo(fl_display, resources, resources->outputs[i]);
    if (output == nullptr) continue;
    found = std::strncmp(output->name, "XWAYLAND", 8) == 0;
    XRRFreeOutputInfo(output);
  }
  XRRFreeScreenResources(resources);
  return found;
}

// The top-level window under the pointer is Form1's (its frame's): not a message box over it.
bool PointerOverForm1() {
  const Window root = DefaultRootWindow(fl_display);
  const Window top = Form1TopLevel();
  if (top == None) return false;
  Window rootOut = None, child = None;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned int mask = 0;
  return XQueryPointer(fl_display, root, &rootOut, &child, &rootX, &rootY, &x, &y, &mask) &&
         child == top;
}

// Only a confinement still held is taken again (a released or lost one is the keeper's), and
// only over Form1: Xwayland confines to the surface under the pointer.
void ConfineAgain(void*) {
  const int take = g_nextTake++;
  if (g_nextTake < kTakes) {
    Fl::add_timeout(kTakeAgainAt[g_nextTake] - kTakeAgainAt[take], ConfineAgain);
  }
  platform::RECT rect{};
  if (!ConfinementRect(&rect) || !ConfinementHeld() || !PointerOverForm1()) return;
  XUngrabPointer(fl_display, CurrentTime);
  platform::ClipCursor(&rect);
  if (!ConfinementHeld()) app::Form1_CheckTrap();
}

// The timed takes from the take `first` on.
void ConfineAgainLater(int first) {
  Fl::remove_timeout(ConfineAgain);
  g_nextTake = first;
  g_takesInside = kTakesInside;
  Fl::add_timeout(kTakeAgainAt[first], ConfineAgain);
}

// On the confine rectangle's edge, where X stops its pointer when the compositor's is beyond it.
bool OnEdge(const platform::RECT& rect, int x, int y) {
  return x <= rect.left || x >= rect.right - 1 || y <= rect.top || y >= rect.bottom - 1;
}

// The pointer was reported at (x, y) on the root. On the edge it may be the compositor's pointer
// over the frame; the first reports off the edge after it say that pointer is over the client
// area now, and take the confinement again.
void OnPointerInForm1(int x, int y) {
  platform::RECT rect{};
  if (!ConfinementRect(&rect)) return;
  if (OnEdge(rect, x, y)) {
    g_takesInside = kTakesInside;
    return;
  }
  if (g_takesInside == 0) return;
  --g_takesInside;
  if (!ConfinementHeld()) return;
  XUngrabPointer(fl_display, CurrentTime);
  platform::ClipCursor(&rect);
  if (!ConfinementHeld()) app::Form1_CheckTrap();
}

// Form1 or a window inside it: not a message box.
bool InForm1(Window window) {
  const Fl_Window* found = fl_find(window);
  return found != nullptr && found->top_window() == TheForm1();
}

// The compositor gave the pointer to Form1 (not an entry our own grab or ungrab made), or it
// moved over Form1. Not a message box: Xwayland would confine to the surface under the pointer,
// the box's.
int OnXEvent(void* raw, void*) {
  const XEvent& event = *static_cast<const XEvent*>(raw);
  const Form1Window* form1 = TheForm1();
  platform::RECT rect{};
  if (form1 == nullptr || !ConfinementRect(&rect)) return 0;
  if (event.type == EnterNotify && event.xcrossing.mode == NotifyNormal &&
      event.xcrossing.window == fl_xid(form1)) {
    ConfineAgainLater(1);
  } else if (event.type == MotionNotify && InForm1(event.xmotion.window)) {
    OnPointerInForm1(event.xmotion.x_root, event.xmotion.y_root);
  }
  return 0;
}

}  // namespace

bool OnXwayland() {
  static const bool onXwayland = fl_display != nullptr && AskXwayland();
  return onXwayland;
}

void ConfineAgainOnceSettled() {
  if (!OnXwayland()) return;
  static const bool watching = (Fl::add_system_handler(OnXEvent, nullptr), true);
  (void)watching;
  ConfineAgainLater(0);
}

}  // namespace zelkoria::x11
