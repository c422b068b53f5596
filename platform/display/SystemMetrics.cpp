#include "platform/display/DisplayServices.h"
#include "platform/display/DisplayThread.h"
#include "platform/display/DisplayWindows.h"

#include <mutex>

namespace {

// The desktop's usual title bar; the windows here draw their own.
constexpr int CAPTION_HEIGHT = 23;

// The work area of display 0 as the display thread last read it (an X server round trip).
// Other threads read it here instead of waiting behind the display thread's queue, where a
// window being made can hold them for many milliseconds.
struct WorkArea {
    std::mutex mutex;
    bool known = false;
    RECT area{};
};

WorkArea& KnownWorkArea()
{
    static WorkArea workArea;
    return workArea;
}

} // namespace

void RefreshWorkArea()
{
    SDL_Rect bounds;
    const bool known = SDL_GetDisplayUsableBounds(0, &bounds) == 0 && bounds.w > 0 && bounds.h > 0;
    WorkArea& workArea = KnownWorkArea();
    std::lock_guard lock(workArea.mutex);
    workArea.known = known;
    workArea.area = known ? RECT{bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h} : RECT{};
}

void ForgetWorkArea()
{
    WorkArea& workArea = KnownWorkArea();
    std::lock_guard lock(workArea.mutex);
    workArea.known = false;
}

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

BOOL SystemParametersInfoA(UINT uiAction, UINT, PVOID pvParam, UINT)
{
    if (uiAction != SPI_GETWORKAREA || !pvParam)
        return FALSE;
    WorkArea& workArea = KnownWorkArea();
    std::lock_guard lock(workArea.mutex);
    if (!workArea.known)
        return FALSE;
    *static_cast<RECT*>(pvParam) = workArea.area;
    return TRUE;
}
