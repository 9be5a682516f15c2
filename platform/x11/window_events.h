// The X events of Form1 that FLTK gives no usable hook for.
#pragma once

namespace zelkoria::x11 {

// From now on: Form1_Load once Form1 is first viewable, Form1_Moved when its client area has
// moved on screen since, and a close on the window manager's request even while a modal box is
// open.
void WatchForm1Events();

}  // namespace zelkoria::x11
