#pragma once
// The program's start: the display first, then the application, made and run on the UI
// thread, so that its constructor already sees the real screen.

class CGameApp;

// Makes the one application object of the process.
using GameAppFactory = CGameApp* (*)();

// Starts the display loop on the calling (main) thread and, on the UI thread, makes the
// application, runs InitInstance and, when it succeeds, the message loop; ExitInstance ends
// either way and the application is deleted. Returns the exit code, or -1 when the display
// could not start.
int RunGameApp(GameAppFactory factory);
