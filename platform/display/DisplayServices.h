#pragma once

#include "platform/win/Types.h"

#include <SDL2/SDL.h>

// What the display loop calls on its own thread (internal to platform/display/).

// Window events: geometry, exposure, focus, close (WindowHost.cpp).
void HandleWindowEvent(const SDL_WindowEvent& event);
// Mouse, keyboard and text events become window messages (InputEvents.cpp). A mouse move
// waits for the next event or the end of the batch, so that a run of moves posts only the last.
void HandleInputEvent(const SDL_Event& event);
void FlushPendingMove();
// The work area that SystemParametersInfoA answers on any thread, read again from SDL when the
// video starts and at each display or window event, and forgotten when the loop stops
// (SystemMetrics.cpp). From ExpectScreen, as the loop begins, until the first reading, askers
// of the screen's size or work area wait, unless NoteScreenBeforeVideo has told them.
void ExpectScreen();
void NoteScreenBeforeVideo(const RECT& screen, const RECT& workArea);
void RefreshWorkArea();
void ForgetWorkArea();
// Before SDL's video starts: the bounds and work area of the display that SDL will number 0,
// asked of the X server on a connection of its own, given to NoteScreenBeforeVideo; nothing
// when SDL will not use X or the server does not tell (EarlyScreen.cpp). Its connection stays
// open until CloseEarlyScreen, once SDL has its own: an X server that starts over when its
// last client leaves must not do so in between.
void ReadScreenBeforeVideo();
void CloseEarlyScreen();
// On the way out: every window still hosted goes, then the cursors SDL made for us.
void CloseAllWindows();
void ReleaseSystemCursors();
// Top-level windows of platform/win come and go on screen with their HWND (WindowObserver.cpp).
void InstallWindowObserver();
void RemoveWindowObserver();
// The on-screen MessageBoxA form, installed while the loop runs (MessageBoxForm.cpp).
void InstallMessageBoxForm();
void RemoveMessageBoxForm();
// While the video runs, losing the X server ends the process with DISPLAY_LOST_EXIT_CODE
// (DisplayLoss.cpp).
void InstallDisplayLossHandler();
void RemoveDisplayLossHandler();
// While the video runs, a request the X server refuses is logged and dropped instead of
// ending the process (DisplayErrors.cpp). Installed again over a handler a library set in
// between, the removal still puts back the one found at the first install.
void InstallXErrorHandler();
void RemoveXErrorHandler();
