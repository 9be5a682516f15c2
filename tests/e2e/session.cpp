// Session: the life of one desktop + game, and the player's moves and observations on it.
// clang-format off
#include "confine/trap_rules.h"  // ahead of Xlib, whose None macro breaks it
// clang-format on

#include "session.h"

#include <sys/wait.h>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <sstream>
#include <thread>

#include "density.h"
#include "harness.h"
#include "options.h"
#include "polling.h"
#include "run_environment.h"
#include "x_input.h"

namespace e2e {
namespace {

std::string Seconds(std::chrono::milliseconds d) {
  std::ostringstream out;
  out << d.count() / 1000.0 << " s";
  return out.str();
}

std::string ScreenFor(const Surroundings& surroundings) {
  return surroundings.screen.empty() ? ScreenForScale(surroundings.scale) : surroundings.screen;
}

}  // namespace

Session::Session(const Surroundings& surroundings) : surroundings_(surroundings) {
  if (!RunSetupError().empty()) throw SessionFailure(RunSetupError());
  failuresAtStart_ = ::testing::UnitTest::GetInstance()->failed_test_count();
  dir_ = MakeTestDir();
  display_ = std::make_unique<PrivateDisplay>(dir_, surroundings.windowManager,
                                              ScreenFor(surroundings), surroundings.manager);
  x_ = std::make_unique<XProbe>(display_->name());
}

Session::~Session() {
  const bool throwing = std::uncaught_exceptions() > 0;  // its message has the diagnostics
  const bool failed = throwing || ::testing::Test::HasFailure() ||
                      ::testing::UnitTest::GetInstance()->failed_test_count() > failuresAtStart_;
  if (failed && x_) {
    if (!throwing && !diagnosed_) std::cout << "[ e2e ] " << Diagnostics() << "\n";
    if (!x_->Lost()) {
      CaptureScreen(x_->display(), Screen()).SavePng(dir_ + "/screen.png");
      std::cout << "[ e2e ] screenshot: " << dir_ << "/screen.png\n";
    }
  }
  game_.Stop();
  if (densitySet_ && GetOptions().wine) {
    try {
      SetDensity(1);  // the prefix is shared with the next tests
    } catch (const std::exception& e) {
      ADD_FAILURE() << "the prefix's density could not be set back: " << e.what();
    }
  }
  if (const std::string report = SanitizerReport(GameLog()); !report.empty()) {
    ADD_FAILURE() << "the game's log (" << GameLog() << ") holds a sanitizer report: " << report;
  }
  if (GetOptions().wine) EndWineProcesses(dir_ + "/wineserver.log");
  x_.reset();
  display_.reset();
}

void Session::Fail(const std::string& what) const {
  diagnosed_ = true;
  throw SessionFailure(what + "\n" + Diagnostics());
}

std::string Session::GameLog() const { return dir_ + "/game.log"; }

void Session::SetDensity(int scale) {
  const std::string command = DensityCommand(scale, GetOptions().wine);
  if (const int status = RunCommand(command, "density.log"); status != 0) {
    Fail("`" + command + "` " + DescribeStatus(status));
  }
}

void Session::Launch() {
  if (surroundings_.scale != 1 && !densitySet_) {
    SetDensity(surroundings_.scale);
    densitySet_ = true;
  }
  EnvChanges env = GameEnvironment(display_->name());
  for (const auto& [name, value] : surroundings_.env) env[name] = value;
  // Wine's traces for a test that fails now and then: they go to the game's log with its stderr,
  // after the channels a sitting reads itself, if any.
  if (const char* channels = std::getenv("ZELKORIA_E2E_WINEDEBUG"); channels && GetOptions().wine) {
    const auto own = surroundings_.env.find("WINEDEBUG");
    const bool reads = own != surroundings_.env.end() && own->second.has_value();
    env["WINEDEBUG"] = reads ? *own->second + "," + channels : channels;
  }
  std::string command = GetOptions().game;
  if (!surroundings_.arguments.empty()) command += " " + surroundings_.arguments;
  if (surroundings_.launcher.empty()) {
    game_ = Child::SpawnShell(command, env, GameLog());
  } else {
    std::vector<std::string> argv = surroundings_.launcher;
    argv.insert(argv.end(), {"sh", "-c", "exec " + command});
    game_ = Child::Spawn(argv, env, GameLog());
  }
}

void Session::AddToEnvironment(const EnvChanges& env) {
  for (const auto& [name, value] : env) surroundings_.env[name] = value;
}

void Session::StartWindowManager() {
  display_->StartWindowManager();
  // The manager frames the windows already there as it starts; wait until Form1 is one of them.
  Window root = None, parent = None;
  const bool framed = PollUntil(Patience(), [&] {
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(x_->display(), form1_, &root, &parent, &children, &count)) return false;
    if (children) XFree(children);
    return parent != root && x_->FindForm1(surroundings_.scale).has_value();
  });
  if (!framed) {
    Fail(surroundings_.manager + ", started late, did not frame Form1 within " +
         Seconds(Patience()));
  }
}

