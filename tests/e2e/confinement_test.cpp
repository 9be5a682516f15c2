// The prisoner's cell: once Form1 has loaded, the pointer cannot leave its client area, by a
// warp or by moving the mouse, yet every pixel of it, corners included, stays reachable.

#include "harness.h"

namespace e2e {
namespace {

struct Escape {
  const char* how;
  Point target;  // root coordinates
  bool warp;     // XWarpPointer, else XTest motion
};

using Confinement = TrappedGame;

TEST_F(Confinement, PointerCannotLeaveTheClientArea) {
  const Rect client = game().Client();
  const Rect screen = game().Screen();
  const Escape escapes[] = {
      {"warp to the top-left corner of the screen", screen.TopLeft(), true},
      {"warp to the bottom-right corner of the screen", screen.BottomRight(), true},
      {"warp to the top-right corner of the screen", screen.TopRight(), true},
      {"warp to the bottom-left corner of the screen", screen.BottomLeft(), true},
      {"warp just past the client's bottom-right pixel", {client.x + 482, client.y + 417}, true},
      {"mouse to the top-left corner of the screen", screen.TopLeft(), false},
      {"mouse to the bottom-right corner of the screen", screen.BottomRight(), false},
      {"mouse just left of the client area", {client.x - 1, client.y + 200}, false},
  };
  for (const Escape& e : escapes) {
    const Point read = e.warp ? game().WarpAndRead(e.target) : game().MoveAndRead(e.target);
    EXPECT_TRUE(client.Contains(read))
        << e.how << " " << e.target << ": the pointer is at " << read << ", outside " << client;
  }
  EXPECT_TRUE(game().Running());
}

TEST_F(Confinement, EveryCornerPixelOfTheClientAreaIsReachable) {
  const Point corners[] = {{0, 0}, {481, 416}, {481, 0}, {0, 416}};
  for (const Point corner : corners) {
    const Point target = game().ToRoot(corner);
    EXPECT_EQ(game().WarpAndRead(target), target)
        << "client pixel " << corner << " cannot be reached; client area " << game().Client();
  }
}

}  // namespace
}  // namespace e2e
