#pragma once

#include "platform/win/Types.h"

#include <vector>

// Top-level windows on screen. Each HWND of platform/win that is a top-level window gets an
// SDL window on the display thread; its client area shows the B,G,R,A back buffer last
// presented for it. Top-level windows have no frame of their own here: the window rectangle
// and the client rectangle cover the same pixels (a WS_CAPTION window gets the desktop's
// title bar around it). Any thread may call these; they fail (FALSE, null) for an HWND the
// display does not host and while no display loop runs.

// Puts hwnd on screen (hidden unless style has WS_VISIBLE): title in GBK, (x, y) the client
// origin in screen coordinates or CW_USEDEFAULT, cx × cy the client size. RunDisplayLoop
// calls it for every top-level window that platform/win creates.
BOOL DisplayCreateWindow(HWND hwnd, LPCSTR title, DWORD style, DWORD exStyle, int x, int y, int cx, int cy);
// Takes hwnd off screen; its messages stop. Called for every window platform/win destroys.
void DisplayDestroyWindow(HWND hwnd);

// Copies the given rectangles (client coordinates, clamped to the buffer; null or count 0:
// all of it) of a B,G,R,A buffer, rows top to bottom, `pitch` bytes apart, into the window's
// retained image and brings them to the screen. The buffer may be reused as soon as this
// returns. A buffer of another size than the last one replaces the retained image.
BOOL DisplayPresent(HWND hwnd, const void* bgra, int width, int height, int pitch, const RECT* rects, int count);

// Reads back what the window's client area shows now, as B,G,R,A rows top to bottom (alpha 255).
BOOL DisplayCaptureWindow(HWND hwnd, std::vector<BYTE>& bgra, int& width, int& height);

// ---- Win32 calls on top-level windows ----
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;

// Returns whether the window was visible before. A change of visibility sends
// WM_SHOWWINDOW (wParam TRUE when shown) to the window.
BOOL ShowWindow(HWND hwnd, int nCmdShow);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL GetWindowRect(HWND hwnd, RECT* rect);  // screen coordinates
BOOL GetClientRect(HWND hwnd, RECT* rect);  // (0, 0, width, height)
// The primary screen's size (SM_CXSCREEN, SM_CYSCREEN); 0 without a display loop.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
int GetSystemMetrics(int nIndex);

BOOL ScreenToClient(HWND hwnd, POINT* point);
BOOL ClientToScreen(HWND hwnd, POINT* point);
