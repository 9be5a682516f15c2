// What the trap keeper asks of Windows: how Form1 and the clip stand, and a later look. The clip
// is one setting for the whole system, held by convention by the window in front: Form1 counts
// only while it or its box is the foreground window and it is not minimised.
//
// Windows keeps a clip it reports. Wine reports the rectangle even when its pointer grab behind
// it failed (another X client held the pointer), was dropped as the foreground changed, or lost
// its confinement to another client's refused grab; there the clip is only ever Unsure, and
// shows that it does not hold when it is gone, when the pointer is seen outside, or while the
// pointer moves (Wine then reports its own copy of the position, kept inside the clip). The
// motion comes as raw input, even against the edge where the position stays put, and asks for
// a look; an idle trap is only looked at every few seconds, and each look, a dozen trips to
// Wine's server, reads nothing it can keep (the screen) and sets no timer already running.
#include "platform/win32/trap_watch.h"

#include <wtsapi32.h>

#include "platform/platform.h"
#include "platform/win32/confine_cursor.h"
#include "platform/win32/input_watch.h"
#include "platform/win32/system_library.h"
#include "platform/win32/window.h"

namespace zelkoria::win32 {
namespace {

struct ClipWatch {
  bool sessionEnding = false;
  HWND front = nullptr;      // the foreground window at the last look, and since when
  ULONGLONG frontSince = 0;  // a 64-bit tick count: GetTickCount's wraps after 49.7 days
  UINT_PTR timer = 0;
  int timerMs = 0;  // its period: a look that asks for the same again leaves it running
  RECT screen{};    // the virtual screen, read again after a display change
  bool screenRead = false;
  DWORD motionLookAt = 0;  // the last look the pointer's motion asked for
};

// Wine reads the pointer from X only once it has been still for 100 ms; while it moves, Wine
// reports its own copy, kept inside the clip even when the grab has let the pointer out.
constexpr DWORD kStillMs = 250;
// The pointer's motion asks for a look (a take, Hold) at most this often.
constexpr DWORD kMotionLookMs = 1000;

ClipWatch g_watch;

bool Ours(HWND window) {
  DWORD process = 0;
  return window != nullptr && ::GetWindowThreadProcessId(window, &process) != 0 &&
         process == ::GetCurrentProcessId();
}

// Read once per display change: under Wine every reading asks the server several times, and a
// look reads it twice.
RECT VirtualScreen() {
  if (!g_watch.screenRead) {
    const int x = ::GetSystemMetrics(SM_XVIRTUALSCREEN), y = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    g_watch.screen = {x, y, x + ::GetSystemMetrics(SM_CXVIRTUALSCREEN),
                      y + ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    g_watch.screenRead = true;
  }
  return g_watch.screen;
}

// The system keeps a clip within the screen, and reports it so.
bool ClipShowsOurs() {
  const RECT screen = VirtualScreen();
  RECT asked{}, ours{}, now{};
  return ConfinementRect(&asked) && ::IntersectRect(&ours, &asked, &screen) &&
         ::GetClipCursor(&now) && ::EqualRect(&now, &ours);
}

// Visible, not minimised, and some of its client area on screen: a clip to a rectangle off the
// screen would hold the pointer at an edge, nowhere near the game.
bool Shown(HWND form1) {
  if (form1 == nullptr || !::IsWindowVisible(form1) || ::IsIconic(form1)) return false;
  RECT client{}, onScreen{};
  ::GetClientRect(form1, &client);
  ::MapWindowPoints(form1, nullptr, reinterpret_cast<POINT*>(&client), 2);
  const RECT screen = VirtualScreen();
  return ::IntersectRect(&onScreen, &client, &screen) != FALSE;
}

platform::ClipHold Hold() {
  using platform::ClipHold;
  if (!ClipShowsOurs()) return ClipHold::Lost;
  RECT asked{};
  POINT at{};
  ConfinementRect(&asked);
  if (!ConfinementHeld() || (::GetCursorPos(&at) && !::PtInRect(&asked, at))) {
    return ClipHold::Slipped;
  }
  if (SystemShowsItsClip()) return ClipHold::Held;
  // Under Wine a moving pointer read inside may be a copy of one that another client's refused
  // grab let out of the confinement: taken again. A still pointer was read where X has it.
  LASTINPUTINFO input{sizeof input, 0};
  const bool moving = ::GetLastInputInfo(&input) && ::GetTickCount() - input.dwTime < kStillMs;
  return moving ? ClipHold::Slipped : ClipHold::Unsure;
}

void CALLBACK CheckDue(HWND, UINT, UINT_PTR, DWORD) { app::Form1_CheckTrap(); }

}  // namespace

// Wine says who it is through ntdll; Windows has no such export.
bool SystemShowsItsClip() {
  static const bool shows =
      ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") == nullptr;
  return shows;
}

void RequestTrapCheck() {
  if (HWND form1 = Form1Window()) ::PostMessageW(form1, kCheckTrapMessage, 0, 0);
}

void AskForClipAgain() {
  DoubtConfinement();
  g_watch.screenRead = false;  // a display change among the reasons
  RequestTrapCheck();
}

void NotePointerInput() {
  RECT asked{};
  if (ConfinementRect(&asked) && !ClipShowsOurs() && Ours(::GetForegroundWindow())) {
    RequestTrapCheck();
  }
}

void NotePointerMotion() {
  const DWORD now = ::GetTickCount();
  RECT asked{};
  if (!ConfinementRect(&asked) || now - ConfinementTakenAt() < kMotionLookMs ||
      now - g_watch.motionLookAt < kMotionLookMs) {
    return;
  }
  g_watch.motionLookAt = now;
  RequestTrapCheck();
}

void WatchPointerMotion(HWND form1) {
  if (SystemShowsItsClip()) return;  // Windows: a clip it shows holds, and nothing need run
  const RAWINPUTDEVICE mouse{
      .usUsagePage = 0x01, .usUsage = 0x02, .dwFlags = 0, .hwndTarget = form1};
  ::RegisterRawInputDevices(&mouse, 1, sizeof mouse);
}

void SessionMayEnd() {
  g_watch.sessionEnding = true;
  app::Form1_CheckTrap();  // let go before the answer
}

void SessionGoesOn() {
  g_watch.sessionEnding = false;
  AskForClipAgain();
}

void WatchSessionUnlock(HWND form1) {
  using Register = BOOL(WINAPI*)(HWND, DWORD);
  if (auto registerFor =
          SystemFunction<Register>(L"wtsapi32.dll", "WTSRegisterSessionNotification")) {
    registerFor(form1, NOTIFY_FOR_THIS_SESSION);
  }
}

}  // namespace zelkoria::win32

namespace zelkoria::platform {

TrapFacts ObserveTrap() {
  win32::ClipWatch& w = win32::g_watch;
  HWND form1 = win32::Form1Window();
  HWND front = ::GetForegroundWindow();
  const ULONGLONG now = ::GetTickCount64();
  if (front != w.front) {
    w.front = front;
    w.frontSince = now;
  }
  return {.shown = win32::Shown(form1),
          .inFront = win32::Ours(front) && !w.sessionEnding,
          .frontAgeMs = platform::ElapsedMs(w.frontSince, now),
          .hold = win32::Hold(),
          .idleMs = win32::IdleMs()};
}

// A thread timer: every message loop of this thread runs it, the box's modal one too.
void ScheduleTrapCheck(int milliseconds) {
  win32::ClipWatch& w = win32::g_watch;
  if (milliseconds <= 0) {
    if (w.timer != 0) ::KillTimer(nullptr, w.timer);
    w.timer = 0;
    w.timerMs = 0;
    return;
  }
  // The timer repeats: each look asking for the next at the same pace costs nothing (under
  // Wine, setting a timer is one more trip to its server).
  if (w.timer != 0 && w.timerMs == milliseconds) return;
  w.timer = ::SetTimer(nullptr, w.timer, static_cast<UINT>(milliseconds), win32::CheckDue);
  w.timerMs = w.timer != 0 ? milliseconds : 0;
}

}  // namespace zelkoria::platform
