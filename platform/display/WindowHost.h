#pragma once

#include "platform/display/WindowTable.h"

// Display-thread side of the hosted windows (internal to platform/display/).

// Brings the window's dirty parts (or, with whole, all of its retained image) to the screen.
// Needs the table's mutex held.
void FlushWindow(HostedWindow& record, bool whole);

// The record of hwnd's window, for the display thread, which alone destroys records and so
// may keep using it after the table's mutex is released. Null when not hosted.
HostedWindow* FindOnDisplay(HWND hwnd);

// The client origin of an SDL window in screen coordinates.
POINT WindowOrigin(SDL_Window* window);
