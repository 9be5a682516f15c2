// What the benchmark driver watches and does on its private display: the pointer trap, the
// program's windows, whether the scene is painted, and the clicks and keys it times. Finding,
// input and pixel reading are the desktop library's (tests/desktop).
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "frame_grabber.h"
#include "geometry.h"
#include "x_probe.h"

namespace bench {

// What the finished scene must show before it counts as painted.
enum class SceneKind {
  Game,       // bars, blue line, cyan label text, dragon, button
  Reference,  // the reference's one line of cyan text
};

class Probe {
 public:
  // Throws std::runtime_error when the display cannot be opened.
  explicit Probe(const std::string& displayName);

  const std::string& displayName() const { return displayName_; }
  // True when the server offers XTest, which Click and PressReturn need.
  bool CanType() const;
  // Moves the pointer to the screen's far corner; true when it did not get there, that is when
  // a confining grab holds it.
  bool WarpToCornerIsClamped();
  // A viewable window titled "Zelkoria", of the given size (0 for any), other than exclude; or 0.
  Window FindWindow(int width, int height, Window exclude = 0);
  // Grabs the window's content: whether it differs from the last grab (always so for the first
  // after ForgetFrame) and whether it shows the finished scene. False when the window cannot
  // be read (not viewable yet, gone).
  bool Snapshot(Window window, SceneKind kind, bool* changed, bool* finished);
  void ForgetFrame() { lastFrame_.clear(); }
  // XTest input sent at once, at a point in the window's own coordinates.
  void Click(Window window, desktop::Point at);
  void PressReturn();

 private:
  std::string displayName_;
  desktop::XProbe x_;
  desktop::FrameGrabber frames_;
  std::vector<char> lastFrame_;
  bool lastFinished_ = false;
};

}  // namespace bench
