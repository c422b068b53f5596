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

// Starts SDL's video, runs uiMain(param) on a new thread and serves windows, input and
// requests on the calling thread until uiMain returns; then closes every window it still
// shows and stops the video. Returns uiMain's exit code, or -1 when the video could not start
// or a display loop runs already (the reason goes to standard error) and uiMain never ran.
// Headless runs set SDL_VIDEODRIVER=dummy: everything works and nothing is shown.
int RunDisplayLoop(LPTHREAD_START_ROUTINE uiMain, LPVOID param);

// TRUE while a display loop runs. Without one, the calls of this folder do nothing and fail.
BOOL IsDisplayRunning();
