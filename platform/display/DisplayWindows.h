#pragma once

#include "platform/win/Types.h"
#include "platform/win/ZeroedVector.h"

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
// Presents a whole frame without copying it: `frame` (width x height B,G,R,A pixels, rows top
// to bottom, no gaps between them) becomes the window's retained image, and `frame` gets the
// window's previous image in exchange, pixels as they were, for the caller to draw into.
// While the window's image has another size, `frame` gets a new buffer of its size, all
// zeros. FALSE (nothing changes) for a buffer of another size than width x height and as
// DisplayPresent.
BOOL DisplayHandOver(HWND hwnd, ZeroedVector<BYTE>& frame, int width, int height);

// The window's icon on the desktop: a B,G,R,A image (rows top to bottom, `pitch` bytes apart,
// alpha kept), copied before this returns, a side over 256 brought down to 256 (nearest pixel,
// the shape kept). WM_SETICON's part of the display.
BOOL DisplaySetWindowIcon(HWND hwnd, const void* bgra, int width, int height, int pitch);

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
// WM_SHOWWINDOW (wParam TRUE when shown) to the window. SW_SHOWMAXIMIZED places the window
// where WM_GETMINMAXINFO (sent to it, the work area by default) says; so does the creation
// of a top-level window with WS_MAXIMIZE.
BOOL ShowWindow(HWND hwnd, int nCmdShow);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL GetWindowRect(HWND hwnd, RECT* rect); // screen coordinates
BOOL GetClientRect(HWND hwnd, RECT* rect); // (0, 0, width, height)
// The primary screen's size (SM_CXSCREEN, SM_CYSCREEN; 0 without a display loop) and the
// height of a desktop title bar (SM_CYCAPTION, the usual 23 pixels: windows here draw
// their own).
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CYCAPTION = 4;
int GetSystemMetrics(int nIndex);

// SPI_GETWORKAREA: the primary screen less the desktop's panels, into the RECT at pvParam.
// FALSE for other actions and without a display loop.
constexpr UINT SPI_GETWORKAREA = 0x0030;
BOOL SystemParametersInfoA(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni);

// Position, size and stacking of a top-level window. HWND_TOPMOST keeps it above the
// others (and raises it), HWND_NOTOPMOST lets others cover it again; other insert-after
// handles leave the stacking as it is. The window learns a new size by WM_SIZE.
#define HWND_TOPMOST (reinterpret_cast<HWND>(static_cast<intptr_t>(-1)))
#define HWND_NOTOPMOST (reinterpret_cast<HWND>(static_cast<intptr_t>(-2)))
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;
BOOL SetWindowPos(HWND hwnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags);
BOOL MoveWindow(HWND hwnd, int x, int y, int nWidth, int nHeight, BOOL bRepaint);
// Raises the window and gives it the keyboard.
BOOL SetForegroundWindow(HWND hwnd);
// Sends WM_PAINT to a window the display hosts, so that what it drew is on screen now.
BOOL UpdateWindow(HWND hwnd);

BOOL ScreenToClient(HWND hwnd, POINT* point);
BOOL ClientToScreen(HWND hwnd, POINT* point);
