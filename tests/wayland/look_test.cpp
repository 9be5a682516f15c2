// Form1 as the compositor shows it on a scaled screen. A compositor nested in an X server draws
// its output into a window there, so a screenshot of that X screen is the compositor's own
// picture, taken after any scaling of its own.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "desk.h"
#include "display.h"
#include "image.h"
#include "polling.h"
#include "process.h"
#include "scene/geometry.h"
#include "scene/scene.h"
#include "x_probe.h"

namespace wayland_e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
namespace scene = zelkoria::scene;
using desktop::Image;
using desktop::Rgb;

struct Look {
  CompositorKind kind;
  int scale;
};

// The vertical blue line, the scene's longest line: where Form1 is found on the screen.
scene::PixelRect BlueLine() {
  scene::PixelRect longest{};
  for (const scene::SceneObject& object : scene::kScene) {
    if (object.kind != scene::ObjectKind::Line) continue;
    const scene::PixelRect line = scene::LinePixels(object);
    if (line.height > longest.height) longest = line;
  }
  return longest;
}

scene::PixelRect BoxOf(scene::ObjectKind kind) {
  for (const scene::SceneObject& object : scene::kScene) {
    if (object.kind == kind) return scene::BoxPixels(object);
  }
  return {};
}

// The blue line's top pixel on the screen: blue, s pixels wide, with Form1's black on both sides
// (a compositor's own background may be blue too).
std::optional<desktop::Point> FindBlueLineTop(const Image& shot, int s) {
  for (int y = 0; y + 10 * s < shot.height(); ++y) {
    for (int x = 1; x + s < shot.width(); ++x) {
      if (desktop::IsBlueDominant(shot.At(x, y)) && desktop::IsBlack(shot.At(x - 1, y)) &&
          desktop::IsBlack(shot.At(x + s, y)) && desktop::IsBlueDominant(shot.At(x, y + 10 * s)))
        return desktop::Point{x, y};
    }
  }
  return std::nullopt;
}

// s x s blocks, aligned on Form1's origin, inside a box of the scene: how many are not one
// colour. A picture enlarged pixel by pixel has none; text drawn at the scale has some.
int MixedBlocks(const Image& shot, desktop::Point origin, scene::PixelRect box, int s) {
  int mixed = 0;
  for (int by = box.y; by < box.y + box.height; ++by) {
    for (int bx = box.x; bx < box.x + box.width; ++bx) {
      const int x0 = origin.x + bx * s, y0 = origin.y + by * s;
      const Rgb first = shot.At(x0, y0);
      bool same = true;
      for (int dy = 0; dy < s && same; ++dy) {
        for (int dx = 0; dx < s && same; ++dx) same = shot.At(x0 + dx, y0 + dy) == first;
      }
      if (!same) ++mixed;
    }
  }
  return mixed;
}

