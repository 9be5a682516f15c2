// The fake backend: the seam's functions over a recorded, display-less world.
#include "platform/fake/fake_platform.h"

#include "scene/units.h"

namespace zelkoria::fake {
namespace {
World g_world;
std::vector<Call> g_calls;
// The rectangle last set through ClipCursor; DropClip empties it, and ObserveTrap then reports the
// clip as Lost.
std::optional<platform::RECT> g_clip;
// Set by SlipClip and cleared by every ClipCursor call, so a slip lasts only until the next take
// or release.
bool g_slipped = false;
int g_nextCheckMs = 0;
int g_idleWatchMs = 0;
}  // namespace

void Reset(World world) {
  g_world = world;
  g_calls.clear();
  g_clip.reset();
  g_slipped = false;
  g_nextCheckMs = 0;
  g_idleWatchMs = 0;
  // Once the fake state is cleared, the core's own state starts afresh through its creation entry
  // point.
  app::Form1_Initialize();
}
void ChangeWorld(World world) {
  g_world = world;
  // The clip, its slip and the requested check and idle times are kept, so only the world and the
  // log change.
  g_calls.clear();
}
void DropClip() { g_clip.reset(); }
void SlipClip() { g_slipped = true; }
const std::vector<Call>& Calls() { return g_calls; }
std::vector<std::string> CallNames() {
  std::vector<std::string> names;
  for (const Call& call : g_calls) names.push_back(call.what);
  return names;
}
std::optional<platform::RECT> Clip() { return g_clip; }
int NextCheckMs() { return g_nextCheckMs; }
int IdleWatchMs() { return g_idleWatchMs; }

}  // namespace zelkoria::fake

namespace zelkoria::platform {
using fake::Call;
using fake::g_calls;
using fake::g_world;

bool GetClientRect(WindowHandle window, RECT* rect) {
  // An unreadable or foreign window fails without being logged, so the log holds only reads that
  // succeeded.
  if (window != g_world.form1 || !g_world.readable) return false;
  *rect = {0, 0, g_world.clientWidth, g_world.clientHeight};
  g_calls.push_back({.what = "GetClientRect", .rect = *rect});
  return true;
}

bool ClientToScreen(WindowHandle window, POINT* point) {
  if (window != g_world.form1) return false;
  point->x += g_world.originX;
  point->y += g_world.originY;
  g_calls.push_back({.what = "ClientToScreen", .point = *point});
  return true;
}

void ClipCursor(const RECT* rect) {
  Call call{.what = "ClipCursor"};
  if (rect != nullptr) {
    call.rect = *rect;
    call.hasRect = true;
    fake::g_clip = *rect;
  } else {
    fake::g_clip.reset();
  }
  fake::g_slipped = false;
  g_calls.push_back(call);
}

TrapFacts ObserveTrap() {
  // No clip reads as Lost and a slip as Slipped; otherwise the world's takes decides, so setting
  // takes to Slipped foils every take and Unsure acts as a system that cannot show the clip holds.
  return {.shown = g_world.shown,
          .inFront = g_world.inFront,
          .frontAgeMs = g_world.frontAgeMs,
          .hold = !fake::g_clip     ? ClipHold::Lost
                  : fake::g_slipped ? ClipHold::Slipped
                                    : g_world.takes,
          .locked = g_world.locked,
          .keyboardTakenMs = g_world.keyboardTakenMs,
          .lockAskedMs = g_world.lockAskedMs,
          .idleMs = g_world.idleMs};
}

void ScheduleTrapCheck(int milliseconds) { fake::g_nextCheckMs = milliseconds; }
void WatchInputIdle(int milliseconds) { fake::g_idleWatchMs = milliseconds; }

WindowHandle Form1Handle() { return g_world.form1; }

void ShowMessage(std::string_view text) {
  g_calls.push_back({.what = "ShowMessage", .text = std::string(text)});
}

void EndProgram() {
  g_calls.push_back({.what = "EndProgram"});
  // Throwing keeps the [[noreturn]] promise and lets a test catch ProgramEnded once the call is
  // logged.
  throw fake::ProgramEnded{};
}

std::uint32_t SystemColorRgb(int index) { return scene::FallbackSystemColorRgb(index); }

int RunStartupWindow() { return 0; }

}  // namespace zelkoria::platform
