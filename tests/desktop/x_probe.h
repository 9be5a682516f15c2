// Reading the private X server as a player would see it: windows, titles, hints, focus, pointer.
#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geometry.h"

namespace desktop {

inline constexpr std::string_view kTitle = "Zelkoria";
inline constexpr int kClientWidth = 482;
inline constexpr int kClientHeight = 417;

// One connection to the private display. X errors (windows vanishing mid-walk) are tolerated,
// and so is the server going away: the probe then reports Lost() and finds nothing.
class XProbe {
 public:
  explicit XProbe(const std::string& displayName);
  ~XProbe();
  XProbe(const XProbe&) = delete;
  XProbe& operator=(const XProbe&) = delete;

  Display* display() const { return display_; }
  // The connection broke (the server ended).
  bool Lost() const { return lost_; }
  Window root() const;
  // The whole screen, in root coordinates.
  Rect Screen() const;
  Atom AtomNamed(const char* name) const;

  // Every viewable window anywhere in the tree (frames' children included) titled `title` by
  // WM_NAME or _NET_WM_NAME.
  std::vector<Window> ViewableWindowsTitled(std::string_view title) const;
  // Form1: titled "Zelkoria" and exactly 482 x 417 times the scale it is drawn at.
  std::optional<Window> FindForm1(int scale = 1) const;
  // The message boxes: every other viewable window titled "Zelkoria".
  std::vector<Window> FindBoxes(Window form1) const;
  // The newest window the window manager lists (_NET_CLIENT_LIST, one round trip: cheap enough
  // to poll while a measured program starts) that is viewable, titled `title`, of the given
  // size (0: any) and not `exclude`. Without a window manager, a walk of the tree.
  std::optional<Window> FindClient(std::string_view title, int width = 0, int height = 0,
                                   Window exclude = None) const;

  // Mapped, and every ancestor too.
  bool Viewable(Window window) const;
  // The window's inside (no border) in root coordinates.
  std::optional<Rect> RootRect(Window window) const;
  // What the player sees of it: its outermost ancestor below the root (the WM frame, or the
  // window itself when not reparented), border included, in root coordinates.
  std::optional<Rect> OuterRect(Window window) const;

  std::optional<std::string> Utf8Property(Window window, const char* name) const;
  std::optional<std::string> WmName(Window window) const;
  // A property of 32-bit items (CARDINAL, ATOM, WINDOW or the property's own type).
  std::optional<std::vector<unsigned long>> LongsProperty(Window window, const char* name) const;
  // The active window per openbox (_NET_ACTIVE_WINDOW), or None.
  Window ActiveWindow() const;
  // True when `window` or the frame around it is active or has the keyboard focus.
  bool HasFocus(Window window) const;

  Point Pointer() const;

  // Every viewable named window with its geometry; printed when a test fails.
  std::string DescribeWindows() const;

 private:
  Window TopLevelAncestor(Window window) const;
  bool Titled(Window window, std::string_view title) const;
  bool SizedAs(Window window, int width, int height) const;
  Display* display_ = nullptr;
  bool lost_ = false;
};

}  // namespace desktop
