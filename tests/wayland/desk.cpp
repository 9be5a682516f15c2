#include "desk.h"

#include <signal.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "polling.h"

namespace wayland_e2e {

using namespace std::chrono_literals;
using desktop::Point;
using desktop::Rect;

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace

Programs& ThePrograms() {
  static Programs programs;
  return programs;
}

Desk::Desk(CompositorKind kind, const std::string& dir, ScreenSetup screen) : dir_(dir) {
  compositor_ = std::make_unique<Compositor>(kind, dir, screen, ThePrograms().outputScale);
  if (compositor_->Failed()) {
    failure_ = compositor_->failure() + "\n" + compositor_->Log();
    return;
  }
  const desktop::EnvChanges& env = compositor_->ClientEnv();
  // This process's own X connection goes to the compositor's Xwayland, with its authority.
  const auto authority = env.find("XAUTHORITY");
  if (authority != env.end() && authority->second && !authority->second->empty()) {
    setenv("XAUTHORITY", authority->second->c_str(), 1);
  } else {
    unsetenv("XAUTHORITY");
  }
  observer_ = std::make_unique<PointerObserver>(ThePrograms().observer, env, dir + "/observer.log");
  if (!observer_->Mapped()) {
    failure_ = "the observer did not show: " + Slurp(dir + "/observer.log");
    return;
  }
  // Maximized below GNOME Shell's top bar, the one panel these desktops keep.
  if (const auto size = observer_->MappedSize()) {
    observer_->SetOrigin({kScreenWidth - size->x, kScreenHeight - size->y});
  }
  // GNOME Shell takes input as the mutter it runs does.
  input_ = std::make_unique<PlayerInput>(ThePrograms().input,
                                         kind == CompositorKind::Kwin ? "--kwin" : "--mutter", env,
                                         dir + "/input.log");
  if (!input_->Ready()) {
    failure_ = "the input driver did not start: " + Slurp(dir + "/input.log");
    return;
  }
  if (compositor_->Display().empty()) return;  // a desktop without X
  probe_ = std::make_unique<desktop::XProbe>(compositor_->Display());
  if (probe_->display() == nullptr)
    failure_ = "cannot open Xwayland's display " + compositor_->Display();
}

// The game and the clients first, the compositor last.
Desk::~Desk() {
  game_.Stop();
  other_.reset();
  probe_.reset();
  input_.reset();
  observer_.reset();
  compositor_.reset();
}

// Mutter now and then gives a just mapped observer the pointer only at a later motion: the way
// there again until the observer has seen it.
std::optional<Point> Desk::RestPointerAt(Point at) {
  std::optional<Point> rest;
  desktop::PollUntil(10s, [&] {
    if (!PushToCorner(-1, -1) || !input_->Move(at.x, at.y)) return true;
    // On a loaded machine the observer's report of the last motion may come after a quiet
    // spell that reads as the rest: the pointer has come to rest once it is seen where sent.
    rest = observer_->SettledPosition(0, 2s);
    return rest && std::abs(rest->x - at.x) <= 1 && std::abs(rest->y - at.y) <= 1;
  });
  return rest;
}

bool Desk::PushToCorner(int dx, int dy) {
  return (dx == 0 || input_->Push(dx, 0)) && (dy == 0 || input_->Push(0, dy));
}

std::optional<Rect> Desk::StartGame() {
  gameStartEvent_ = observer_->Count();
  gameStart_ = std::chrono::steady_clock::now();
  game_ = desktop::Child::Spawn({ThePrograms().game}, GameEnv(false), dir_ + "/game.log");
  std::optional<Rect> client;
  desktop::PollUntil(10s, [&] {
    form1_ = probe_->FindForm1();
    if (form1_) client = probe_->RootRect(*form1_);
    return client.has_value() || !game_.Running();
  });
  // Shown to X is not yet on screen, and kwin gives a window that appears under a resting
  // pointer that pointer only at its next motion: the player's hand trembles (one pixel there
  // and back) until the observer has lost the pointer.
  if (client && !desktop::PollUntil(
                    10s,
                    [&] {
                      return observer_->LeftSince(gameStartEvent_, 0ms) ||
                             (input_->Move(1, 0) && input_->Move(-1, 0) && false);
                    },
                    50ms)) {
    return std::nullopt;
  }
  return client;
}

std::optional<Rect> Desk::StartGameAside() {
  gameStartEvent_ = observer_->Count();
  gameStart_ = std::chrono::steady_clock::now();
  game_ = desktop::Child::Spawn({ThePrograms().game}, GameEnv(false), dir_ + "/game.log");
  // kwin maps Form1 at the screen's corner and places it a moment later: the same place twice
  // in a row is where it stays.
  std::optional<Rect> client, before;
  const bool settled = desktop::PollUntil(
      10s,
      [&] {
        before = client;
        form1_ = probe_->FindForm1();
        client = form1_ ? probe_->RootRect(*form1_) : std::nullopt;
        return (client && client == before && probe_->HasFocus(*form1_) &&
                client->Contains(probe_->Pointer())) ||
               !game_.Running();
      },
      100ms);
  return settled && game_.Running() ? client : std::nullopt;
}

std::optional<Desk::Held> Desk::WaitUntilHeldAtTopLeft() {
  std::optional<Rect> client;
  if (!form1_ || !desktop::PollUntil(
                     15s,
                     [&] {
                       client = probe_->RootRect(*form1_);
                       const std::size_t before = observer_->Count();
                       if (!client || !PushToCorner(-1, -1)) return false;
                       if (observer_->NextPosition(before, 0ms)) {
                         // Out before the game had the pointer (kwin gives it at its first motion
                         // over Form1): back over Form1, as a player would come back.
                         const auto at = observer_->SettledPosition(before, 2s);
                         if (at)
                           input_->Move(client->x + client->width / 2 - at->x,
                                        client->y + client->height / 2 - at->y);
                         return false;
                       }
                       return probe_->Pointer() == Point{client->x, client->y};
                     },
                     50ms)) {
    return std::nullopt;
  }
  return Held{*client, std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - gameStart_)};
}

