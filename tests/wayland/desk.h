// One test's Wayland desktop: the compositor, the observer covering the screen, the player's
// input and an X connection to its Xwayland (where it has one); and the game played on it.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "compositor.h"
#include "game_trace.h"
#include "geometry.h"
#include "player_input.h"
#include "pointer_observer.h"
#include "process.h"
#include "x_probe.h"

namespace wayland_e2e {

// The programs under test and the tests' own helpers, from the command line.
struct Programs {
  std::string game, observer, input;
  std::string outputScale;  // sets kwin's scale (output_scale.cpp)
  bool native = false;      // the game runs as a native Wayland client where the toolkit chooses it
};
Programs& ThePrograms();

class Desk {
 public:
  Desk(CompositorKind kind, const std::string& dir, ScreenSetup screen = {});
  ~Desk();
  // Empty when everything started; otherwise what did not, with its log.
  const std::string& failure() const { return failure_; }

  PointerObserver& observer() { return *observer_; }
  PlayerInput& input() { return *input_; }
  desktop::XProbe& probe() { return *probe_; }
  const Compositor& compositor() const { return *compositor_; }

  // Moves the compositor's pointer to `at` on the screen (through the top-left corner) and
  // returns where the observer saw it come to rest.
  std::optional<desktop::Point> RestPointerAt(desktop::Point at);
  // Pushes the pointer as far as it goes along x, then along y (signs of dx and dy).
  bool PushToCorner(int dx, int dy);
  // Starts the game and waits until Form1 is shown and under the pointer (the observer lost
  // it); its client area in screen coordinates then.
  std::optional<desktop::Rect> StartGame();
  // Starts the game away from the resting pointer and waits until Form1 is shown with the focus
  // and the game holds X's pointer (X has it inside the client area, the compositor's pointer
  // is still over the observer); its client area in screen coordinates then.
  std::optional<desktop::Rect> StartGameAside();
  // Starts the game as a native Wayland client, where the build has one, with its protocol
  // trace in its log, and waits until the compositor confines its pointer: the player's hand
  // trembles meanwhile, as a compositor may wait for motion over the surface. False if not.
  bool StartNativeGame();
  // The native game's view of its pointer (its protocol trace), read now.
  GameTrace NativeTrace() const;
  // Waits until the pointer pushed to the client area's top-left corner is seen there through
  // X (where it is honest: over the game's own surface) and not by the observer. A pointer that
  // got out before the game first had it is brought back over Form1. The client area is read
  // afresh each time, as the compositor may still place Form1: the one it was held to, and how
  // long after the start that was.
  struct Held {
    desktop::Rect client;
    std::chrono::milliseconds afterStart;
  };
  std::optional<Held> WaitUntilHeldAtTopLeft();
  bool GameRunning() { return game_.Running(); }
  std::optional<int> WaitGameExit(std::chrono::milliseconds limit) { return game_.WaitExit(limit); }
  void KillGame();
  std::string GameLog() const;
  std::optional<Window> Form1() const { return form1_; }
  // A second native window, which takes the focus, ended with StopOtherWindow.
  void StartOtherWindow();
  void StopOtherWindow();
  std::string Describe();

 private:
  // The game's environment: the compositor's, and the toolkit's backend chosen (X11 through
  // Xwayland unless native) rather than left to the toolkit.
  desktop::EnvChanges GameEnv(bool native) const;

  std::string dir_;
  std::string failure_;
  std::unique_ptr<Compositor> compositor_;
  std::unique_ptr<PointerObserver> observer_;
  std::unique_ptr<PointerObserver> other_;
  std::unique_ptr<PlayerInput> input_;
  std::unique_ptr<desktop::XProbe> probe_;
  desktop::Child game_;
  std::chrono::steady_clock::time_point gameStart_{};
  std::optional<Window> form1_;
  std::size_t gameStartEvent_ = 0;
};

}  // namespace wayland_e2e
