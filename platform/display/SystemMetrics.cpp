#include "platform/display/DisplayWindows.h"
#include "platform/display/DisplayThread.h"

#include <SDL2/SDL.h>

int GetSystemMetrics(int nIndex)
{
    if (nIndex != SM_CXSCREEN && nIndex != SM_CYSCREEN)
        return 0;
    int value = 0;
    CallOnDisplay([&] {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0)
            value = nIndex == SM_CXSCREEN ? mode.w : mode.h;
    });
    return value;
}
