// Window-tree walks and property reads for XProbe.
#include "x_probe.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <functional>
#include <sstream>
#include <stdexcept>

namespace desktop {
namespace {

// Windows come and go while the harness walks the tree; a stale id must not end the run.
int TolerateXErrors(Display*, XErrorEvent*) { return 0; }

// A test may end the server on purpose: Xlib then calls these instead of exiting, and every
// later request on the connection returns at once with nothing.
int QuietIOError(Display*) { return 0; }
// Registered per connection as the exit handler, it sets the probe's lost_ flag through the
// pointer it was given, so Lost() turns true once the connection breaks.
void KeepRunningAfterIOError(Display*, void* lost) { *static_cast<bool*>(lost) = true; }

// Gives a window's direct children in the order XQueryTree reports them, bottom of the stack
// first; a failed query (a window already gone) or a childless window gives an empty vector.
std::vector<Window> Children(Display* display, Window window) {
  Window root = None, parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  std::vector<Window> result;
  if (XQueryTree(display, window, &root, &parent, &children, &count) && children) {
    result.assign(children, children + count);
    XFree(children);
  }
  return result;
}

// Viewable means mapped with every ancestor mapped; a window whose attributes can no longer be
// read counts as not viewable.
bool ViewableWindow(Display* display, Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

}  // namespace

// The error and IO error handlers are process-wide and set before opening, so a failure during the
// open is already quiet; the exit handler belongs to one connection, so it can only be set once
// display_ exists.
XProbe::XProbe(const std::string& displayName) {
  XSetErrorHandler(TolerateXErrors);
  XSetIOErrorHandler(QuietIOError);
  display_ = XOpenDisplay(displayName.c_str());
  if (display_ == nullptr) throw std::runtime_error("cannot open display " + displayName);
  // lost_ is a member of this object and the connection is closed in the destructor, so the
  // pointer handed to Xlib stays valid for the connection's whole life.
  XSetIOErrorExitHandler(display_, KeepRunningAfterIOError, &lost_);
}

XProbe::~XProbe() {
  if (display_) XCloseDisplay(display_);
}

Window XProbe::root() const { return DefaultRootWindow(display_); }

Rect XProbe::Screen() const {
  const int screen = DefaultScreen(display_);
  return {0, 0, DisplayWidth(display_, screen), DisplayHeight(display_, screen)};
}

// With only_if_exists False the server creates the atom when it is new; each call is a round trip.
Atom XProbe::AtomNamed(const char* name) const { return XInternAtom(display_, name, False); }

// A frame that carries its client's title (mutter 48's, drawn by a client of its own) is not
// the client: of a titled window and titled windows inside it, the innermost count.
std::vector<Window> XProbe::ViewableWindowsTitled(std::string_view title) const {
  std::vector<Window> found;
  // The walk returns whether the subtree under `window` holds any titled viewable window. Example:
  // a titled frame F with a titled client C inside keeps only C, because walk(C's parent) reports
  // true for F; if C were untitled, F would be kept instead.
  std::function<bool(Window)> walk = [&](Window window) {
    bool any = false;
    for (Window child : Children(display_, window)) {
      if (!ViewableWindow(display_, child)) continue;
      // The slot taken before descending places a kept window at its position in the walk's
      // pre-order.
      const std::size_t at = found.size();
      const bool inside = walk(child);
      if (Titled(child, title)) {
        if (!inside) found.insert(found.begin() + static_cast<std::ptrdiff_t>(at), child);
        any = true;
      }
      any = any || inside;
    }
    return any;
  };
  walk(root());
  return found;
}

bool XProbe::Titled(Window window, std::string_view title) const {
  // An absent property is nullopt and never equals the title.
  return WmName(window) == title || Utf8Property(window, "_NET_WM_NAME") == title;
}

bool XProbe::SizedAs(Window window, int width, int height) const {
  XWindowAttributes a;
  return XGetWindowAttributes(display_, window, &a) && a.width == width && a.height == height;
}

// The first match in walk order wins; at scale 2 the window must be exactly 964 x 834.
std::optional<Window> XProbe::FindForm1(int scale) const {
  for (Window window : ViewableWindowsTitled(kTitle)) {
    if (SizedAs(window, kClientWidth * scale, kClientHeight * scale)) return window;
  }
  return std::nullopt;
}

// Any size qualifies, so everything titled and viewable besides form1 is a box.
std::vector<Window> XProbe::FindBoxes(Window form1) const {
  std::vector<Window> boxes;
  for (Window window : ViewableWindowsTitled(kTitle)) {
    if (window != form1) boxes.push_back(window);
  }
  return boxes;
}

std::optional<Window> XProbe::FindClient(std::string_view title, int width, int height,
                                         Window exclude) const {
  std::vector<Window> candidates;
  if (const auto clients = LongsProperty(root(), "_NET_CLIENT_LIST")) {
    // Reversed because _NET_CLIENT_LIST lists clients oldest first; without the property (no
    // window manager) the candidates come from the tree walk.
    candidates.assign(clients->rbegin(), clients->rend());  // newest first
  } else {
    candidates = ViewableWindowsTitled(title);
  }
  for (Window window : candidates) {
    // The list also holds windows that are unmapped, so each candidate is checked for viewability
    // here; a width of 0 skips the size test and the height with it.
    if (window != exclude && ViewableWindow(display_, window) &&
        (width == 0 || SizedAs(window, width, height)) && Titled(window, title)) {
      return window;
    }
  }
  return std::nullopt;
}

bool XProbe::Viewable(Window window) const { return ViewableWindow(display_, window); }

std::optional<Rect> XProbe::RootRect(Window window) const {
  XWindowAttributes a;
  if (!XGetWindowAttributes(display_, window, &a)) return std::nullopt;
  int x = 0, y = 0;
  Window child = None;
  // Translating the window's own origin gives the corner inside its border.
  if (!XTranslateCoordinates(display_, window, root(), 0, 0, &x, &y, &child)) return std::nullopt;
  return Rect{x, y, a.width, a.height};
}

Window XProbe::TopLevelAncestor(Window window) const {
  for (;;) {
    Window rootWindow = None, parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, window, &rootWindow, &parent, &children, &count)) return None;
    if (children) XFree(children);
    // The walk stops at the child of the root; the root itself has no parent and is returned as
    // is.
    if (parent == rootWindow || parent == None) return window;
    window = parent;
  }
}

