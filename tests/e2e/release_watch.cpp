// The thread only reads events: every request goes out from the constructor, before it starts,
// so the connection is never used from two threads at once.
#include "release_watch.h"

#include <poll.h>

#include <stdexcept>

namespace e2e {
namespace {

// The InputOnly override-redirect child of the root that covers `client` exactly; None if none.
Window FindConfineWindow(Display* display, const desktop::Rect& client) {
  Window root = None, parent = None, found = None;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    return None;
  }
  for (unsigned int i = 0; i < count && found == None; ++i) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, children[i], &a)) continue;
    if (a.c_class == InputOnly && a.override_redirect &&
        desktop::Rect{a.x, a.y, a.width, a.height} == client) {
      found = children[i];
    }
  }
  if (children) XFree(children);
  return found;
}

}  // namespace

ReleaseWatch::ReleaseWatch(const std::string& displayName, const desktop::Rect& client) {
  display_ = XOpenDisplay(displayName.c_str());
  if (display_ == nullptr) throw std::runtime_error("cannot open display " + displayName);
  // Selected before the look, so a window destroyed after it is found is never missed.
  XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
  confine_ = FindConfineWindow(display_, client);
  XSync(display_, False);
  thread_ = std::thread([this] { Watch(); });
}

ReleaseWatch::~ReleaseWatch() {
  stop_ = true;
  thread_.join();
  XCloseDisplay(display_);
}

std::optional<ReleaseWatch::Clock::time_point> ReleaseWatch::Released() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return released_;
}

void ReleaseWatch::Watch() {
  pollfd p{ConnectionNumber(display_), POLLIN, 0};
  while (!stop_) {
    if (poll(&p, 1, 20) <= 0) continue;
    const Clock::time_point arrived = Clock::now();
    while (XEventsQueued(display_, QueuedAfterReading) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == DestroyNotify && event.xdestroywindow.window == confine_) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!released_) released_ = arrived;
      }
    }
  }
}

}  // namespace e2e
