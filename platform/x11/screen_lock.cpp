// A lock is seen in two ways: an override-redirect window mapped over the whole screen and
// stacked above Form1 (what every X screen locker shows before it grabs), and the server's screen
// saver turning on (what idle lockers are started by). Both are reported as events, so nothing
// runs while neither changes. Some desktops keep a screen-sized override-redirect window of their
// own at the bottom of the stack (mutter's guard window): below Form1, it locks nothing.
#include "platform/x11/screen_lock.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xlib-xcb.h>
#include <X11/extensions/scrnsaver.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "platform/x11/window.h"

namespace zelkoria::x11 {
namespace {

std::vector<Window> g_covers;  // mapped override-redirect windows over the whole screen
bool g_saverOn = false;
int g_saverEventBase = -1;                          // -1: the server has no screen saver extension
std::chrono::steady_clock::time_point g_lastEnd{};  // a cover went away or the saver went off

bool CoversScreen(int x, int y, int width, int height, int border) {
  const int screen = DefaultScreen(fl_display);
  return x <= 0 && y <= 0 && x + width + 2 * border >= DisplayWidth(fl_display, screen) &&
         y + height + 2 * border >= DisplayHeight(fl_display, screen);
}

bool CoversScreen(Window window) {
  Window root = None;
  int x = 0, y = 0;
  unsigned int width = 0, height = 0, border = 0, depth = 0;
  return XGetGeometry(fl_display, window, &root, &x, &y, &width, &height, &border, &depth) != 0 &&
         CoversScreen(x, y, static_cast<int>(width), static_cast<int>(height),
                      static_cast<int>(border));
}

bool Viewable(Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(fl_display, window, &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

// Adds or removes one window; true when the set changed.
bool SetCover(Window window, bool covers) {
  const auto found = std::find(g_covers.begin(), g_covers.end(), window);
  if (covers == (found != g_covers.end())) return false;
  if (covers) {
    g_covers.push_back(window);
  } else {
    g_covers.erase(found);
    g_lastEnd = std::chrono::steady_clock::now();
  }
  return true;
}

// A window over the whole screen locks it when it lies above Form1, or when Form1 is not there.
bool ACoverAboveForm1() {
  const Window root = DefaultRootWindow(fl_display);
  const Window form1 = Form1TopLevel();
  Window rootOut = None, parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(fl_display, root, &rootOut, &parent, &children, &count) == 0) return true;
  bool above = form1 == None;
  bool passedForm1 = false;
  for (unsigned int i = 0; i < count && !above; ++i) {  // bottom to top
    if (children[i] == form1) passedForm1 = true;
    const bool cover = std::find(g_covers.begin(), g_covers.end(), children[i]) != g_covers.end();
    above = cover && passedForm1;
  }
  if (children != nullptr) XFree(children);
  return above;
}

// Runs before the trap, over every top-level window of the desktop: each window's attributes and
// geometry are asked for at once, so the look costs one round trip however many there are (two
// a window through XGetWindowAttributes). A window gone in between answers with an error, and is
// skipped.
void FindCoversAlreadyThere(Window root) {
  Window rootReturn = None, parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(fl_display, root, &rootReturn, &parent, &children, &count) == 0) return;
  xcb_connection_t* connection = XGetXCBConnection(fl_display);
  std::vector<xcb_get_window_attributes_cookie_t> attributes(count);
  std::vector<xcb_get_geometry_cookie_t> geometries(count);
  for (unsigned int i = 0; i < count; ++i) {
    attributes[i] = xcb_get_window_attributes(connection, children[i]);
    geometries[i] = xcb_get_geometry(connection, children[i]);
  }
  for (unsigned int i = 0; i < count; ++i) {
    xcb_generic_error_t* error = nullptr;
    xcb_get_window_attributes_reply_t* a =
        xcb_get_window_attributes_reply(connection, attributes[i], &error);
    std::free(error);
    error = nullptr;
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(connection, geometries[i], &error);
    std::free(error);
    if (a != nullptr && g != nullptr && a->override_redirect &&
        a->map_state == XCB_MAP_STATE_VIEWABLE &&
        CoversScreen(g->x, g->y, g->width, g->height, g->border_width)) {
      SetCover(children[i], true);
    }
    std::free(a);
    std::free(g);
  }
  if (children != nullptr) XFree(children);
  // Events that came in while XCB waited for the replies sit in XCB's queue, which FLTK's loop
  // does not look at before it waits on the connection: Xlib takes them over now.
  XEventsQueued(fl_display, QueuedAfterReading);
}

}  // namespace

void WatchScreenLock() {
  const Window root = DefaultRootWindow(fl_display);
  int errorBase = 0;
  if (XScreenSaverQueryExtension(fl_display, &g_saverEventBase, &errorBase)) {
    XScreenSaverSelectInput(fl_display, root, ScreenSaverNotifyMask);
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    if (info != nullptr && XScreenSaverQueryInfo(fl_display, root, info) != 0) {
      g_saverOn = info->state == ScreenSaverOn;
    }
    if (info != nullptr) XFree(info);
  } else {
    g_saverEventBase = -1;
  }
  FindCoversAlreadyThere(root);
}

bool NoteScreenLockEvent(const XEvent& event) {
  const Window root = DefaultRootWindow(fl_display);
  if (g_saverEventBase >= 0 && event.type == g_saverEventBase + ScreenSaverNotify) {
    const auto& notify = reinterpret_cast<const XScreenSaverNotifyEvent&>(event);
    const bool on = notify.state == ScreenSaverOn;
    if (notify.state == ScreenSaverCycle || on == g_saverOn) return false;
    g_saverOn = on;
    if (!on) g_lastEnd = std::chrono::steady_clock::now();
    return true;
  }
  switch (event.type) {
    case MapNotify:
      return event.xmap.event == root && event.xmap.override_redirect &&
             SetCover(event.xmap.window, CoversScreen(event.xmap.window));
    case ConfigureNotify: {
      const XConfigureEvent& c = event.xconfigure;
      if (c.event != root || !c.override_redirect) return false;
      const bool covers = CoversScreen(c.x, c.y, c.width, c.height, c.border_width);
      const bool known = std::find(g_covers.begin(), g_covers.end(), c.window) != g_covers.end();
      // A cover restacked may now lie above Form1, or below it.
      return SetCover(c.window, covers && Viewable(c.window)) || (known && covers);
    }
    case UnmapNotify:
      return event.xunmap.event == root && SetCover(event.xunmap.window, false);
    case DestroyNotify:
      return event.xdestroywindow.event == root && SetCover(event.xdestroywindow.window, false);
    default:
      return false;
  }
}

bool ScreenLocked() { return g_saverOn || (!g_covers.empty() && ACoverAboveForm1()); }

bool ScreenLockJustEnded(std::chrono::milliseconds within) {
  return g_lastEnd != std::chrono::steady_clock::time_point{} &&
         std::chrono::steady_clock::now() - g_lastEnd < within;
}

}  // namespace zelkoria::x11
