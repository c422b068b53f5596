#pragma once
// Helpers for the platform/win tests: a thread that owns one window and pumps
// its queue until WM_QUIT, with a procedure the test supplies.

#include <atomic>
#include <functional>

#include "platform/win/Clock.h"
#include "platform/win/Windows.h"

namespace wintest {

using Handler = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

// Registers (once per name) a class whose procedure calls the Handler stored in
// the window's user data; other messages go to DefWindowProcA.
ATOM RegisterHandlerClass(const char* name);
HWND CreateHandlerWindow(const char* className, Handler* handler);

// A thread that creates a window of its own and runs GetMessage/DispatchMessage
// until WM_QUIT. The window exists when the constructor returns.
class WindowThread {
public:
    explicit WindowThread(Handler handler);
    ~WindowThread(); // posts WM_QUIT and waits
    WindowThread(const WindowThread&) = delete;
    WindowThread& operator=(const WindowThread&) = delete;

    HWND Window() const { return m_hwnd; }
    DWORD ThreadId() const { return m_threadId; }
    void Stop();

private:
    static DWORD WINAPI Run(LPVOID self);

    Handler m_handler;
    HWND m_hwnd = nullptr;
    DWORD m_threadId = 0;
    HANDLE m_thread = nullptr;
    HANDLE m_ready = nullptr;
};

// Runs `waits` on a thread of its own until `stop` is set, while two other threads wake it
// 200,000 times each through the stepped clock; then steps the clock past its waits until it
// returns. False when it sleeps on: a wake-up was lost (the thread is then left asleep).
bool SurvivesWakeUpsFromTwoThreads(SteppedClock& clock, std::function<void(const std::atomic<bool>& stop)> waits);

} // namespace wintest