desktop::EnvChanges Desk::GameEnv(bool native) const {
  desktop::EnvChanges env = compositor_->ClientEnv();
  env["FLTK_BACKEND"] = native ? "wayland" : "x11";
  if (native) env["WAYLAND_DEBUG"] = "client";
  return env;
}

bool Desk::StartNativeGame() {
  gameStartEvent_ = observer_->Count();
  gameStart_ = std::chrono::steady_clock::now();
  game_ = desktop::Child::Spawn({ThePrograms().game}, GameEnv(true), dir_ + "/game.log");
  return desktop::PollUntil(
             10s,
             [&] {
               if (NativeTrace().confined || !game_.Running()) return true;
               input_->Move(1, 0);
               input_->Move(-1, 0);
               return false;
             },
             100ms) &&
         game_.Running();
}

GameTrace Desk::NativeTrace() const { return ReadGameTrace(dir_ + "/game.log"); }

std::string Desk::GameLog() const { return Slurp(dir_ + "/game.log"); }

void Desk::KillGame() {
  game_.Signal(SIGKILL);
  game_.WaitExit(10s);
}

void Desk::StartOtherWindow() {
  other_ = std::make_unique<PointerObserver>(ThePrograms().observer, compositor_->ClientEnv(),
                                             dir_ + "/other-window.log");
}

void Desk::StopOtherWindow() { other_.reset(); }

std::string Desk::Describe() {
  std::ostringstream out;
  out << "compositor " << Name(compositor_->kind())
      << "; observer: " << observer_->Describe(gameStartEvent_) << "\nX windows:\n"
      << (probe_ ? probe_->DescribeWindows() : "") << "\ngame log: " << Slurp(dir_ + "/game.log");
  return out.str();
}

}  // namespace wayland_e2e
