#pragma once
// Timers of a thread's message loop, on the tick clock (Clock.h).
//
// A timer belongs to the thread that owns its window (or, with hWnd NULL, the
// calling thread). When it is due and the queue holds no posted message, the
// loop yields one WM_TIMER (wParam = id, lParam = the TIMERPROC or 0): however
// many periods passed, at most one WM_TIMER per timer waits at a time, and the
// next one is due a full period after it was taken.

#include "platform/win/Window.h"

typedef void(CALLBACK* TIMERPROC)(HWND hWnd, UINT uMsg, UINT_PTR idEvent, DWORD dwTime);

// hWnd must belong to the calling thread. With a window: (re)sets that window's
// timer nIDEvent and returns nIDEvent (1 when nIDEvent is 0). Without: resets the
// thread timer nIDEvent when there is one, else makes one with a new id; returns
// the id. uElapse 0 counts as 1 ms. Returns 0 on failure.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
// Also removes a WM_TIMER of that timer that is waiting in the queue.
BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);
