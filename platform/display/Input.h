#pragma once

#include "platform/display/VirtualKeys.h"
#include "platform/win/Types.h"

// Keyboard and mouse state of the hosted windows, as Win32 reports it.

// The calling thread's key state as of the last input message it took from its queue, so a
// handler sees the keys of its own message, not those of input still queued behind it.
// High bit (0x8000): the key or button is down. Low bit: the key is toggled (Caps Lock...).
// Shift, Ctrl and Alt answer for either side's key; the side keys (VK_LSHIFT..VK_RMENU), which
// no message names, answer the keyboard as it is now.
SHORT GetKeyState(int nVirtKey);
// The keyboard as it is now (high bit: down), kept by the display thread as input arrives,
// before it posts the input's message.
SHORT GetAsyncKeyState(int nVirtKey);

// The mouse pointer in screen coordinates: where it was last seen over one of our windows,
// or, after it left them, where the desktop reports it.
BOOL GetCursorPos(POINT* point);

// Mouse capture: while set, every mouse message goes to that window, with client coordinates
// that may lie outside it. SetCapture returns the previous capture window.
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();

// The keyboard focus: the hosted window that has the desktop's keyboard focus (0: none of
// ours). SetFocus on another hosted window raises it. Both return the previous focus.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND GetForegroundWindow();

// Flashes the window's taskbar entry once (bInvert) or stops it; returns whether the window
// had the focus.
BOOL FlashWindow(HWND hwnd, BOOL bInvert);
