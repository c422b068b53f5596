#include "platform/display/DisplayServices.h"
#include "platform/display/DisplayThread.h"
#include "platform/display/DisplayWindows.h"

#include <condition_variable>
#include <mutex>

namespace {

// The desktop's usual title bar; the windows here draw their own.
constexpr int CAPTION_HEIGHT = 23;

// The work area of display 0 as the display thread last read it (an X server round trip).
// Other threads read it here instead of waiting behind the display thread's queue, where a
// window being made can hold them for many milliseconds. While the video starts, the screen's
// size and work area come from the X server itself, when it told them, and askers wait until
// either is known.
struct ScreenFacts {
    std::mutex mutex;
    std::condition_variable changed;
    bool starting = false; // the video starts: its first reading is still to come
    bool known = false;
    RECT area{};
    bool early = false; // the X server's answer before the video: the screen's size below
    int screenWidth = 0;
    int screenHeight = 0;
};

ScreenFacts& Facts()
{
    static ScreenFacts facts;
    return facts;
}

void EndStart(ScreenFacts& facts, bool known, const RECT& area)
{
    std::lock_guard lock(facts.mutex);
    facts.starting = false;
    facts.early = false;
    facts.known = known;
    facts.area = known ? area : RECT{};
    facts.changed.notify_all();
}

} // namespace

void ExpectScreen()
{
    ScreenFacts& facts = Facts();
    std::lock_guard lock(facts.mutex);
    facts.starting = true;
    facts.early = false;
    facts.known = false;
}

void NoteScreenBeforeVideo(const RECT& screen, const RECT& workArea)
{
    ScreenFacts& facts = Facts();
    std::lock_guard lock(facts.mutex);
    if (!facts.starting)
        return;
    facts.early = true;
    facts.screenWidth = screen.right - screen.left;
    facts.screenHeight = screen.bottom - screen.top;
    facts.known = true;
    facts.area = workArea;
    facts.changed.notify_all();
}

void RefreshWorkArea()
{
    SDL_Rect bounds;
    const bool known = SDL_GetDisplayUsableBounds(0, &bounds) == 0 && bounds.w > 0 && bounds.h > 0;
    EndStart(Facts(), known, RECT{bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h});
}

void ForgetWorkArea() { EndStart(Facts(), false, RECT{}); }

int GetSystemMetrics(int nIndex)
{
    if (nIndex == SM_CYCAPTION)
        return CAPTION_HEIGHT;
    if (nIndex != SM_CXSCREEN && nIndex != SM_CYSCREEN)
        return 0;
    {
        ScreenFacts& facts = Facts();
        std::unique_lock lock(facts.mutex);
        facts.changed.wait(lock, [&] { return !facts.starting || facts.early; });
        if (facts.starting)
            return nIndex == SM_CXSCREEN ? facts.screenWidth : facts.screenHeight;
    }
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
    ScreenFacts& facts = Facts();
    std::unique_lock lock(facts.mutex);
    facts.changed.wait(lock, [&] { return !facts.starting || facts.known; });
    if (!facts.known)
        return FALSE;
    *static_cast<RECT*>(pvParam) = facts.area;
    return TRUE;
}
