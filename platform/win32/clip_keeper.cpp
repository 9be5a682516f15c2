// The memory of the confinement rectangle and its restoration. The rectangle is kept exactly
// as the core gave it: the core takes the client area at the load (and again after a move of
// Form1), so it is never recomputed here.
#include "platform/win32/clip_keeper.h"

namespace zelkoria::win32 {
namespace {

// Under Wine the drop can come from another thread after our windows' own activation
// messages have been handled, so a check runs for a while after each change of foreground
// to catch what those messages cannot. Once settled it stops: no wake-ups while idle.
constexpr UINT kCheckMilliseconds = 200;
// While only a foreign grab may be in the way, a slower pace does: each retake costs Wine a
// round of work, and the player is not held meanwhile either way.
constexpr UINT kTakeCheckMilliseconds = 1000;
// Right after the foreground changes, Wine may still release its pointer grab while leaving
// the clip rectangle in place, so GetClipCursor cannot be trusted: the rectangle is put back
// unasked for this long.
constexpr DWORD kSettleMilliseconds = 1000;
// Likewise after a rectangle is taken: another client may hold the pointer at that moment, and
// Wine then reports the clip as set although its grab failed. The rectangle is put back unasked
// while such a grab may still let go.
constexpr DWORD kTakeMilliseconds = 5000;

bool g_held = false;
RECT g_rect{};
UINT_PTR g_checkTimer = 0;
UINT g_checkPeriod = 0;
HWND g_front = nullptr;
DWORD g_frontSince = 0;
DWORD g_heldSince = 0;

bool Ours(HWND window) {
  DWORD process = 0;
  return ::GetWindowThreadProcessId(window, &process) != 0 && process == ::GetCurrentProcessId();
}

void CALLBACK CheckConfinement(HWND, UINT, UINT_PTR, DWORD) { RestoreLostConfinement(); }

// A thread timer: every message loop of this thread runs it, the box's modal one too.
// A period of 0 stops it.
void RunChecks(UINT period) {
  if (period == g_checkPeriod) return;
  if (g_checkTimer != 0) ::KillTimer(nullptr, g_checkTimer);
  g_checkTimer = period != 0 ? ::SetTimer(nullptr, 0, period, CheckConfinement) : 0;
  g_checkPeriod = g_checkTimer != 0 ? period : 0;
}

}  // namespace

void KeepConfinement(const RECT* rect) {
  g_held = rect != nullptr;
  if (g_held) {
    g_rect = *rect;
    g_heldSince = ::GetTickCount();
    g_front = nullptr;  // settle afresh from now
  }
  RunChecks(g_held ? kCheckMilliseconds : 0);
}

bool HeldConfinement(RECT* rect) {
  if (g_held) *rect = g_rect;
  return g_held;
}

void RestoreLostConfinement() {
  // ClipCursor may send messages of its own (Wine makes a window for it), which the box's
  // hook would bring back here.
  static bool restoring = false;
  if (!g_held || restoring) return;
  restoring = true;
  HWND front = ::GetForegroundWindow();
  if (front != g_front) {
    g_front = front;
    g_frontSince = ::GetTickCount();
  }
  const DWORD tick = ::GetTickCount();
  const bool settling = tick - g_frontSince < kSettleMilliseconds;
  const bool taking = tick - g_heldSince < kTakeMilliseconds;
  RECT now{};
  const bool inForce = ::GetClipCursor(&now) && ::EqualRect(&now, &g_rect);
  if (Ours(front) && (settling || taking || !inForce)) ::ClipCursor(&g_rect);
  // Activation messages bring us back here whenever the foreground changes again.
  RunChecks(settling ? kCheckMilliseconds : taking ? kTakeCheckMilliseconds : 0);
  restoring = false;
}

}  // namespace zelkoria::win32