class NativeLook : public ::testing::TestWithParam<Look> {
 protected:
  void SetUp() override {
    if (!ThePrograms().native) {
      GTEST_SKIP() << "the game is an X11 client only here: built on FLTK without a Wayland "
                      "backend (Debian 12's FLTK 1.3)";
    }
    std::string pattern = (fs::temp_directory_path() / "zelkoria-wl-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    const int s = GetParam().scale;
    const std::string width = std::to_string(kScreenWidth * s);
    const std::string height = std::to_string(kScreenHeight * s);
    display_ = std::make_unique<desktop::PrivateDisplay>(
        dir_, /*withWindowManager=*/false,
        std::to_string(kScreenWidth * s + 16) + "x" + std::to_string(kScreenHeight * s + 16) +
            "x24");
    const std::string runtime = dir_ + "/runtime";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    env_ = {{"DISPLAY", display_->name()},    {"WAYLAND_DISPLAY", std::nullopt},
            {"XDG_RUNTIME_DIR", runtime},     {"XDG_CONFIG_HOME", dir_ + "/config"},
            {"GSETTINGS_BACKEND", "keyfile"}, {"DBUS_SESSION_BUS_ADDRESS", std::nullopt}};
    std::vector<std::string> argv{"dbus-run-session", "--"};
    if (GetParam().kind == CompositorKind::Mutter) {
      env_["MUTTER_DEBUG_DUMMY_MODE_SPECS"] = width + "x" + height;
      env_["MUTTER_DEBUG_DUMMY_MONITOR_SCALES"] = std::to_string(s);
      argv.insert(argv.end(), {"mutter", "--nested", "--wayland", "--no-x11", "--wayland-display",
                               "wayland-look"});
    } else {
      // A plain copy: kwin_wayland's file capability cannot be exec'd in every container.
      const std::string copy = dir_ + "/kwin_wayland";
      fs::copy_file("/usr/bin/kwin_wayland", copy);
      env_["KWIN_WAYLAND_NO_PERMISSION_CHECKS"] = "1";
      env_["QT_QPA_PLATFORM"] = std::nullopt;
      argv.insert(argv.end(), {copy, "--x11-display", display_->name(), "--width", width,
                               "--height", height, "--socket", "wayland-look"});
    }
    session_ = desktop::Child::Spawn(argv, env_, dir_ + "/compositor.log");
    ASSERT_TRUE(desktop::PollUntil(
                    60s,
                    [&] { return fs::exists(runtime + "/wayland-look") || !session_.Running(); },
                    50ms) &&
                session_.Running())
        << "the compositor did not start:\n"
        << desktop::TailOfFile(dir_ + "/compositor.log");
    env_["WAYLAND_DISPLAY"] = "wayland-look";
    env_["DISPLAY"] = std::nullopt;
    if (GetParam().kind == CompositorKind::Kwin && s != 1) {
      // Plasma's way to scale a screen; mutter took its scale at start.
      const auto status = desktop::RunToEnd({ThePrograms().outputScale, std::to_string(s)}, env_,
                                            dir_ + "/output_scale.log", 20s);
      ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
          << "kwin did not take scale " << s;
    }
  }

  void TearDown() override {
    if (game_.Started()) game_.Stop();
    if (session_.Started()) {
      // The compositor first, so that dbus-run-session ends its bus by itself.
      for (const int child : desktop::ChildrenOf(session_.pid())) kill(child, SIGTERM);
      if (!session_.WaitExit(10s)) session_.Stop();
    }
    display_.reset();
    if (dir_.empty()) return;
    if (!HasFailure())
      fs::remove_all(dir_);
    else
      std::cerr << "[ e2e ] logs and screenshot kept in " << dir_ << "\n";
  }

  std::string dir_;
  std::unique_ptr<desktop::PrivateDisplay> display_;
  desktop::EnvChanges env_;
  desktop::Child session_, game_;
};

TEST_P(NativeLook, DrawnAtTheScreensScaleAndShownPixelForPixel) {
  const int s = GetParam().scale;
  env_["FLTK_BACKEND"] = "wayland";
  game_ = desktop::Child::Spawn({ThePrograms().game}, env_, dir_ + "/game.log");
  desktop::XProbe x(display_->name());
  const scene::PixelRect client = scene::ClientArea();
  const scene::PixelRect blue = BlueLine();
  const scene::PixelRect picture = BoxOf(scene::ObjectKind::PictureBox);
  const scene::PixelRect label = BoxOf(scene::ObjectKind::Label);
  const desktop::Rect screen{0, 0, kScreenWidth * s, kScreenHeight * s};
  // Form1 found by its blue line, once the dragon and the text are drawn and the picture holds.
  Image shot, last;
  std::optional<desktop::Point> origin;
  const bool settled = desktop::PollUntil(
      60s,
      [&] {
        last = shot;
        shot = desktop::CaptureScreen(x.display(), screen);
        const auto top = FindBlueLineTop(shot, s);
        if (!top) return false;
        origin = desktop::Point{top->x - blue.x * s, top->y - blue.y * s};
        if (origin->x < 0 || origin->y < 0 || origin->x + client.width * s > shot.width() ||
            origin->y + client.height * s > shot.height())
          return false;
        const int dragon =
            shot.Count(origin->x + picture.x * s, origin->y + picture.y * s,
                       origin->x + (picture.x + picture.width) * s - 1,
                       origin->y + (picture.y + picture.height) * s - 1, desktop::IsPaleGrey);
        const int text =
            shot.Count(origin->x + label.x * s, origin->y + label.y * s,
                       origin->x + (label.x + label.width) * s - 1,
                       origin->y + (label.y + label.height) * s - 1, desktop::IsCyanText);
        return dragon > 0 && text > 0 && shot == last;
      },
      200ms);
  shot.SavePng(dir_ + "/compositor.png");
  ASSERT_TRUE(settled && origin) << "Form1 was never shown whole and still; the game's log:\n"
                                 << desktop::TailOfFile(dir_ + "/game.log");
  // The blue line runs its whole length at the scale, s pixels wide.
  EXPECT_EQ(
      shot.Count(origin->x + blue.x * s, origin->y + blue.y * s, origin->x + (blue.x + 1) * s - 1,
                 origin->y + (blue.y + blue.height) * s - 1, desktop::IsBlueDominant),
      s * s * blue.height);
  // The dragon enlarged pixel by pixel and not smoothed after: no block of it is mixed.
  EXPECT_EQ(MixedBlocks(shot, *origin, picture, s), 0);
  // Form1 as shown, for a person to look at: kept with the logs, and in ZELKORIA_E2E_SHOTS (a
  // directory) when that is set.
  Image form1(client.width * s, client.height * s);
  for (int y = 0; y < form1.height(); ++y) {
    for (int x = 0; x < form1.width(); ++x) form1.At(x, y) = shot.At(origin->x + x, origin->y + y);
  }
  form1.SavePng(dir_ + "/form1.png");
  if (const char* shots = getenv("ZELKORIA_E2E_SHOTS")) {
    EXPECT_TRUE(form1.SavePng(std::string(shots) + "/" + Name(GetParam().kind) + "_x" +
                              std::to_string(s) + ".png"));
  }
  // The text drawn at the scale, not a scale-1 picture enlarged: its glyphs' edges cut blocks.
  if (s > 1) {
    EXPECT_GT(MixedBlocks(shot, *origin, label, s), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Compositors, NativeLook,
    ::testing::Values(Look{CompositorKind::Mutter, 2}, Look{CompositorKind::Mutter, 3},
                      Look{CompositorKind::Kwin, 2}, Look{CompositorKind::Kwin, 3}),
    [](const auto& info) {
      return std::string(Name(info.param.kind)) + "_x" + std::to_string(info.param.scale);
    });

}  // namespace
}  // namespace wayland_e2e
