#pragma once
// How long a UI thread leaves its messages waiting: a thread of the probe posts a message to
// a window of the UI thread's, waits for the answer and posts the next, a few milliseconds
// apart. The longest round trip is the longest the UI thread was blocked.

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/win/Window.h"

namespace qrwtest {

class UiBlockingProbe {
public:
    // On the UI thread, whose message loop must run for the round trips to end.
    UiBlockingProbe();
    ~UiBlockingProbe();
    UiBlockingProbe(const UiBlockingProbe&) = delete;
    UiBlockingProbe& operator=(const UiBlockingProbe&) = delete;

    // The longest round trip so far, one still under way included; milliseconds.
    long LongestMs() const;

private:
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    void Post();

    HWND m_hWnd = nullptr;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_bStop = false;
    bool m_bWaiting = false;
    long m_sentMs = 0;
    long m_longestMs = 0;
    std::thread m_poster;
};

} // namespace qrwtest
