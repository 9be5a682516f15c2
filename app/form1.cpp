// Form1's life cycle and notification handlers: created, loaded (from then on the trap is
// kept), gone (a way out or a close: the cursor is freed and the program ends). Clicks go to
// the responses, keys to the keyboard order.
#include <optional>

#include "confine/trap_keeper.h"
#include "platform/platform.h"
#include "responses/click_responses.h"
#include "scene/geometry.h"

namespace zelkoria::app {
namespace {

enum class Form1State { Created, Loaded, Gone };

Form1State g_state = Form1State::Created;
struct Point {
  int x, y;
};
std::optional<Point> g_press;  // where the left button went down, until it goes up

// Every way out and every close: nothing takes the trap after this.
[[noreturn]] void ReleaseAndEnd() {
  if (g_state != Form1State::Gone) {
    g_state = Form1State::Gone;
    confine::ReleaseTrap();
  }
  platform::EndProgram();
}

}  // namespace

void Form1_Initialize() {
  g_state = Form1State::Created;
  g_press.reset();
  confine::ForgetTrap();
}

void Form1_Load() {
  if (g_state != Form1State::Created) return;
  g_state = Form1State::Loaded;
  Form1_CheckTrap();
}

void Form1_CloseRequested() { ReleaseAndEnd(); }

void Form1_CheckTrap() { confine::KeepTrap(g_state == Form1State::Loaded); }

void Form1_LockRequested() { confine::GiveWayToLock(g_state == Form1State::Loaded); }

void Form1_LeftButtonDown(int x, int y) { g_press = Point{x, y}; }

void Form1_LeftButtonUp(int x, int y) {
  if (!g_press) return;
  const Point press = *g_press;
  g_press.reset();
  if (const auto target = scene::ClickTarget(press.x, press.y, x, y)) Form1_Click(*target);
}

void Form1_Click(scene::ObjectName object) {
  if (responses::RespondToClick(object)) ReleaseAndEnd();
}

scene::ObjectName Form1_KeyDown(scene::ObjectName focused, scene::Key key, bool shift) {
  const scene::KeyOutcome outcome = scene::AfterKey(focused, key, shift);
  if (outcome.pressesButton) Form1_Click(outcome.focus);
  return outcome.focus;
}

}  // namespace zelkoria::app
