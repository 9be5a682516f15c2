// Every message box shows its whole title, "Zelkoria", in the window manager's title bar: the box
// is at least 200 pixels wide, and the title drawn on its frame is as wide as the one drawn on
// Form1's own frame, where nothing cuts it short.
#include <X11/keysym.h>

#include <cstdlib>
#include <map>

#include "harness.h"

namespace e2e {
namespace {

struct Tease {
  const char* what;
  Point at;  // logical client pixel, multiplied by the scale
};

constexpr Tease kTeases[] = {
    {"Label2", {420, 30}},  {"Label3", {420, 120}},  {"Label4", {420, 200}},
    {"Label5", {420, 260}}, {"Picture1", {80, 300}},
};

struct Span {
  int first = 0, last = -1;
  int Width() const { return last - first + 1; }
};

// The title's extent on a frame's title bar: columns where some row differs clearly from that
// row's most common colour (the bar's gradient runs down, not across) form runs; runs closer
// than a letter gap join into words, and the title is the run nearest the frame's middle.
std::optional<Span> TitleSpan(const Image& bar) {
  std::vector<bool> marked(bar.width(), false);
  for (int y = 0; y < bar.height(); ++y) {
    std::map<std::uint32_t, int> counts;
    for (int x = 0; x < bar.width(); ++x) {
      const Rgb c = bar.At(x, y);
      ++counts[(c.r << 16) | (c.g << 8) | c.b];
    }
    std::uint32_t mode = 0;
    int most = 0;
    for (const auto& [colour, n] : counts) {
      if (n > most) most = n, mode = colour;
    }
    for (int x = 0; x < bar.width(); ++x) {
      const Rgb c = bar.At(x, y);
      const int difference = std::abs(c.r - int(mode >> 16 & 0xFF)) +
                             std::abs(c.g - int(mode >> 8 & 0xFF)) +
                             std::abs(c.b - int(mode & 0xFF));
      if (difference > 120) marked[x] = true;
    }
  }
  constexpr int kLetterGap = 4;
  std::vector<Span> spans;
  for (int x = 0; x < bar.width(); ++x) {
    if (!marked[x]) continue;
    if (!spans.empty() && x - spans.back().last <= kLetterGap) {
      spans.back().last = x;
    } else {
      spans.push_back({x, x});
    }
  }
  const int middle = bar.width() / 2;
  const auto distance = [middle](const Span& s) {
    return middle < s.first ? s.first - middle : middle > s.last ? middle - s.last : 0;
  };
  std::optional<Span> nearest;
  for (const Span& span : spans) {
    if (!nearest || distance(span) < distance(*nearest)) nearest = span;
  }
  return nearest;
}

// The frame's title bar of an active window, once it has settled.
Image TitleBar(Session& game, Window window) {
  const Rect outer = game.x().OuterRect(window).value_or(Rect{});
  const Rect inside = game.x().RootRect(window).value_or(Rect{});
  const Rect bar{outer.x + 1, outer.y + 1, outer.width - 2, inside.y - outer.y - 2};
  Image last = CaptureScreen(game.x().display(), bar);
  PollUntil(
      Patience(),
      [&] {
        Image now = CaptureScreen(game.x().display(), bar);
        const bool same = now == last;
        last = std::move(now);
        return same;
      },
      std::chrono::milliseconds(300));
  return last;
}

void ExpectEveryBoxShowsItsWholeTitle(int scale) {
  Surroundings surroundings;
  surroundings.scale = scale;
  Session game(surroundings);
  game.Start();
  game.WaitUntilImprisoned();
  game.WaitForFocus(game.form1(), "Form1");
  const std::optional<Span> whole = TitleSpan(TitleBar(game, game.form1()));
  ASSERT_TRUE(whole.has_value()) << "no title found on Form1's frame";
  for (const Tease& tease : kTeases) {
    const std::string after = std::string("after clicking ") + tease.what;
    game.Click({tease.at.x * scale, tease.at.y * scale});
    const Window box = game.WaitForOneBox(after);
    game.WaitForFocus(box, "the box " + after);
    EXPECT_EQ(game.x().WmName(box), "Zelkoria") << after;
    EXPECT_EQ(game.x().Utf8Property(box, "_NET_WM_NAME"), "Zelkoria") << after;
    const Rect inside = game.x().RootRect(box).value_or(Rect{});
    if (!GetOptions().wine) {
      EXPECT_GE(inside.width, 200) << "the box " << after;
    }
    const Image bar = TitleBar(game, box);
    const std::optional<Span> title = TitleSpan(bar);
    EXPECT_TRUE(title && std::abs(title->Width() - whole->Width()) <= 1)
        << "the title on the box's frame is " << (title ? title->Width() : 0)
        << " pixels wide, on Form1's " << whole->Width() << " (" << after << ", box " << inside
        << ")";
    game.Press(XK_Return);
    game.WaitUntilNoBox("after Enter on the box " + after);
  }
}

TEST(BoxTitle, EveryBoxShowsZelkoriaWhole) { ExpectEveryBoxShowsItsWholeTitle(1); }

TEST(BoxTitle, EveryBoxShowsZelkoriaWholeAtScale2) { ExpectEveryBoxShowsItsWholeTitle(2); }

}  // namespace
}  // namespace e2e
