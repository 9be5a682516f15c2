// Points and rectangles in root (screen) coordinates, printable for diagnostics.
#pragma once

#include <ostream>

namespace desktop {

struct Point {
  int x = 0, y = 0;
  friend bool operator==(Point, Point) = default;
  friend std::ostream& operator<<(std::ostream& out, Point p) {
    return out << "(" << p.x << "," << p.y << ")";
  }
};

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  // The edges are inclusive: x 10 and width 5 give Right 14. A zero width gives x - 1, so
  // Contains(Point) is then false for every point.
  int Right() const { return x + width - 1; }  // last column inside
  int Bottom() const { return y + height - 1; }
  Point TopLeft() const { return {x, y}; }
  Point TopRight() const { return {Right(), y}; }
  Point BottomLeft() const { return {x, Bottom()}; }
  Point BottomRight() const { return {Right(), Bottom()}; }
  bool Contains(Point p) const { return p.x >= x && p.y >= y && p.x <= Right() && p.y <= Bottom(); }
  // For these axis-aligned rectangles, checking the top-left and bottom-right corners covers every
  // point of r.
  bool Contains(const Rect& r) const {
    return Contains(Point{r.x, r.y}) && Contains(Point{r.Right(), r.Bottom()});
  }
  friend bool operator==(const Rect&, const Rect&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Rect& r) {
    // This uses X's geometry form, WIDTHxHEIGHT+X+Y, for example 640x480+10+20.
    return out << r.width << "x" << r.height << "+" << r.x << "+" << r.y;
  }
};

}  // namespace desktop
