// Showing a top-level window with the game's window-manager hints already in place.
#pragma once

#include <FL/Fl_Window.H>

namespace zelkoria::x11 {

// Shows the window asking the window manager for a title bar and border only and for moving as
// the one frame function (no close, minimise, maximise or resize), with the game's icon when
// withIcon is set. Some managers keep a close button anyway; a close request is then honoured.
void ShowWithGameHints(Fl_Window& window, bool withIcon);

}  // namespace zelkoria::x11
