// Showing a top-level window with the game's window-manager hints already in place, and the frame
// those hints get: asked of the window manager ahead of time, or read off a framed window.
#pragma once

#include <FL/Fl_Window.H>
#include <X11/Xlib.h>

#include <optional>

namespace zelkoria::x11 {

// Shows the window asking the window manager for a title bar and border only and for moving as
// the one frame function (no close, minimise, maximise or resize), with the game's 32 x 32 icon
// when withIcon is set. Some managers keep a close button anyway; a close request is then
// honoured. `whileHeld`, if given, runs on the new window before the window manager may act on
// it, while the server answers this program alone.
void ShowWithGameHints(Fl_Window& window, bool withIcon, void (*whileHeld)(Window) = nullptr);

// Adds the icon enlarged to the scale (above 1) beside the 32 x 32 one, so a window manager that
// picks the size nearest its own finds a sharp one; the first call only. Called once Form1 is
// trapped: enlarging is work the trap need not wait for, and managers follow the icon's changes.
void AddEnlargedIcon(Window window, int scale);

// What a window manager's frame adds on each side of a window.
struct FrameExtents {
  int left = 0, right = 0, top = 0, bottom = 0;
};

// The frame around a window, as the window manager reports it (_NET_FRAME_EXTENTS), if it does.
std::optional<FrameExtents> FrameExtentsOf(Window window);

// The frame a window with the game's hints gets, as the window manager answers
// _NET_REQUEST_FRAME_EXTENTS; none when no manager answers within a moment.
FrameExtents GameFrameExtents();

}  // namespace zelkoria::x11
