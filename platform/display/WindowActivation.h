#pragma once
// Which window becomes active when the active one goes: as on Windows, hiding or destroying
// the active top-level window activates the window that was active before it. Without a
// window manager (Xvfb) nobody else gives the keyboard focus back. Display thread only.

#include "platform/win/Types.h"

struct HostedWindow;

// The window was shown with activation, raised, or took the keyboard focus.
void NoteWindowActivated(HWND hwnd);
// The window is hidden or about to be destroyed: when it was the active one, the most
// recently active window still on screen is raised and takes the keyboard focus.
void ActivateNextWindow(HWND hwnd);
