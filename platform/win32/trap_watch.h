// What the Windows program sees of the trap, and the window messages that may change it. Every
// message only asks for a look, which runs from the message loop (the box's modal one too), so a
// look never runs inside another.
#pragma once

#include <windows.h>

namespace zelkoria::win32 {

// Posted to Form1: the trap keeper looks.
inline constexpr UINT kCheckTrapMessage = WM_APP + 1;

// Windows: a clip the system reports holds. Wine reports one whose grab may have failed.
bool SystemShowsItsClip();
// Something may have changed the trap (activation, a move, a resize, the box): a look soon.
void RequestTrapCheck();
// The system asks for the clip to be taken again (activation, a display change, the session
// unlocked, the end of the session called off): it is, at the next look.
void AskForClipAgain();
// The pointer moved over one of our windows (WM_SETCURSOR): a cheap look whether the clip is
// still ours, and a look by the keeper when it is not while we are in front.
void NotePointerInput();
// Under Wine, the pointer's raw motion while Form1's thread is in front (WM_INPUT), which comes
// even where the position Wine reports stays put at the edge of the clip: a look, and with it a
// take, at most once a second.
void NotePointerMotion();
// Under Wine, from now on raw mouse motion reaches Form1 as WM_INPUT; on Windows nothing.
void WatchPointerMotion(HWND form1);
// The session may be ending: the clip is let go until it is called off (SessionGoesOn).
void SessionMayEnd();
void SessionGoesOn();
// From now on a session unlock takes the clip again (WTSRegisterSessionNotification).
void WatchSessionUnlock(HWND form1);

}  // namespace zelkoria::win32
