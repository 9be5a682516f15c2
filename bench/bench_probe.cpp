// What the benchmark driver sees and does on the X display.
#include "bench/bench_probe.h"

#include <X11/keysym.h>

#include <cstring>

#include "image.h"
#include "spots.h"
#include "x_input.h"

namespace bench {
namespace {

using desktop::Rgb;

// Any pixel of the box [x0, x1) x [y0, y1) passing test.
template <typename Test>
bool AnyIn(XImage* image, int x0, int y0, int x1, int y1, Test test) {
  for (int y = y0; y < y1 && y < image->height; ++y) {
    for (int x = x0; x < x1 && x < image->width; ++x) {
      if (test(desktop::PixelOf(image, x, y))) return true;
    }
  }
  return false;
}

bool IsLit(Rgb c) { return !desktop::IsBlack(c); }

bool ShowsFinishedScene(XImage* image, SceneKind kind) {
  if (image->width < desktop::kClientWidth || image->height < desktop::kClientHeight) return false;
  // At a scale, the game and the reference draw the same scene that many times larger.
  const int s = image->width / desktop::kClientWidth;
  // Label2's first line for the game; the reference's text stands in the same place.
  const bool labelText = AnyIn(image, 360 * s, 8 * s, 480 * s, 20 * s, desktop::IsCyanText);
  if (kind == SceneKind::Reference) return labelText;
  const desktop::Point button = desktop::kEmergencyButton.at;
  return labelText && desktop::IsWhite(desktop::PixelOf(image, 24 * s, 100 * s)) &&
         desktop::IsBlueDominant(desktop::PixelOf(image, 352 * s, 300 * s)) &&
         AnyIn(image, 8 * s, 176 * s, 163 * s, 413 * s, IsLit) &&
         IsLit(desktop::PixelOf(image, button.x * s, button.y * s));
}

}  // namespace

Probe::Probe(const std::string& displayName)
    : displayName_(displayName), x_(displayName), frames_(x_.display()) {}

bool Probe::CanType() const { return desktop::HasXTest(x_.display()); }

bool Probe::WarpToCornerIsClamped() {
  Display* display = x_.display();
  const desktop::Point corner{DisplayWidth(display, DefaultScreen(display)) - 1,
                              DisplayHeight(display, DefaultScreen(display)) - 1};
  desktop::WarpPointer(display, corner);
  return x_.Pointer() != corner;
}

Window Probe::FindWindow(int width, int height, Window exclude) {
  return x_.FindClient(desktop::kTitle, width, height, exclude).value_or(0);
}

bool Probe::Snapshot(Window window, SceneKind kind, bool* changed, bool* finished) {
  XImage* image = frames_.Grab(window);
  if (image == nullptr) return false;
  // Comparing with the last frame is cheap; the scene checks run only on a new frame.
  const std::size_t size = static_cast<std::size_t>(image->bytes_per_line) * image->height;
  *changed = lastFrame_.size() != size || std::memcmp(lastFrame_.data(), image->data, size) != 0;
  if (*changed) {
    lastFrame_.assign(image->data, image->data + size);
    lastFinished_ = ShowsFinishedScene(image, kind);
  }
  *finished = lastFinished_;
  return true;
}

void Probe::Click(Window window, desktop::Point at) {
  const auto client = x_.RootRect(window);
  if (!client) return;
  desktop::ClickAt(x_.display(), {client->x + at.x, client->y + at.y}, 1, desktop::Pace::AtOnce);
}

void Probe::PressReturn() {
  desktop::TapKey(x_.display(), XK_Return, false, desktop::Pace::AtOnce);
}

}  // namespace bench
