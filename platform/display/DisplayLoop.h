#pragma once

#include "platform/win/Thread.h"
#include "platform/win/Types.h"

// The display thread. SDL's video (windows, events, cursors, clipboard, IME) is touched only by
// the thread that runs RunDisplayLoop, which is the process's main thread. The program's UI
// runs on a second thread with a platform message loop; every other thread reaches the screen
// through the calls of this folder, which post requests to the display thread, and gets its
// input back as window messages posted to the window's owning thread.

// The exit code of a process whose X server goes away while a display loop runs. Xlib cannot
// go on without it, so the process ends at once, on whichever thread met the loss, with no
// static destructor running under a UI thread that still draws.
constexpr int DISPLAY_LOST_EXIT_CODE = 1;

// The exit code of a process whose video cannot start (the reason goes to standard error):
// the UI thread runs already, so the process ends at once, as on a display loss.
constexpr int VIDEO_START_FAILED_EXIT_CODE = 255;

// Runs uiMain(param) on a new thread while SDL's video starts, and serves windows, input and
// requests on the calling thread until uiMain returns; then closes every window it still
// shows and stops the video. What the UI asks of the display before the video is up waits
// for it, or is queued and done in order once it is; the screen's size and work area are
// answered at once where the X server tells them. Returns uiMain's exit code, or -1 when a
// display loop runs already or the UI thread cannot start (the reason goes to standard
// error) and uiMain never ran. Headless runs set SDL_VIDEODRIVER=dummy: everything works and
// nothing is shown.
int RunDisplayLoop(LPTHREAD_START_ROUTINE uiMain, LPVOID param);

// TRUE while a display loop runs. Without one, the calls of this folder do nothing and fail.
BOOL IsDisplayRunning();
