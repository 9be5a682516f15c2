// The idle watch: a single thread timer, set for the moment the idle time asked for would be
// reached and set again from the last input when it finds the player was there meanwhile. Once
// it is reached, raw keyboard and mouse input to Form1 are asked for until the first of them
// (Wine keeps the mouse's for its motion watch), and that input brings a look.
#include "platform/win32/input_watch.h"

#include "platform/platform.h"
#include "platform/win32/trap_watch.h"
#include "platform/win32/window.h"

namespace zelkoria::win32 {
namespace {

struct IdleWatch {
  int idleMs = 0;   // the idle time asked for; 0: none
  DWORD since = 0;  // when it was asked for, which counts as input
  UINT_PTR timer = 0;
  bool waiting = false;  // reached: the first input is listened for
};

IdleWatch g_idle;

void CALLBACK IdleDue(HWND, UINT, UINT_PTR, DWORD);

void SetIdleTimer(int milliseconds) {
  g_idle.timer = ::SetTimer(nullptr, g_idle.timer, static_cast<UINT>(milliseconds), IdleDue);
}

void StopIdleTimer() {
  if (g_idle.timer != 0) ::KillTimer(nullptr, g_idle.timer);
  g_idle.timer = 0;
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
  const int idle = IdleMs();
  if (idle < g_idle.idleMs) return SetIdleTimer(g_idle.idleMs - idle);
  StopIdleTimer();
  g_idle.waiting = true;
  ListenForInput(true);
  app::Form1_CheckTrap();
}

}  // namespace

// Wine counts only the input its own windows get: the click or key that started the game went
// to another program, maybe long ago by Wine's count. So the watch's start counts as input too.
int IdleMs() {
  LASTINPUTINFO input{sizeof input, 0};
  const DWORD now = ::GetTickCount();
  DWORD idle = now - g_idle.since;  // wraps as both do
  if (::GetLastInputInfo(&input) && now - input.dwTime < idle) idle = now - input.dwTime;
  return idle > 0x7fffffffu ? 0x7fffffff : static_cast<int>(idle);
}

void NoteInput() {
  if (!g_idle.waiting) return;
  const int idle = IdleMs();
  if (idle >= g_idle.idleMs) return;  // not the player's: nothing new in the system's count
  g_idle.waiting = false;
  ListenForInput(false);
  SetIdleTimer(g_idle.idleMs - idle);
  RequestTrapCheck();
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
  const int idle = win32::IdleMs();
  win32::SetIdleTimer(idle < w.idleMs ? w.idleMs - idle : 1);
}

}  // namespace zelkoria::platform
