// Showing a top-level window with the game's window-manager hints already in place.
#pragma once

#include <FL/Fl_Window.H>

namespace zelkoria::x11 {

// Shows the window with a title bar and border only, movable but never closed, minimised,
// maximised or resized from the frame, and with the game's icon when withIcon is set.
void ShowWithGameHints(Fl_Window& window, bool withIcon);

}  // namespace zelkoria::x11