std::optional<Rect> XProbe::OuterRect(Window window) const {
  const Window top = TopLevelAncestor(window);
  XWindowAttributes a;
  if (top == None || !XGetWindowAttributes(display_, top, &a)) return std::nullopt;
  // A top-level window's x and y are relative to the root and mark the outer corner of its border,
  // so a 100-pixel-wide window with a 1-pixel border is 102 wide.
  return Rect{a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width};
}

std::optional<std::string> XProbe::Utf8Property(Window window, const char* name) const {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // The length is counted in 32-bit units, so at most 4096 bytes are read; longer values come back
  // cut short.
  if (XGetWindowProperty(display_, window, AtomNamed(name), 0, 1024, False, AnyPropertyType, &type,
                         &format, &count, &after, &data) != Success) {
    return std::nullopt;
  }
  std::optional<std::string> text;
  if (data && type != None && format == 8) text.emplace(reinterpret_cast<char*>(data), count);
  if (data) XFree(data);
  return text;
}

std::optional<std::string> XProbe::WmName(Window window) const {
  XTextProperty property{};
  if (!XGetWMName(display_, window, &property) || property.value == nullptr) return std::nullopt;
  char** list = nullptr;
  int count = 0;
  std::optional<std::string> text;
  // A positive return still means a conversion, with that many characters that could not be
  // converted; only the first string is kept.
  if (Xutf8TextPropertyToTextList(display_, &property, &list, &count) >= Success && count > 0) {
    text = list[0];
  }
  if (list) XFreeStringList(list);
  XFree(property.value);
  return text;
}

std::optional<std::vector<unsigned long>> XProbe::LongsProperty(Window window,
                                                                const char* name) const {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // Up to 1 << 20 items, 1,048,576, are read.
  if (XGetWindowProperty(display_, window, AtomNamed(name), 0, 1 << 20, False, AnyPropertyType,
                         &type, &format, &count, &after, &data) != Success) {
    return std::nullopt;
  }
  std::optional<std::vector<unsigned long>> values;
  if (data && type != None && format == 32) {
    // Xlib hands 32-bit items back as longs.
    const auto* items = reinterpret_cast<const unsigned long*>(data);
    values.emplace(items, items + count);
  }
  if (data) XFree(data);
  return values;
}

Window XProbe::ActiveWindow() const {
  const auto active = LongsProperty(root(), "_NET_ACTIVE_WINDOW");
  return active && !active->empty() ? static_cast<Window>(active->front()) : None;
}

bool XProbe::HasFocus(Window window) const {
  // The window manager's view is checked first; otherwise the X focus may sit on the client, a
  // child of it or its frame, and comparing top-level ancestors treats all of these as the same
  // window.
  if (ActiveWindow() == window) return true;
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  if (focus == None || focus == PointerRoot) return false;
  return TopLevelAncestor(focus) == TopLevelAncestor(window);
}

Point XProbe::Pointer() const {
  Window rootReturn = None, child = None;
  int rootX = 0, rootY = 0, winX = 0, winY = 0;
  unsigned int mask = 0;
  // The result is not checked: anything the call leaves unfilled stays at its initial 0.
  XQueryPointer(display_, root(), &rootReturn, &child, &rootX, &rootY, &winX, &winY, &mask);
  return {rootX, rootY};
}

std::string XProbe::DescribeWindows() const {
  std::ostringstream out;
  out << "viewable named windows:";
  std::function<void(Window, int)> walk = [&](Window window, int depth) {
    // Unnamed windows are not printed but are still descended into, so named clients inside frames
    // appear, indented two spaces per level.
    for (Window child : Children(display_, window)) {
      if (!ViewableWindow(display_, child)) continue;
      const auto name = WmName(child);
      const auto rect = RootRect(child);
      if (name && rect) {
        out << "\n  " << std::string(depth * 2, ' ') << "0x" << std::hex << child << std::dec
            << " \"" << *name << "\" " << *rect;
      }
      walk(child, depth + 1);
    }
  };
  walk(root(), 0);
  // This count includes unmapped top-level windows.
  out << "\n  " << Children(display_, root()).size() << " top-level windows in all";
  // std::hex stays in effect past this line, so the focus id printed below is hex too.
  out << "\n  pointer at " << Pointer() << ", active window 0x" << std::hex << ActiveWindow();
  // Wine 10 confines the pointer only while the X focus is on one of the program's windows.
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  out << ", input focus ";
  // None and PointerRoot are printed by name, since neither is a real window id.
  if (focus == None || focus == PointerRoot) {
    out << (focus == None ? "None" : "PointerRoot");
  } else {
    out << "0x" << focus;
  }
  return out.str();
}

}  // namespace desktop
