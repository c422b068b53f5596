#pragma once

#include "platform/display/Display.h"
#include "platform/display/DisplayThread.h"
#include "platform/win/Windows.h"

#include <SDL2/SDL.h>

#include <functional>
#include <initializer_list>
#include <vector>

// Runs body as the UI thread of a display loop on the calling (main) thread; returns the
// loop's result (0 when body ran).
int RunWithDisplay(std::function<void()> body);

// A WS_POPUP top-level window of this thread at (x, y), cx × cy, already on screen (its SDL
// window exists) when this returns. Its procedure records the WM_SIZE messages sent to it.
HWND CreateTestWindow(int x, int y, int cx, int cy, DWORD style = WS_POPUP | WS_VISIBLE, DWORD exStyle = 0);
// The same window with its SDL window only asked for: nothing waits for the display.
HWND AskForTestWindow(int x, int y, int cx, int cy, DWORD style = WS_POPUP | WS_VISIBLE, DWORD exStyle = 0);
// The WM_SIZE lParams sent to this thread's test windows so far.
std::vector<LPARAM> TakeSentSizes();

Uint32 SdlWindowId(HWND hwnd);
// Waits until the display thread has run everything asked of it so far.
void SyncDisplay();

// Takes hwnd's queued messages, keeping those of the given kinds, until count are kept or a
// few seconds have passed (a guard against hanging, not a pacing delay).
std::vector<MSG> CollectMessages(HWND hwnd, std::initializer_list<UINT> kinds, size_t count);

// Injected SDL input for the window with that SDL id.
void PushMotion(Uint32 windowId, int x, int y);
void PushButton(Uint32 windowId, Uint8 button, bool down, int x, int y);
void PushWheel(Uint32 windowId, int notches, int x, int y);
void PushKey(Uint32 windowId, SDL_Scancode scancode, bool down, bool repeat = false);
void PushText(Uint32 windowId, const char* utf8);
void PushWindowEvent(Uint32 windowId, Uint8 event);

inline LONG PointX(LPARAM lParam) { return static_cast<SHORT>(LOWORD(lParam)); }
inline LONG PointY(LPARAM lParam) { return static_cast<SHORT>(HIWORD(lParam)); }
