// One player's sitting: a fresh private desktop, the game started in it, and what the player
// does and sees. Waits are bounded by Patience(); one that runs out throws SessionFailure with
// what was on screen, and a failing test leaves its logs and a screenshot in its directory.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "display.h"
#include "geometry.h"
#include "image.h"
#include "process.h"
#include "x_probe.h"

namespace e2e {

// The harness is written in the desktop library's words (Child, XProbe, Point...), unqualified.
using namespace desktop;

struct SessionFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What a sitting may change from the usual one.
struct Surroundings {
  bool windowManager = true;        // from the start; else StartWindowManager() later
  EnvChanges env;                   // on top of the game's usual environment
  std::string arguments;            // appended to the --game command
  std::string manager = "openbox";  // or "fluxbox", which honours resizes and maximises
  // The screen density as a multiple of 96 dpi, set before the game starts (Xft.dpi on the
  // display; under Wine, LogPixels in the prefix for this sitting only), on a screen large enough
  // for Form1 at that many times its size. Form1 is looked for at that size.
  int scale = 1;
  std::string screen{};  // Xvfb's WIDTHxHEIGHTxDEPTH; empty: 1024x768x24, or room for the scale
  // A command the game is started through, e.g. AsUser's setpriv to play as another user, as a
  // desktop's own user; empty: the harness's own user. Its stdout and stderr still go to the
  // test's log, opened here.
  std::vector<std::string> launcher{};
};

class Session {
 public:
  // A fresh Xvfb + window manager; the game is not started yet.
  explicit Session(const Surroundings& surroundings = {});
  // Ends the game, Wine's processes and the desktop; dumps diagnostics on failure, and fails the
  // test when the game's log holds a sanitizer report.
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Launches the game and waits until Form1 is on screen.
  void Start();
  // Launches the game without waiting for anything.
  void Launch();
  // Variables for the game known only once the desktop is up (a bus started on it), on top of
  // the Surroundings' own; before Start() or Launch().
  void AddToEnvironment(const EnvChanges& env);
  // Starts the window manager on a desktop made without it, and waits until it manages Form1.
  void StartWindowManager();
  // Waits until the pointer is held inside Form1's client area (the game has loaded); under Wine,
  // held without a break through the game's settle time, which Wine may cut short at the start.
  void WaitUntilImprisoned();

  XProbe& x() { return *x_; }
  pid_t GamePid() const { return game_.pid(); }
  void SignalGame(int signal) { game_.Signal(signal); }
  // Ends the X server under the game; true once it is gone. Later looks find nothing.
  bool EndServer(int signal);
  // The game's stdout and stderr, in the test's directory for logs and screenshots.
  std::string GameLog() const;
  const std::string& Dir() const { return dir_; }
  Window form1() const { return form1_; }
  // Form1's client area in root coordinates.
  Rect Client() const;
  // The whole screen (1024 x 768 unless the Surroundings say otherwise), for its corners.
  Rect Screen() const { return x_->Screen(); }
  Point ToRoot(Point client) const;

  // --- The player's hands ---
  void Click(Point client, unsigned button = 1);
  // Left press at one spot, release at another.
  void Drag(Point fromClient, Point toClient);
  void Press(KeySym key, bool shift = false);
  // Waits until `window` (Form1 or a box) is the active window, so keys reach it.
  void WaitForFocus(Window window, const std::string& what);
  // Asks the game to close as openbox's close button does: WM_DELETE_WINDOW to Form1.
  void CloseFromWindowManager();
  // Runs the --close command (e.g. taskkill under Wine) to its end.
  void RunCloseCommand();
  // Runs a shell command in the game's environment (display, Wine prefix) to its end; returns its
  // wait status. Its output goes to <logName> in the test's directory.
  int RunCommand(const std::string& command, const std::string& logName);
  // Warps the pointer and returns where it ended up.
  Point WarpAndRead(Point root);
  Point MoveAndRead(Point root);  // the same with XTest motion

  // --- What the player sees ---
  bool Running();
  // Waits for a box titled "Zelkoria" and returns it; throws when none comes or more than one.
  Window WaitForOneBox(const std::string& after);
  void WaitUntilNoBox(const std::string& after);
  // Watches for Vigil(): true when a box appeared (it is then left open).
  bool BoxAppearsDuringVigil();
  // Waits for the game's end; returns its wait status. Notes whether a box showed meanwhile.
  int WaitForExit(const std::string& after, bool* sawBox = nullptr);
  // The pointer is held: a warp to the screen's origin stays inside Form1's client area.
  bool PointerConfined(Point* readBack = nullptr);
  // The same, once the focus has just moved between the game's windows. Wine drops the clip
  // itself on such a move and the game puts it back, so under Wine the hold may take a
  // moment (half a second at most) to come back; the Linux program never lets go.
  bool PointerConfinedAfterFocusMove(Point* readBack = nullptr);
  // After the end: polls until a warp to (0,0) reads back (0,0).
  bool PointerFreed(Point* readBack = nullptr);
  // A part of the screen once it has stopped changing and each of `parts` (rectangles relative
  // to `area`; empty: the whole area) shows something not black. After Patience(), as it is.
  Image SettledScreenshot(const Rect& area, const std::vector<Rect>& parts = {});

  // Windows, pointer and the game's log, for failure messages.
  std::string Diagnostics() const;

 private:
  [[noreturn]] void Fail(const std::string& what) const;
  // Sets the screen density the game will find (dpi = 96 x scale).
  void SetDensity(int scale);

  Surroundings surroundings_;
  std::string dir_;
  std::unique_ptr<PrivateDisplay> display_;
  std::unique_ptr<XProbe> x_;
  Child game_;
  Window form1_ = None;
  int failuresAtStart_ = 0;
  bool densitySet_ = false;
  mutable bool diagnosed_ = false;  // a failure's message already holds Diagnostics()
};

// --- Routines many tests share (session_routines.cpp). ---

// Clicks a teasing object, waits for its one box, closes it with Enter and waits until it is
// gone; a fatal failure when the game ends on the way.
void TeaseAndDismiss(Session& game, Point at, const std::string& when);
// The scene is painted: a white bar of the cage and the blue line are where they belong.
void ExpectScenePainted(Session& game, const std::string& when);
// Waits for the game's end: status 0, and the pointer free.
void ExpectCleanEnd(Session& game, const std::string& after);
// The pointer is held to the client area as it is now: warps to the screen's far corners land
// on the client area's own corners. `seen` says what was read.
bool HeldToClientArea(Session& game, std::string* seen);

}  // namespace e2e
