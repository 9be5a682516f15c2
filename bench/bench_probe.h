// What the benchmark driver sees and does on the X display: the pointer trap, the windows of
// the program under test, their painted content, and synthetic input through XTest.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <vector>

namespace bench {

// What the finished scene must show before it counts as painted.
enum class SceneKind {
  Game,       // bars, blue line, cyan label text, dragon, button
  Reference,  // the reference's one line of cyan text
};

class Probe {
 public:
  bool Open();  // on $DISPLAY; needs XTest
  ~Probe();

  // Moves the pointer to the screen's far corner; true when it did not get there, that is when
  // a confining grab holds it.
  bool WarpToCornerIsClamped();
  // A viewable window titled name, of the given size (0 for any), other than exclude; or 0.
  Window FindWindow(const char* name, int width, int height, Window exclude = 0);
  // Grabs the window's content: whether it differs from the last grab (always so for the first
  // after ForgetFrame) and whether it shows the finished scene. False when the window cannot
  // be read (not viewable yet, gone).
  bool Snapshot(Window window, SceneKind kind, bool* changed, bool* finished);
  void ForgetFrame() { lastFrame_.clear(); }
  // XTest input, at a point in the window's own coordinates.
  void Click(Window window, int x, int y);
  void PressReturn();
  // The Xft.dpi resource programs started from now on find; 0 removes it.
  void SetXftDpi(int dpi);

 private:
  bool Matches(Window window, const char* name, int width, int height);
  Window Search(Window parent, const char* name, int width, int height, Window exclude);
  XImage* Capture(Window window, int width, int height);
  void DropSharedImage();
  Display* display_ = nullptr;
  Atom clientList_ = None;
  XImage* shared_ = nullptr;  // MIT-SHM image, made anew when the window's size changes
  XShmSegmentInfo segment_{};
  std::vector<char> lastFrame_;
  bool lastFinished_ = false;
  Window root_ = 0;
  int screenWidth_ = 0, screenHeight_ = 0;
};

}  // namespace bench
