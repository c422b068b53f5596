#pragma once

#include "platform/win/Types.h"
#include "platform/win/ZeroedVector.h"

#include <SDL2/SDL.h>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

// The windows the display hosts (internal to platform/display/).
struct HostedWindow {
    HWND hwnd = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;

    // Display thread only. Null until the display thread has made the window.
    SDL_Window* window = nullptr;
    Uint32 windowId = 0;

    // Guarded by the table's mutex.
    bool made = false;    // the display thread has made the window, or failed to
    RECT screenRect{};    // the client area in screen coordinates
    bool visible = false; // as ShowWindow last set it
    bool iconic = false;
    ZeroedVector<BYTE> image; // the retained B,G,R,A image, rows top to bottom
    int imageWidth = 0;
    int imageHeight = 0;
    std::vector<SDL_Rect> dirty; // parts of the image not yet on screen
    bool flushPosted = false;
    // The buffer that the display thread is copying to the screen without the mutex (null
    // when none): nobody writes into it or frees it until then. It is the image, or the
    // spare once a hand-over has put a newer frame in its place.
    const BYTE* flushing = nullptr;
    ZeroedVector<BYTE> spare; // a frame's buffer that a hand-over gives out next
    bool hasImePoint = false;
    POINT imePoint{}; // where the IME composition window goes, client coordinates
};

class WindowTable {
public:
    static WindowTable& Instance();

    WindowTable(const WindowTable&) = delete;
    WindowTable& operator=(const WindowTable&) = delete;

    // Every call below needs this mutex held. Records stay at their address until taken out;
    // only the display thread destroys them, so it may keep a record it found across an unlock.
    std::mutex& Mutex() { return m_mutex; }
    // Notified, with the mutex, whenever a window is made or taken out, or its flushing buffer
    // is let go.
    std::condition_variable& Changed() { return m_changed; }

    HostedWindow* Find(HWND hwnd); // null when not hosted
    HostedWindow* FindBySdlId(Uint32 windowId);
    HostedWindow& Add(HWND hwnd); // the caller has checked that hwnd is not hosted yet
    std::unique_ptr<HostedWindow> Take(HWND hwnd);
    std::vector<std::unique_ptr<HostedWindow>> TakeAll();

private:
    WindowTable() = default;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<HWND, std::unique_ptr<HostedWindow>> m_windows;
};
