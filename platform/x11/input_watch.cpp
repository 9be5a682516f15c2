// A keyboard grab by another client reaches the window that had the focus as FocusOut with mode
// NotifyGrab (and FocusIn with NotifyUngrab when it ends): every locker takes the keyboard, most
// before the pointer. Under a lock the locker moves its own grabs about, the unlock included,
// and some take the keyboard once more as their window goes (mate-screensaver): those start no
// give-way, or the trap would come back late after the unlock.
// The idle time is the SYNC extension's IDLETIME counter, which the server keeps; two alarms
// say when it passes the time asked for and when input brings it back below.
#include "platform/x11/input_watch.h"

#include <FL/x.H>
#include <X11/Xlib-xcb.h>
#include <X11/extensions/sync.h>
#include <xcb/sync.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/platform.h"
#include "platform/x11/screen_lock.h"

namespace zelkoria::x11 {
namespace {

// How long after a lock's window goes a keyboard grab is still the locker's leaving.
constexpr std::chrono::milliseconds kLockerLeaving{1000};

std::optional<std::uint64_t> g_keyboardTakenAt;  // steady milliseconds
XSyncCounter g_idleCounter = None;               // None: the server has no idle counter
int g_syncEventBase = -1;
XSyncAlarm g_idleAlarm = None;  // the idle time has reached the time asked for
XSyncAlarm g_backAlarm = None;  // input has come after it

std::uint64_t NowMs() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

XSyncAlarm CreateAlarm(XSyncTestType test, int milliseconds) {
  XSyncAlarmAttributes attributes{};
  attributes.trigger.counter = g_idleCounter;
  attributes.trigger.value_type = XSyncAbsolute;
  attributes.trigger.test_type = test;
  XSyncIntToValue(&attributes.trigger.wait_value, milliseconds);
  XSyncIntToValue(&attributes.delta, 0);
  attributes.events = True;
  return XSyncCreateAlarm(fl_display,
                          XSyncCACounter | XSyncCAValueType | XSyncCATestType | XSyncCAValue |
                              XSyncCADelta | XSyncCAEvents,
                          &attributes);
}

void DestroyAlarms() {
  for (XSyncAlarm* alarm : {&g_idleAlarm, &g_backAlarm}) {
    if (*alarm != None) XSyncDestroyAlarm(fl_display, *alarm);
    *alarm = None;
  }
}

}  // namespace

void WatchInput() {
  int errorBase = 0, major = 0, minor = 0;
  if (!XSyncQueryExtension(fl_display, &g_syncEventBase, &errorBase) ||
      !XSyncInitialize(fl_display, &major, &minor)) {
    g_syncEventBase = -1;
    return;
  }
  int count = 0;
  XSyncSystemCounter* counters = XSyncListSystemCounters(fl_display, &count);
  for (int i = 0; i < count; ++i) {
    if (std::strcmp(counters[i].name, "IDLETIME") == 0) g_idleCounter = counters[i].counter;
  }
  if (counters != nullptr) XSyncFreeSystemCounterList(counters);
  // The trap's look asks the counter through XCB, which learns the extension once, here.
  if (g_idleCounter != None) xcb_get_extension_data(XGetXCBConnection(fl_display), &xcb_sync_id);
}

bool NoteInputEvent(const XEvent& event) {
  if (g_syncEventBase >= 0 && event.type == g_syncEventBase + XSyncAlarmNotify) {
    const auto& notify = reinterpret_cast<const XSyncAlarmNotifyEvent&>(event);
    if (notify.alarm != g_idleAlarm && notify.alarm != g_backAlarm) return false;
    if (notify.state == XSyncAlarmInactive) {  // a trigger met once may retire: keep it armed
      XSyncAlarmAttributes attributes{};
      attributes.events = True;
      XSyncChangeAlarm(fl_display, notify.alarm, XSyncCAEvents, &attributes);
    }
    return true;
  }
  if (event.type == FocusOut && event.xfocus.mode == NotifyGrab &&
      event.xfocus.detail != NotifyInferior && !ScreenLocked() &&
      !ScreenLockJustEnded(kLockerLeaving)) {
    g_keyboardTakenAt = NowMs();
    return true;
  }
  return event.type == FocusIn && event.xfocus.mode == NotifyUngrab;
}

int KeyboardTakenMs() {
  return g_keyboardTakenAt ? platform::ElapsedMs(*g_keyboardTakenAt, NowMs()) : INT_MAX;
}

XSyncCounter IdleCounter() { return g_idleCounter; }

}  // namespace zelkoria::x11

namespace zelkoria::platform {

void WatchInputIdle(int milliseconds) {
  x11::DestroyAlarms();
  if (milliseconds <= 0 || x11::g_idleCounter == None) return;
  x11::g_idleAlarm = x11::CreateAlarm(XSyncPositiveTransition, milliseconds);
  x11::g_backAlarm = x11::CreateAlarm(XSyncNegativeTransition, milliseconds);
  XFlush(fl_display);
}

}  // namespace zelkoria::platform
