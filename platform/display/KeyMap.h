#pragma once

#include <SDL2/SDL.h>

// The Windows virtual-key code of a key, by its position on a US keyboard as Windows maps it
// (internal to platform/display/). 0 for a key Windows has no code for here. Left and right
// Shift, Ctrl and Alt give VK_SHIFT, VK_CONTROL and VK_MENU, as in WM_KEYDOWN.
int VirtualKeyOf(SDL_Scancode scancode);

// The side-specific code (VK_LSHIFT, VK_RCONTROL...) of a modifier key, else 0.
int SidedVirtualKeyOf(SDL_Scancode scancode);
