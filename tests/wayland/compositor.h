// A headless Wayland desktop of the test's own, with Xwayland: mutter (GNOME's compositor) under
// its own D-Bus session, or kwin_wayland (Plasma's) with fake input allowed; or GNOME Shell, the
// whole desktop that runs mutter, with its lock screen and no X. Everything it runs lives in
// the test's directory and ends, by pid, with the object.
#pragma once

#include <memory>
#include <string>

#include "gnome_shell.h"
#include "process.h"
#include "stand_in_logind.h"

namespace wayland_e2e {

enum class CompositorKind { Mutter, Kwin, GnomeShell };

// The screen: 1024 x 768 logical pixels at a scale. mutter takes a fractional scale only with
// the experimental features Debian turns on for GNOME sessions (scale-monitor-framebuffer and
// xwayland-native-scaling); kwin takes any.
inline constexpr int kScreenWidth = 1024, kScreenHeight = 768;  // logical pixels

struct ScreenSetup {
  double scale = 1.0;
  bool mutterFeatures = false;
  // kwin: its screen locker set as a test of it needs, and logind (a stand-in, on a private
  // system bus) to unlock it, as `loginctl unlock-session` does: no password is typed. It locks
  // after a minute without input, at once (no grace time for the hand to undo it).
  bool kwinLocker = false;
};

const char* Name(CompositorKind kind);

class Compositor {
 public:
  // Starts the compositor with its screen set up and waits until its X and Wayland displays take
  // clients (GNOME Shell: its Wayland display, at scale 1). Failed() says why not. kwin's scale is
  // set by `scaleProgram` (tests/wayland/output_scale.cpp).
  Compositor(CompositorKind kind, const std::string& dir, ScreenSetup screen = {},
             const std::string& scaleProgram = "");
  ~Compositor();
  Compositor(const Compositor&) = delete;
  Compositor& operator=(const Compositor&) = delete;

  CompositorKind kind() const { return kind_; }
  const std::string& failure() const { return failure_; }
  bool Failed() const { return !failure_.empty(); }
  // What a client of this desktop has in its environment: the X and Wayland displays, the X
  // authority, the session bus and the runtime directory.
  const desktop::EnvChanges& ClientEnv() const { return env_; }
  std::string Display() const;
  // The compositor's own output, for a failure's message.
  std::string Log() const;
  // The desktop's shell where it is GNOME Shell's, else null.
  desktop::GnomeShell* shell() const { return shell_.get(); }
  // kwin's logind, with kwinLocker; else null.
  desktop::StandInLogind* logind() const { return logind_.get(); }

 private:
  void Start();
  void StartGnomeShell();
  void Stop();

  CompositorKind kind_;
  std::string dir_;
  ScreenSetup screen_;
  std::string scaleProgram_;
  std::string failure_;
  desktop::Child session_;  // dbus-run-session, parent of the compositor
  int compositorPid_ =
      -1;  // the compositor itself, and its session bus: dbus-run-session's children
  int busPid_ = -1;
  int keeperPid_ = -1;  // the client it starts, which only keeps it running
  desktop::EnvChanges env_;
  std::unique_ptr<desktop::GnomeShell> shell_;
  std::unique_ptr<desktop::StandInLogind> logind_;
};

}  // namespace wayland_e2e
