// The idle watch: one timer of Form1's, set for the moment the idle time asked for would be
// reached and set again from the last input when it finds the player was there meanwhile. Once
// it is reached, raw keyboard and mouse input to Form1 are asked for until the player is back
// (Wine keeps the mouse's for its motion watch), and the idle time stays reached till then:
// under Wine, letting the clip go makes a pointer event of its own, which GetLastInputInfo
// counts as input but neither moves the pointer nor presses anything.
#include "platform/win32/input_watch.h"

#include "platform/platform.h"
#include "platform/win32/trap_watch.h"
#include "platform/win32/window.h"

namespace zelkoria::win32 {
namespace {

struct IdleWatch {
  int idleMs = 0;        // the idle time asked for; 0: none
  DWORD since = 0;       // when it was asked for, which counts as input
  bool waiting = false;  // reached: the player's return is listened for
  DWORD reachedAt = 0;   // when it was reached, with the idle time then
  int idleAtReach = 0;
  POINT at{};  // and where the pointer was
};

IdleWatch g_idle;

void CALLBACK IdleDue(HWND, UINT, UINT_PTR, DWORD);

// Form1's own timer, apart from the trap keeper's thread timer: the two are set and stopped
// in each other's callbacks.
void SetIdleTimer(int milliseconds) {
  if (HWND form1 = Form1Window()) {
    ::SetTimer(form1, kIdleTimer, static_cast<UINT>(milliseconds), IdleDue);
  }
}

void StopIdleTimer() {
  if (HWND form1 = Form1Window()) ::KillTimer(form1, kIdleTimer);
}

int Saturated(DWORD ms) { return ms > 0x7fffffffu ? 0x7fffffff : static_cast<int>(ms); }

// Wine counts only the input its own windows get: the click or key that started the game went
// to another program, maybe long ago by Wine's count. So the watch's start counts as input too.
int SystemIdleMs() {
  LASTINPUTINFO input{sizeof input, 0};
  const DWORD now = ::GetTickCount();
  DWORD idle = now - g_idle.since;  // wraps as both do
  if (::GetLastInputInfo(&input) && now - input.dwTime < idle) idle = now - input.dwTime;
  return Saturated(idle);
}

// Raw input reaches Form1's queue, which every message loop of this thread serves, the box's
// modal one too. Legacy key and mouse messages go on as before.
void ListenForInput(bool on) {
  HWND form1 = Form1Window();
  if (form1 == nullptr) return;
  const DWORD flags = on ? 0 : RIDEV_REMOVE;
  HWND target = on ? form1 : nullptr;
  const RAWINPUTDEVICE devices[] = {
      {.usUsagePage = 0x01, .usUsage = 0x06, .dwFlags = flags, .hwndTarget = target},  // keyboard
      {.usUsagePage = 0x01, .usUsage = 0x02, .dwFlags = flags, .hwndTarget = target},  // mouse
  };
  const UINT count = on || SystemShowsItsClip() ? 2 : 1;
  ::RegisterRawInputDevices(devices, count, sizeof devices[0]);
}

void CALLBACK IdleDue(HWND, UINT, UINT_PTR, DWORD) {
  if (g_idle.idleMs <= 0) return StopIdleTimer();
  const int idle = SystemIdleMs();
  if (idle < g_idle.idleMs) return SetIdleTimer(g_idle.idleMs - idle);
  StopIdleTimer();
  g_idle.waiting = true;
  g_idle.reachedAt = ::GetTickCount();
  g_idle.idleAtReach = idle;
  ::GetCursorPos(&g_idle.at);
  ListenForInput(true);
  app::Form1_CheckTrap();
}

void PlayerIsBack() {
  g_idle.waiting = false;
  ListenForInput(false);
  SetIdleTimer(g_idle.idleMs);
  RequestTrapCheck();
}

}  // namespace

int IdleMs() {
  if (!g_idle.waiting) return SystemIdleMs();
  const DWORD idle = static_cast<DWORD>(g_idle.idleAtReach) + (::GetTickCount() - g_idle.reachedAt);
  return Saturated(idle);
}

void NoteRawInput(HRAWINPUT input) {
  if (!g_idle.waiting) return;
  RAWINPUT data{};
  UINT size = sizeof data;
  if (::GetRawInputData(input, RID_INPUT, &data, &size, sizeof(RAWINPUTHEADER)) == UINT(-1)) {
    return;
  }
  const RAWMOUSE& mouse = data.data.mouse;
  if (data.header.dwType == RIM_TYPEKEYBOARD || mouse.usButtonFlags != 0) return PlayerIsBack();
  if (data.header.dwType != RIM_TYPEMOUSE) return;
  if ((mouse.usFlags & MOUSE_MOVE_ABSOLUTE) != 0) return NotePointerOver();  // a place, not a move
  if (mouse.lLastX != 0 || mouse.lLastY != 0) PlayerIsBack();
}

void NotePointerOver() {
  if (!g_idle.waiting) return;
  POINT now{};
  if (::GetCursorPos(&now) && (now.x != g_idle.at.x || now.y != g_idle.at.y)) PlayerIsBack();
}

}  // namespace zelkoria::win32

namespace zelkoria::platform {

void WatchInputIdle(int milliseconds) {
  win32::IdleWatch& w = win32::g_idle;
  if (w.waiting) win32::ListenForInput(false);
  w.waiting = false;
  w.idleMs = milliseconds > 0 ? milliseconds : 0;
  if (w.idleMs == 0) return win32::StopIdleTimer();
  w.since = ::GetTickCount();
  win32::SetIdleTimer(w.idleMs);
}

}  // namespace zelkoria::platform
