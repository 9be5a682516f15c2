// Lockers that grab the pointer and keyboard before they show anything lock while the game runs:
// the game gives way for a moment once another client takes the keyboard from it. What it gives
// way to is that alone: a keyboard held on and on, or handed back, leaves the trap as it was.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <thread>

#include "confine/give_way.h"
#include "harness.h"
#include "locker_routines.h"
#include "x_input.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

// xsecurelock grabs first, retrying for about a second, and maps its window only once it holds
// both; it runs in the foreground, so its pid is the locker's own.
const Locker kXsecurelock{"xsecurelock", {"xsecurelock"}};

struct LockCase {
  const char* name;
  const char* what;
  bool boxOpen;
};

void PrintTo(const LockCase& c, std::ostream* out) { *out << c.name; }

class GrabFirstLocker : public ::testing::TestWithParam<LockCase> {};

TEST_P(GrabFirstLocker, StartedWhileTheGameRunsItLocksAndTheTrapComesBackAfterTheUnlock) {
  const LockCase& c = GetParam();
  Session game;
  game.Start();
  game.WaitUntilImprisoned();
  LockAndUnlock(game, kXsecurelock, c.what, c.boxOpen);
}

INSTANTIATE_TEST_SUITE_P(When, GrabFirstLocker,
                         ::testing::Values(LockCase{"Trapped", "started while trapped", false},
                                           LockCase{"WithATeasingBoxOpen",
                                                    "started with a box open", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Another client of the game's desktop, on a connection of its own.
class OtherClient {
 public:
  explicit OtherClient(Session& game) : display_(XOpenDisplay(DisplayString(game.x().display()))) {}
  ~OtherClient() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  OtherClient(const OtherClient&) = delete;
  OtherClient& operator=(const OtherClient&) = delete;
  Display* display() const { return display_; }

 private:
  Display* display_;
};

// Only the Linux program sees another client take the keyboard; Wine lets its clip go by itself.
class KeyboardTaken : public TrappedGame {
 protected:
  KeyboardTaken() : TrappedGame(Program::Linux) {}
};

// A desktop's lock key is a passive key grab by its key daemon: the key press hands the daemon
// the keyboard, and the locker it starts tries the pointer and keyboard together a few hundred
// milliseconds later, as a GTK locker does. It gets both, and holds them past the give-way
// without the game taking the pointer back; once it lets go, the trap is back.
TEST_F(KeyboardTaken, ALockKeysLockerGetsThePointerAndTheTrapIsBackOnceItLetsGo) {
  OtherClient daemon(game());
  ASSERT_NE(daemon.display(), nullptr);
  Display* d = daemon.display();
  const KeyCode lockKey = XKeysymToKeycode(d, XK_F12);
  XGrabKey(d, lockKey, AnyModifier, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync);
  XSync(d, False);

  const LockClock::time_point pressed = LockClock::now();
  game().Press(XK_F12);
  std::this_thread::sleep_for(300ms);
  long heldMs = -1;
  const bool both = PollUntil(Patience(), [&] {
    if (!GrabKeyboard(d)) return false;
    if (GrabPointer(d)) {
      heldMs = MsSince(pressed);
      return true;
    }
    UngrabKeyboard(d);  // all or nothing, and again in a moment
    return false;
  });
  ASSERT_TRUE(both) << "the locker started from the lock key never got the pointer and keyboard";
  std::this_thread::sleep_for(std::chrono::milliseconds(zelkoria::confine::kKeyboardGiveWayMs) +
                              1500ms);
  EXPECT_EQ(game().WarpAndRead({0, 0}), (Point{0, 0}))
      << "the game took the pointer back from the locker";

  const LockClock::time_point released = LockClock::now();
  UngrabPointer(d);
  UngrabKeyboard(d);
  std::string seen;
  long trapMs = -1;
  EXPECT_TRUE(PollUntil(Patience(),
                        [&] {
                          if (!HeldToClientArea(game(), &seen)) return false;
                          trapMs = MsSince(released);
                          return true;
                        }))
      << "the trap did not come back after the locker let go: " << seen;
  ReportLock("a seat grab", "from a lock key (passive key grab), 300 ms after the key", heldMs,
             trapMs);
  game().Click(kEmergencyButton.at);
  ExpectCleanEnd(game(), "after clicking the button");
}

// A client that takes the keyboard and keeps it frees the pointer for the give-way only; one that
// hands it straight back, the same. The trap comes back over the client area as it is.
TEST_F(KeyboardTaken, AKeyboardKeptOrHandedBackLeavesNoLastingWayOut) {
  OtherClient other(game());
  ASSERT_NE(other.display(), nullptr);
  for (const bool keep : {true, false}) {
    SCOPED_TRACE(keep ? "kept" : "handed back");
    ASSERT_TRUE(GrabKeyboard(other.display()));
    if (!keep) UngrabKeyboard(other.display());
    std::string seen;
    EXPECT_TRUE(
        PollUntil(std::chrono::milliseconds(zelkoria::confine::kKeyboardGiveWayMs) + Patience(),
                  [&] { return HeldToClientArea(game(), &seen); }))
        << "the trap did not come back after the give-way: " << seen;
    if (keep) UngrabKeyboard(other.display());
  }
  game().Click(kEmergencyButton.at);
  ExpectCleanEnd(game(), "after clicking the button");
}

}  // namespace
}  // namespace e2e
