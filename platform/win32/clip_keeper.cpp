// The memory of the confinement rectangle and its restoration. The rectangle is kept exactly
// as the core gave it: the core takes the client area at the load (and again after a move of
// Form1), so it is never recomputed here.
#include "platform/win32/clip_keeper.h"

namespace zelkoria::win32 {
namespace {

// Under Wine the drop can come from another thread after our windows' own activation
// messages have been handled (the desktop process resets the clip when the X focus passes
// through a window that is not Wine's), so a check runs for a while after each change of
// foreground to catch what those messages cannot. A reset shows in GetClipCursor at once, so
// the check is quick and frequent: the player is free for no longer than its period. Once
// settled it stops: no wake-ups while idle.
constexpr UINT kCheckMilliseconds = 25;
// What GetClipCursor cannot show (a grab Wine let go of, below) is mended by retaking the
// rectangle unasked, which costs Wine a new grab each time: at this slower pace.
constexpr DWORD kRetakeMilliseconds = 200;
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
DWORD g_retakenAt = 0;

bool Ours(HWND window) {
  DWORD process = 0;
  return ::GetWindowThreadProcessId(window, &process) != 0 && process == ::GetCurrentProcessId();
}

void Restore(bool onTimer);

void CALLBACK CheckConfinement(HWND, UINT, UINT_PTR, DWORD) { Restore(true); }

// A thread timer: every message loop of this thread runs it, the box's modal one too.
// A period of 0 stops it.
void RunChecks(UINT period) {
  if (period == g_checkPeriod) return;
  if (g_checkTimer != 0) ::KillTimer(nullptr, g_checkTimer);
  g_checkTimer = period != 0 ? ::SetTimer(nullptr, 0, period, CheckConfinement) : 0;
  g_checkPeriod = g_checkTimer != 0 ? period : 0;
}

// An activation message retakes the rectangle while the foreground settles; the quick
// timer checks retake it only when it is gone, or at the slower pace.
void Restore(bool onTimer) {
  // ClipCursor may send messages of its own (Wine makes a window for it), which the box's
  // hook would bring back here.
  static bool restoring = false;
  if (!g_held || restoring) return;
  restoring = true;
  const DWORD tick = ::GetTickCount();
  HWND front = ::GetForegroundWindow();
  const bool frontChanged = front != g_front;
  if (frontChanged) {
    g_front = front;
    g_frontSince = tick;
  }
  const bool settling = tick - g_frontSince < kSettleMilliseconds;
  const bool taking = tick - g_heldSince < kTakeMilliseconds;
  RECT now{};
  const bool inForce = ::GetClipCursor(&now) && ::EqualRect(&now, &g_rect);
  const bool retakeDue = (settling || taking) &&
                         (!onTimer || frontChanged || tick - g_retakenAt >= kRetakeMilliseconds);
  if (Ours(front) && (retakeDue || !inForce)) {
    ::ClipCursor(&g_rect);
    g_retakenAt = tick;
  }
  // Activation messages bring us back here whenever the foreground changes again.
  RunChecks(settling ? kCheckMilliseconds : taking ? kTakeCheckMilliseconds : 0);
  restoring = false;
}

}  // namespace

void KeepConfinement(const RECT* rect) {
  g_held = rect != nullptr;
  if (g_held) {
    g_rect = *rect;
    g_heldSince = g_retakenAt = ::GetTickCount();
    g_front = nullptr;  // settle afresh from now
  }
  RunChecks(g_held ? kCheckMilliseconds : 0);
}

bool HeldConfinement(RECT* rect) {
  if (g_held) *rect = g_rect;
  return g_held;
}

void RestoreLostConfinement() { Restore(false); }

}  // namespace zelkoria::win32
