#pragma once

#include "net/HallHelpers.h"
#include "platform/win/Types.h"

// The two ways the client calls the player: a sound and the main window flashing. Apart
// from the network library's hall helpers so that a program without a display can use those.

// Plays the program's wave resource of that id (res/sound/<id>.wav in the
// program folder) from memory; the bytes stay loaded for the process, as a
// locked resource would.
void PlayResourceSound(UINT nResourceId, UINT nFlags);

// Flashes the application's main window when it is not the foreground window.
void FlashMainWindow();
