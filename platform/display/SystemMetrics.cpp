#include "platform/display/DisplayThread.h"
#include "platform/display/DisplayWindows.h"

#include <SDL2/SDL.h>

namespace {

// The desktop's usual title bar; the windows here draw their own.
constexpr int CAPTION_HEIGHT = 23;

} // namespace

int GetSystemMetrics(int nIndex)
{
    if (nIndex == SM_CYCAPTION)
        return CAPTION_HEIGHT;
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
