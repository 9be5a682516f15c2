// form1_screenshot: the picture of Form1 the README shows (scripts/make-screenshot.sh runs it).
// The game runs on a private Xvfb with openbox; its window, frame included, is taken once every
// object of the scene shows something and the screen has stopped changing.
#include <stdlib.h>

#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "display.h"
#include "image.h"
#include "polling.h"
#include "process.h"
#include "scene/geometry.h"
#include "x_probe.h"

namespace {

namespace scene = zelkoria::scene;
using namespace desktop;

constexpr std::chrono::seconds kPatience(10);
constexpr char kUsage[] = "usage: form1_screenshot --game \"<command>\" --output FILE.png";

// Every object but the lines, in Form1's client pixels: each must be painted before the shot.
std::vector<Rect> ObjectBoxes() {
  std::vector<Rect> boxes;
  for (const scene::SceneObject& object : scene::kScene) {
    if (object.kind == scene::ObjectKind::Line) continue;
    const scene::PixelRect box = scene::BoxPixels(object);
    boxes.push_back({box.x, box.y, box.width, box.height});
  }
  return boxes;
}

// Throws with what went wrong; the logs stay in logDir.
void Shoot(const std::string& game, const std::string& output, const std::string& logDir) {
  PrivateDisplay display(logDir);
  XProbe x(display.name());
  const std::string gameLog = logDir + "/game.log";
  Child child = Child::SpawnShell(game, {{"DISPLAY", display.name()}}, gameLog);
  std::optional<Window> form1;
  PollUntil(kPatience, [&] { return (form1 = x.FindForm1()) || !child.Running(); });
  const std::optional<Rect> client = form1 ? x.RootRect(*form1) : std::nullopt;
  if (!client) {
    throw std::runtime_error("Form1 did not appear; the game's log:\n" + TailOfFile(gameLog));
  }
  bool settled = false;
  SettledCapture(x.display(), *client, ObjectBoxes(), kPatience, &settled);
  const std::optional<Rect> framed = x.OuterRect(*form1);
  if (!settled || !framed) throw std::runtime_error("Form1 was not painted whole and still");
  const Image shot = CaptureScreen(x.display(), *framed);
  if (!shot.SavePng(output)) throw std::runtime_error("cannot write " + output);
  std::cout << output << ": " << shot.width() << "x" << shot.height() << "\n";
  child.Stop();
}

}  // namespace

int main(int argc, char** argv) {
  std::string game, output;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--game") game = argv[i + 1];
    if (option == "--output") output = argv[i + 1];
  }
  if (argc != 5 || game.empty() || output.empty()) {
    std::cerr << kUsage << "\n";
    return 2;
  }
  EndChildrenOnSignals();
  char logDir[] = "/tmp/zelkoria-screenshot-XXXXXX";
  if (mkdtemp(logDir) == nullptr) {
    std::cerr << "form1_screenshot: cannot make a directory in /tmp\n";
    return 1;
  }
  try {
    Shoot(game, output, logDir);
  } catch (const std::exception& e) {
    std::cerr << "form1_screenshot: " << e.what() << "\n(logs kept in " << logDir << ")\n";
    return 1;
  }
  std::filesystem::remove_all(logDir);
  return 0;
}
