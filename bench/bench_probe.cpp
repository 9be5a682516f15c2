// What the benchmark driver sees and does on the X display.
#include "bench/bench_probe.h"

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <sys/shm.h>

#include <cstring>
#include <string>

namespace bench {
namespace {

// Windows come and go while the driver walks the tree; their errors are expected.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

struct Rgb {
  int r, g, b;
};

Rgb PixelAt(XImage* image, int x, int y) {
  unsigned long pixel = XGetPixel(image, x, y);
  auto channel = [pixel](unsigned long mask) {
    if (mask == 0) return 0;
    int shift = __builtin_ctzl(mask);
    unsigned long value = (pixel & mask) >> shift;
    unsigned long max = mask >> shift;
    return static_cast<int>(value * 255 / max);
  };
  return {channel(image->red_mask), channel(image->green_mask), channel(image->blue_mask)};
}

bool IsCyan(Rgb c) { return c.g > 128 && c.b > 128 && c.r < 100; }
bool IsWhite(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }
bool IsBlueish(Rgb c) { return c.b > 100 && c.b > c.r + 40 && c.b > c.g + 40; }
bool IsLit(Rgb c) { return c.r + c.g + c.b > 48; }

// Any pixel of the box [x0, x1) x [y0, y1) passing test.
template <typename Test>
bool AnyIn(XImage* image, int x0, int y0, int x1, int y1, Test test) {
  for (int y = y0; y < y1 && y < image->height; ++y) {
    for (int x = x0; x < x1 && x < image->width; ++x) {
      if (test(PixelAt(image, x, y))) return true;
    }
  }
  return false;
}

bool ShowsFinishedScene(XImage* image, SceneKind kind) {
  if (image->width < 482 || image->height < 417) return false;
  // The game at a scale draws the same scene that many times larger.
  const int s = kind == SceneKind::Game ? image->width / 482 : 1;
  // Label2's first line for the game; the reference's text stands in the same place.
  bool labelText = AnyIn(image, 360 * s, 8 * s, 480 * s, 20 * s, IsCyan);
  if (kind == SceneKind::Reference) return labelText;
  return labelText && IsWhite(PixelAt(image, 24 * s, 100 * s)) &&
         IsBlueish(PixelAt(image, 352 * s, 300 * s)) &&
         AnyIn(image, 8 * s, 176 * s, 163 * s, 413 * s, IsLit) &&
         IsLit(PixelAt(image, 420 * s, 352 * s));
}

}  // namespace

bool Probe::Open() {
  display_ = XOpenDisplay(nullptr);
  if (display_ == nullptr) return false;
  XSetErrorHandler(IgnoreErrors);
  root_ = DefaultRootWindow(display_);
  screenWidth_ = DisplayWidth(display_, DefaultScreen(display_));
  screenHeight_ = DisplayHeight(display_, DefaultScreen(display_));
  clientList_ = XInternAtom(display_, "_NET_CLIENT_LIST", False);
  int event, error, major, minor;
  return XTestQueryExtension(display_, &event, &error, &major, &minor);
}

Probe::~Probe() {
  if (display_ == nullptr) return;
  DropSharedImage();
  XCloseDisplay(display_);
}

void Probe::DropSharedImage() {
  if (shared_ == nullptr) return;
  XShmDetach(display_, &segment_);
  XDestroyImage(shared_);
  shmdt(segment_.shmaddr);
  shared_ = nullptr;
}

bool Probe::WarpToCornerIsClamped() {
  int cornerX = screenWidth_ - 1, cornerY = screenHeight_ - 1;
  XWarpPointer(display_, None, root_, 0, 0, 0, 0, cornerX, cornerY);
  Window rootReturn, child;
  int rootX = 0, rootY = 0, winX, winY;
  unsigned mask;
  XQueryPointer(display_, root_, &rootReturn, &child, &rootX, &rootY, &winX, &winY, &mask);
  return rootX != cornerX || rootY != cornerY;
}

// The window manager's client list answers in one round trip; walking the whole tree would
// load the server that the measured program is waiting on.
Window Probe::FindWindow(const char* name, int width, int height, Window exclude) {
  Atom type;
  int format;
  unsigned long count = 0, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, root_, clientList_, 0, 1024, False, XA_WINDOW, &type, &format,
                         &count, &after, &data) != Success ||
      data == nullptr) {
    return Search(root_, name, width, height, exclude);
  }
  Window found = 0;
  const Window* clients = reinterpret_cast<const Window*>(data);  // format 32 is held in longs
  for (unsigned long i = count; found == 0 && i-- > 0;) {         // newest first
    if (clients[i] != exclude && Matches(clients[i], name, width, height)) found = clients[i];
  }
  XFree(data);
  return found;
}

