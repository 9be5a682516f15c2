// A hostile start: another client holds the pointer when the game loads, or the window manager
// comes late. The game traps the pointer once it can, however late that is, and whatever happens
// it stays playable and its ways out still end it cleanly.
#include <X11/keysym.h>

#include <functional>
#include <iostream>
#include <thread>

#include "harness.h"
#include "run_environment.h"
#include "x_input.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

struct WayOut {
  const char* name;
  std::function<void(Session&)> take;
};

void PrintTo(const WayOut& w, std::ostream* out) { *out << w.name; }

const WayOut kWaysOut[] = {
    {"TheCommaThenEnter",
     [](Session& game) {
       game.Click(kLabel1.at);
       const Window box = game.WaitForOneBox("after clicking the comma");
       game.WaitForFocus(box, "the comma's box");
       game.Press(XK_Return);
     }},
    {"ClickOnTheButton", [](Session& game) { game.Click(kEmergencyButton.at); }},
    {"ShiftTabThenEnter",
     [](Session& game) {
       game.WaitForFocus(game.form1(), "Form1");
       game.Press(XK_Tab, /*shift=*/true);
       game.Press(XK_Return);
     }},
};

// Lets go of the test's grab, then waits until a warp to the screen's origin stays inside the
// client area; prints how long that took.
void ReleaseAndTimeTheTrap(Session& game, std::chrono::milliseconds limit, const std::string& how) {
  UngrabPointer(game.x().display());
  const auto released = std::chrono::steady_clock::now();
  Point read;
  const auto confined = [&] { return game.PointerConfined(&read); };
  const bool trapped = PollUntil(limit, confined, std::chrono::milliseconds(10));
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - released);
  std::cout << "[ e2e ] release of another client's grab (" << how << "): the "
            << (GetOptions().wine ? "Windows program under Wine" : "Linux program")
            << " trapped the pointer " << took.count() << " ms after it" << std::endl;
  EXPECT_TRUE(trapped) << "the pointer was not trapped within " << limit.count()
                       << " ms of the release: (0,0) read back " << read;
}

TEST(PointerHeldByAnotherClient, ReleasedWithinFiveSecondsTheGameTrapsIt) {
  Session game;
  ASSERT_TRUE(GrabPointer(game.x().display())) << "the test could not grab the pointer";
  game.Start();
  std::this_thread::sleep_for(2s);  // the game has loaded and is waiting for the pointer
  ReleaseAndTimeTheTrap(game, Patience(), "held until 2 s after Form1 showed");
  const Point corner = game.ToRoot({481, 416});
  EXPECT_EQ(game.WarpAndRead(corner), corner) << "the client area's last pixel is out of reach";
  game.Click(kEmergencyButton.at);
  ExpectCleanEnd(game, "after clicking the button");
}

// Held from before the load, long past any start-up, and let go with the pointer over Form1 (X
// then tells the game's windows that a grab ended) or elsewhere (nothing tells the game).
struct LetGo {
  const char* name;
  Point at;  // where the pointer is at the release, in root coordinates; (-1,-1): over Form1
};

void PrintTo(const LetGo& l, std::ostream* out) { *out << l.name; }

class PointerHeldEightSeconds : public ::testing::TestWithParam<LetGo> {};

TEST_P(PointerHeldEightSeconds, TheGameTrapsItWithinFiveSecondsOfTheRelease) {
  Session game;
  ASSERT_TRUE(GrabPointer(game.x().display())) << "the test could not grab the pointer";
  game.Start();
  std::this_thread::sleep_for(8s);
  ASSERT_TRUE(game.Running()) << "the game ended while the pointer was held elsewhere";
  const Point at = GetParam().at.x < 0 ? game.ToRoot({240, 200}) : GetParam().at;
  WarpPointer(game.x().display(), at);  // the grab is the test's: the warp goes anywhere
  ReleaseAndTimeTheTrap(game, 5s,
                        std::string("held 8 s from before the load, the pointer ") +
                            (GetParam().at.x < 0 ? "over Form1" : "elsewhere"));
  const Point corner = game.ToRoot({481, 416});
  EXPECT_EQ(game.WarpAndRead(corner), corner) << "the client area's last pixel is out of reach";
  ASSERT_NO_FATAL_FAILURE(TeaseAndDismiss(game, kLabel2.at, "once the pointer was let go late"));
  game.Click(kEmergencyButton.at);
  ExpectCleanEnd(game, "after clicking the button");
}

