// The fixture of the tests that play the game as a native Wayland client: a desk of the test's
// own, the game started under the resting pointer and confined by the compositor, and what a
// player does and sees then, read from the game's own protocol trace and from the observer.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "desk.h"
#include "geometry.h"

namespace wayland_e2e {

// Inside Form1 wherever a compositor places it on a 1024 x 768 screen.
inline constexpr desktop::Point kRestingPointer{300, 300};
// Form1's client area, in logical pixels, at every scale.
inline constexpr int kClientWidth = 482, kClientHeight = 417;

std::string Show(const std::optional<SurfacePoint>& at);
// Within one logical pixel of (x, y): a compositor may stop a confined pointer anywhere in the
// last pixel.
bool Near(const std::optional<SurfacePoint>& at, double x, double y);
// The end of a long log, for a failure's message.
std::string Tail(const std::string& log);

class NativeDesk : public ::testing::Test {
 protected:
  // Skips where the game has no Wayland backend.
  void Open(CompositorKind kind, ScreenSetup screen);
  void TearDown() override;

  // The game started under the resting pointer, confined by the compositor.
  void StartTrapped();
  // Pushed into a corner, then along the whole edge and back: where the game saw it stop. The
  // game reads its events when it is free to (just after the confinement it is still drawing its
  // text), so its trace is waited on until it shows the pointer in that corner, or for 5 s.
  std::optional<SurfacePoint> PushInto(int dx, int dy);
  void ExpectHeldAtEveryEdge();
  // Waits until the compositor confines the game's pointer again, the player's hand trembling
  // meanwhile (a compositor may wait for motion over the surface); false if it does not.
  bool WaitUntilConfinedAgain();
  // The game was held at the client area's top-left corner: a click on the button ends it, and
  // the pointer is free.
  void ClickButtonAndExpectTheEnd();
  // After a way out: the pointer goes anywhere, the bottom-left corner of the screen included
  // (where no desktop here keeps a bar).
  void ExpectPointerFree(const char* after);

  std::string dir_;
  std::unique_ptr<Desk> desk_;
};

}  // namespace wayland_e2e