bool Probe::Matches(Window window, const char* name, int width, int height) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display_, window, &attributes) || attributes.map_state != IsViewable ||
      (width != 0 && (attributes.width != width || attributes.height != height))) {
    return false;
  }
  char* title = nullptr;
  if (!XFetchName(display_, window, &title) || title == nullptr) return false;
  bool match = std::strcmp(title, name) == 0;
  XFree(title);
  return match;
}

// Without a window manager's list: a walk of the tree, topmost first.
Window Probe::Search(Window parent, const char* name, int width, int height, Window exclude) {
  Window rootReturn, parentReturn, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display_, parent, &rootReturn, &parentReturn, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = count; found == 0 && i-- > 0;) {
    if (children[i] != exclude && Matches(children[i], name, width, height)) {
      found = children[i];
    } else {
      found = Search(children[i], name, width, height, exclude);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

// MIT-SHM spares the server the copy of the whole image down the socket on every poll.
XImage* Probe::Capture(Window window, int width, int height) {
  if (shared_ != nullptr && (shared_->width != width || shared_->height != height)) {
    DropSharedImage();
  }
  if (shared_ == nullptr && XShmQueryExtension(display_)) {
    Screen* screen = DefaultScreenOfDisplay(display_);
    shared_ = XShmCreateImage(display_, DefaultVisualOfScreen(screen), DefaultDepthOfScreen(screen),
                              ZPixmap, nullptr, &segment_, width, height);
    if (shared_ != nullptr) {
      segment_.shmid =
          shmget(IPC_PRIVATE, shared_->bytes_per_line * shared_->height, IPC_CREAT | 0600);
      segment_.shmaddr = shared_->data = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
      segment_.readOnly = False;
      XShmAttach(display_, &segment_);
      XSync(display_, False);
      shmctl(segment_.shmid, IPC_RMID, nullptr);  // freed once both sides detach
    }
  }
  if (shared_ != nullptr && shared_->width == width && shared_->height == height) {
    return XShmGetImage(display_, window, shared_, 0, 0, AllPlanes) ? shared_ : nullptr;
  }
  return XGetImage(display_, window, 0, 0, width, height, AllPlanes, ZPixmap);
}

bool Probe::Snapshot(Window window, SceneKind kind, bool* changed, bool* finished) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display_, window, &attributes) || attributes.map_state != IsViewable) {
    return false;
  }
  XImage* image = Capture(window, attributes.width, attributes.height);
  if (image == nullptr) return false;
  // Comparing with the last frame is cheap; the scene checks run only on a new frame.
  const std::size_t size = static_cast<std::size_t>(image->bytes_per_line) * image->height;
  *changed = lastFrame_.size() != size || std::memcmp(lastFrame_.data(), image->data, size) != 0;
  if (*changed) {
    lastFrame_.assign(image->data, image->data + size);
    lastFinished_ = ShowsFinishedScene(image, kind);
  }
  *finished = lastFinished_;
  if (image != shared_) XDestroyImage(image);
  return true;
}

void Probe::Click(Window window, int x, int y) {
  int rootX, rootY;
  Window child;
  XTranslateCoordinates(display_, window, root_, x, y, &rootX, &rootY, &child);
  XTestFakeMotionEvent(display_, DefaultScreen(display_), rootX, rootY, CurrentTime);
  XTestFakeButtonEvent(display_, 1, True, CurrentTime);
  XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  XSync(display_, False);
}

void Probe::SetXftDpi(int dpi) {
  if (dpi > 0) {
    const std::string resources = "Xft.dpi:\t" + std::to_string(dpi) + "\n";
    XChangeProperty(display_, root_, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources.data()),
                    static_cast<int>(resources.size()));
  } else {
    XDeleteProperty(display_, root_, XA_RESOURCE_MANAGER);
  }
  XSync(display_, False);
}

void Probe::PressReturn() {
  KeyCode key = XKeysymToKeycode(display_, XK_Return);
  XTestFakeKeyEvent(display_, key, True, CurrentTime);
  XTestFakeKeyEvent(display_, key, False, CurrentTime);
  XSync(display_, False);
}

}  // namespace bench
