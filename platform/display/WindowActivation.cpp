/*
 * Keeps the windows in order of activation, each at most once, so that focus can go back to an
 * earlier one. NoteWindowActivated moves a window to the end, and ActivateNextWindow removes it
 * and, if it was last, searches backwards for one to raise.
 */
#include "platform/display/WindowActivation.h"

#include "platform/display/WindowTable.h"
#include "platform/win/ThreadRole.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <vector>

namespace {

// Most recently active last; display thread only. Never destroyed: the display thread may
// still destroy a window while another thread runs the exit handlers.
std::vector<HWND>& ActivationOrder()
{
    static auto* order = new std::vector<HWND>;
    return *order;
}

} // namespace

void NoteWindowActivated(HWND hwnd)
{
    CHECK_THREAD_ROLE(Display);
    std::vector<HWND>& order = ActivationOrder();
    std::erase(order, hwnd);
    order.push_back(hwnd);
}

void ActivateNextWindow(HWND hwnd)
{
    CHECK_THREAD_ROLE(Display);
    std::vector<HWND>& order = ActivationOrder();
    // Read before the erase, which would put another window last.
    const bool wasActive = !order.empty() && order.back() == hwnd;
    std::erase(order, hwnd);
    if (!wasActive)
        return;
    while (!order.empty()) {
        SDL_Window* window = nullptr;
        {
            std::lock_guard lock(WindowTable::Instance().Mutex());
            HostedWindow* record = WindowTable::Instance().Find(order.back());
            if (record && record->visible && !record->iconic)
                window = record->window;
        }
        if (window) {
            SDL_RaiseWindow(window);
            SDL_SetWindowInputFocus(window);
            return;
        }
        // A window that is gone, hidden or minimized is dropped and comes back only through
        // NoteWindowActivated.
        order.pop_back();
    }
}
