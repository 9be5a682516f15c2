// Form1 as the window manager sees it: a fixed 482 x 417 window titled "Zelkoria" that offers
// no way to resize, minimise, maximise or close it.
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include "harness.h"

namespace e2e {
namespace {

// _MOTIF_WM_HINTS fields and bits.
constexpr unsigned long kHintFunctions = 1, kHintDecorations = 2;
constexpr unsigned long kFuncAll = 1, kFuncMinimize = 8, kFuncMaximize = 16, kFuncClose = 32;
constexpr unsigned long kDecorAll = 1, kDecorBorder = 2, kDecorTitle = 8;
constexpr unsigned long kDecorEvery = 0x7E;  // border, resize handle, title, menu, min, max

// With the "all" bit set, the listed bits are the ones taken away.
unsigned long Effective(unsigned long bits, unsigned long allBit, unsigned long every) {
  return (bits & allBit) ? (every & ~bits) : bits;
}

TEST(Window, IsTitledZelkoriaAndLiesOnScreen) {
  Session game;
  game.Start();
  EXPECT_EQ(game.x().WmName(game.form1()), "Zelkoria");
  EXPECT_EQ(game.x().Utf8Property(game.form1(), "_NET_WM_NAME"), "Zelkoria");
  const Rect client = game.Client();
  EXPECT_EQ(client.width, 482);
  EXPECT_EQ(client.height, 417);
  EXPECT_TRUE(game.Screen().Contains(client)) << "client area " << client;
}

TEST(Window, NormalHintsPinTheSize) {
  Session game;
  game.Start();
  XSizeHints hints{};
  long supplied = 0;
  ASSERT_TRUE(XGetWMNormalHints(game.x().display(), game.form1(), &hints, &supplied))
      << "no WM_NORMAL_HINTS on Form1";
  ASSERT_TRUE(hints.flags & PMinSize) << "no minimum size in WM_NORMAL_HINTS";
  ASSERT_TRUE(hints.flags & PMaxSize) << "no maximum size in WM_NORMAL_HINTS";
  EXPECT_EQ(hints.min_width, 482);
  EXPECT_EQ(hints.min_height, 417);
  EXPECT_EQ(hints.max_width, 482);
  EXPECT_EQ(hints.max_height, 417);
}

TEST(Window, ResizeRequestsLeaveTheClientSizeAlone) {
  Session game;
  game.Start();
  Display* d = game.x().display();
  XResizeWindow(d, game.form1(), 700, 600);
  // What a pager or a tiling script asks of the window manager.
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = game.form1();
  event.xclient.message_type = game.x().AtomNamed("_NET_MOVERESIZE_WINDOW");
  event.xclient.format = 32;
  event.xclient.data.l[0] = (1 << 10) | (1 << 11) | (2 << 12);  // width, height; from a pager
  event.xclient.data.l[3] = 300;
  event.xclient.data.l[4] = 200;
  XSendEvent(d, game.x().root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XSync(d, False);

  Rect client;
  const bool changed = PollUntil(Vigil(), [&] {
    client = game.Client();
    return client.width != 482 || client.height != 417;
  });
  if (changed) {
    // A window that snaps back is fine; one that stays resized is not.
    PollUntil(Vigil(),
              [&] { return (client = game.Client()).width == 482 && client.height == 417; });
  }
  EXPECT_EQ(client.width, 482) << "client area " << client;
  EXPECT_EQ(client.height, 417) << "client area " << client;
  EXPECT_TRUE(game.Running());
}

TEST(Window, MotifHintsAskForTitleAndBorderOnlyAndNoClosing) {
  Session game;
  game.Start();
  const auto motif = game.x().LongsProperty(game.form1(), "_MOTIF_WM_HINTS");
  ASSERT_TRUE(motif.has_value()) << "no _MOTIF_WM_HINTS on Form1";
  ASSERT_GE(motif->size(), 3u);
  const unsigned long flags = (*motif)[0], functions = (*motif)[1], decorations = (*motif)[2];
  ASSERT_TRUE(flags & kHintDecorations) << "decorations not given, flags " << flags;
  EXPECT_EQ(Effective(decorations, kDecorAll, kDecorEvery), kDecorTitle | kDecorBorder)
      << "decorations field " << decorations;
  ASSERT_TRUE(flags & kHintFunctions) << "functions not given, so all are allowed; flags " << flags;
  const unsigned long allowed = Effective(functions, kFuncAll, 0x3E);
  // Wine offers close on every window it maps (its own rule), so only X11 is held to it.
  if (!GetOptions().wine) {
    EXPECT_EQ(allowed & kFuncClose, 0u) << "close allowed; functions field " << functions;
  }
  EXPECT_EQ(allowed & kFuncMinimize, 0u) << "minimise allowed; functions field " << functions;
  EXPECT_EQ(allowed & kFuncMaximize, 0u) << "maximise allowed; functions field " << functions;
}

TEST(Window, CarriesA32x32Icon) {
  Session game;
  game.Start();
  const auto icon = game.x().LongsProperty(game.form1(), "_NET_WM_ICON");
  ASSERT_TRUE(icon.has_value()) << "no _NET_WM_ICON on Form1";
  // The property is a list of (width, height, width*height ARGB pixels).
  bool found32 = false;
  for (std::size_t at = 0; at + 2 <= icon->size();) {
    const unsigned long w = (*icon)[at], h = (*icon)[at + 1];
    if (w == 0 || h == 0 || at + 2 + w * h > icon->size()) {
      ADD_FAILURE() << "malformed _NET_WM_ICON entry " << w << "x" << h << " at item " << at;
      break;
    }
    if (w == 32 && h == 32) {
      found32 = true;
      int opaque = 0;
      for (std::size_t i = at + 2; i < at + 2 + 32 * 32; ++i) opaque += ((*icon)[i] >> 24) != 0;
      EXPECT_GT(opaque, 0) << "the 32x32 icon is fully transparent";
    }
    at += 2 + w * h;
  }
  EXPECT_TRUE(found32) << "no 32x32 image in _NET_WM_ICON (" << icon->size() << " items)";
}

}  // namespace
}  // namespace e2e