INSTANTIATE_TEST_SUITE_P(LetGoes, PointerHeldEightSeconds,
                         ::testing::Values(LetGo{"OverFormOne", {-1, -1}},
                                           LetGo{"ElsewhereOnTheScreen", {1020, 760}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Held long, the pointer is trapped once let go; meanwhile and after, the game must still be a
// game.
class PointerHeldLong : public ::testing::TestWithParam<WayOut> {};

TEST_P(PointerHeldLong, TheGameStillPlaysAndItsWayOutEndsIt) {
  Session game;
  ASSERT_TRUE(GrabPointer(game.x().display())) << "the test could not grab the pointer";
  game.Start();
  std::this_thread::sleep_for(7s);
  // Clicks from the test's own XTest would go to its grab; from here on the pointer is free.
  UngrabPointer(game.x().display());
  ASSERT_TRUE(game.Running()) << "the game ended while the pointer was held elsewhere";
  ExpectScenePainted(game, "after the pointer was held for 7 s");
  ASSERT_NO_FATAL_FAILURE(TeaseAndDismiss(game, kLabel2.at, "after the pointer was held for 7 s"));
  GetParam().take(game);
  ExpectCleanEnd(game, std::string("after taking the way out ") + GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(WaysOut, PointerHeldLong, ::testing::ValuesIn(kWaysOut),
                         [](const auto& info) { return std::string(info.param.name); });

// Wine 10.0 makes the X grab behind a clip only while the X input focus is on one of the
// program's windows (it reports the clip set all the same), and has no way to ask a window manager
// for that focus: it sends no _NET_ACTIVE_WINDOW, and sets the focus itself only for windows no
// manager handles. A bare server's focus is PointerRoot, and openbox started late focuses none of
// the windows already there, so the game is held only once the player clicks it. Wine 8 grabs
// wherever the focus is.
bool WineGrabsOnlyWithTheFocus() {
  const std::string& version = WineVersion();
  return GetOptions().wine && version.substr(0, version.find(' ')) == "wine-10.0";
}

// The game maps Form1 on a bare server; openbox arrives a second later and frames it. Wherever
// Form1 then sits, the pointer is held to its client area, every corner of which stays reachable.
TEST(LateWindowManager, TheGameIsTrappedInItsFramedClientAreaAndPlays) {
  if (WineGrabsOnlyWithTheFocus()) {
    GTEST_SKIP() << WineVersion() << " holds the pointer only while one of the game's windows has "
                 << "the X input focus, and cannot ask a window manager for it; openbox started "
                 << "after the game focuses none of the windows already there";
  }
  Session game(Surroundings{.windowManager = false, .env = {}, .arguments = {}});
  game.Start();
  std::this_thread::sleep_for(1s);
  game.StartWindowManager();
  game.WaitUntilImprisoned();
  const Rect client = game.Client();
  for (const Point corner : {Point{0, 0}, Point{481, 416}}) {
    const Point target = game.ToRoot(corner);
    EXPECT_EQ(game.WarpAndRead(target), target)
        << "client pixel " << corner << " cannot be reached; client area " << client;
  }
  const Point outside{client.x + client.width + 5, client.y + client.height + 5};
  const Point read = game.WarpAndRead(outside);
  EXPECT_TRUE(client.Contains(read))
      << "a warp to " << outside << " left the client area " << client << " for " << read;
  ExpectScenePainted(game, "once openbox framed Form1");
  ASSERT_NO_FATAL_FAILURE(TeaseAndDismiss(game, kLabel2.at, "once openbox framed Form1"));
  game.Click(kEmergencyButton.at);
  ExpectCleanEnd(game, "after clicking the button");
}

}  // namespace
}  // namespace e2e