bool Session::EndServer(int signal) { return display_->EndServer(signal); }

void Session::Start() {
  Launch();
  const bool shown = PollUntil(Patience(), [&] {
    if (auto found = x_->FindForm1(surroundings_.scale)) form1_ = *found;
    return form1_ != None || !game_.Running();
  });
  if (form1_ == None && !game_.Running()) {
    Fail("the game " + DescribeStatus(*game_.ExitStatus()) + " before Form1 appeared");
  }
  if (!shown) {
    Fail("Form1 (viewable, titled \"Zelkoria\", " +
         std::to_string(kClientWidth * surroundings_.scale) + "x" +
         std::to_string(kClientHeight * surroundings_.scale) + ") did not appear within " +
         Seconds(Patience()));
  }
}

void Session::WaitUntilImprisoned() {
  // Under Wine the first hold may not last: Form1 coming to the front makes Wine's desktop
  // process reset the clip, and when that process gets to it after the game has taken its clip
  // it ends the game's pointer grab while Wine still reports the rectangle. The game takes it
  // again at the end of its settle time, or at once when it sees the pointer outside; but a press
  // sent in that moment is dropped by Wine before the game sees it. So under Wine the game is
  // taken to have loaded once the hold has lasted through the game's own settle time.
  using Clock = std::chrono::steady_clock;
  const std::chrono::milliseconds steady(GetOptions().wine ? zelkoria::confine::kSettleMs : 0);
  Clock::time_point heldSince{};
  bool holding = false, everHeld = false;
  Point read;
  const bool held = PollUntil(
      Patience(),
      [&] {
        const Clock::time_point now = Clock::now();
        if (!PointerConfined(&read)) {
          holding = false;
          return false;
        }
        if (!holding) heldSince = now;
        holding = everHeld = true;
        return now - heldSince >= steady;
      },
      std::chrono::milliseconds(50));
  if (!held) {
    std::ostringstream out;
    if (everHeld) {
      out << "the pointer was held to Form1's client area " << Client() << " but never for "
          << Seconds(steady) << " in a row within " << Seconds(Patience())
          << ": warped to (0,0), it last read back " << read;
    } else {
      out << "the pointer was never confined to Form1's client area " << Client() << " within "
          << Seconds(Patience()) << ": warped to (0,0), it read back " << read;
    }
    Fail(out.str());
  }
}

Rect Session::Client() const { return x_->RootRect(form1_).value_or(Rect{}); }

Point Session::ToRoot(Point client) const {
  const Rect c = Client();
  return {c.x + client.x, c.y + client.y};
}

void Session::Click(Point client, unsigned button) {
  ClickAt(x_->display(), ToRoot(client), button);
}

void Session::Drag(Point fromClient, Point toClient) {
  ButtonDownAt(x_->display(), ToRoot(fromClient));
  ButtonUpAt(x_->display(), ToRoot(toClient));
}

void Session::Press(KeySym key, bool shift) { TapKey(x_->display(), key, shift); }

void Session::WaitForFocus(Window window, const std::string& what) {
  if (!PollUntil(Patience(), [&] { return x_->HasFocus(window); })) {
    Fail(what + " never became the active window (keys would go elsewhere)");
  }
}

