// The one typeface of the game: a Japanese monospace font at the scene's 12-pixel size, times
// the scale.
#pragma once

#include <FL/Enumerations.H>

namespace zelkoria::x11 {

// Whether fontconfig offers any font at all. FLTK ends the program when it can open none, so
// without one no text is drawn: the window, the scene and the boxes still show and play.
bool HasAnyFont();
// Makes the scene font current for fl_draw and fl_width at `pixels` (12 times the scale). The
// font is looked up on first use.
void UseSceneFont(int pixels);
// The FLTK font number of the scene font (looked up on first use).
Fl_Font SceneFont();
// Where the baseline falls below the top of a text line as high as the font, at `pixels`.
int SceneBaseline(int pixels);

}  // namespace zelkoria::x11
