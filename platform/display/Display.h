#pragma once

// The display layer: top-level windows on screen through SDL's display thread, presenting a
// back buffer, input as posted window messages, cursors, clipboard, the IME composition window
// and the on-screen MessageBoxA.

#include "platform/display/Clipboard.h"
#include "platform/display/Cursor.h"
#include "platform/display/DisplayLoop.h"
#include "platform/display/DisplayWindows.h"
#include "platform/display/GlobalMemory.h"
#include "platform/display/Ime.h"
#include "platform/display/Input.h"
#include "platform/display/VirtualKeys.h"
