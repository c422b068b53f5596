#pragma once

#include "platform/display/WindowTable.h"

// Display-thread side of the hosted windows (internal to platform/display/).

// Brings the window's dirty parts (or, with whole, all of its retained image) to the screen.
// Display thread only; takes the table's mutex itself and copies the pixels without it, so
// that a present from another thread never waits for the screen.
void FlushWindow(HostedWindow& record, bool whole);

// The record of hwnd's window, null when not hosted. Any thread may ask whether hwnd is
// hosted; only the display thread, which alone destroys records, may use the record after the
// table's mutex is released.
HostedWindow* FindOnDisplay(HWND hwnd);

// The client origin of an SDL window in screen coordinates.
POINT WindowOrigin(SDL_Window* window);

// Reads the SDL window's position and size into the record; sizeChanged tells whether the
// size differs from the one stored before.
void ReadWindowGeometry(HostedWindow& record, bool& sizeChanged);
// Posts WM_SIZE of the record's client size (0 x 0 for SIZE_MINIMIZED) to its window.
void PostSizeMessage(HostedWindow& record, WPARAM kind);

// Shows the window's new title (GBK); any thread.
void DisplaySetWindowTitle(HWND hwnd, LPCSTR title);
// Where the window goes when maximised: the work area, as WM_GETMINMAXINFO (sent to the
// window) leaves it; false without a work area. Not on the display thread.
bool AskMaximizedRect(HWND hwnd, RECT* rect);