void Session::CloseFromWindowManager() { SendDeleteWindow(x_->display(), form1_); }

void Session::RunCloseCommand() { RunCommand(GetOptions().close, "close.log"); }

int Session::RunCommand(const std::string& command, const std::string& logName) {
  Child helper =
      Child::SpawnShell(command, GameEnvironment(display_->name()), dir_ + "/" + logName);
  const auto status = helper.WaitExit(Patience());
  if (!status) Fail("`" + command + "` did not end within " + Seconds(Patience()));
  return *status;
}

Point Session::WarpAndRead(Point root) {
  WarpPointer(x_->display(), root);
  return x_->Pointer();
}

Point Session::MoveAndRead(Point root) {
  FakeMotion(x_->display(), root);
  return x_->Pointer();
}

bool Session::Running() { return game_.Running(); }

Window Session::WaitForOneBox(const std::string& after) {
  std::vector<Window> boxes;
  if (!PollUntil(Patience(), [&] {
        boxes = x_->FindBoxes(form1_);
        return !boxes.empty() || !game_.Running();
      })) {
    Fail("no box titled \"Zelkoria\" appeared within " + Seconds(Patience()) + " " + after);
  }
  if (boxes.empty()) Fail("the game " + DescribeStatus(*game_.ExitStatus()) + " " + after);
  // A second box may be a moment behind the first.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  boxes = x_->FindBoxes(form1_);
  if (boxes.size() != 1) {
    Fail(std::to_string(boxes.size()) + " boxes are open " + after + ", expected exactly one");
  }
  return boxes.front();
}

void Session::WaitUntilNoBox(const std::string& after) {
  if (!PollUntil(Patience(), [&] { return x_->FindBoxes(form1_).empty(); })) {
    Fail("the box was still open " + Seconds(Patience()) + " " + after);
  }
}

bool Session::BoxAppearsDuringVigil() {
  return PollUntil(Vigil(), [&] { return !x_->FindBoxes(form1_).empty(); });
}

int Session::WaitForExit(const std::string& after, bool* sawBox) {
  bool boxSeen = false;
  const bool ended = PollUntil(Patience(), [&] {
    if (!x_->FindBoxes(form1_).empty()) boxSeen = true;
    return !game_.Running();
  });
  if (sawBox) *sawBox = boxSeen;
  if (!ended) Fail("the game was still running " + Seconds(Patience()) + " " + after);
  return *game_.ExitStatus();
}

bool Session::PointerConfined(Point* readBack) {
  const Point read = WarpAndRead({0, 0});
  if (readBack) *readBack = read;
  return Client().width > 0 && Client().Contains(read);
}

bool Session::PointerConfinedAfterFocusMove(Point* readBack) {
  // Well above the game's own check period, so a loaded machine does not read a gap as a fault.
  constexpr std::chrono::milliseconds kRegrabGrace(500);
  if (!GetOptions().wine) return PointerConfined(readBack);
  Point read;
  const bool held = PollUntil(
      kRegrabGrace, [&] { return PointerConfined(&read); }, std::chrono::milliseconds(10));
  if (readBack) *readBack = read;
  return held;
}

bool Session::PointerFreed(Point* readBack) {
  Point read;
  const auto atCorner = [&] { return (read = WarpAndRead({0, 0})) == Point{0, 0}; };
  const bool freed = PollUntil(Patience(), atCorner);
  if (readBack) *readBack = read;
  return freed;
}

Image Session::SettledScreenshot(const Rect& area, const std::vector<Rect>& parts) {
  return SettledCapture(x_->display(), area, parts, Patience());
}

std::string Session::Diagnostics() const {
  std::ostringstream out;
  out << "display " << display_->name() << ", Form1 0x" << std::hex << form1_ << std::dec
      << " client " << Client() << "; " << x_->DescribeWindows();
  if (const auto status = game_.ExitStatus()) out << "\n  the game " << DescribeStatus(*status);
  out << "\n  game log (" << GameLog() << "):\n" << TailOfFile(GameLog(), 1500);
  return out.str();
}

}  // namespace e2e
