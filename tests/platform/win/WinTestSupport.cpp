/*
 * Lets tests receive window messages in a std::function, and stresses waits with wake-ups from two
 * threads. The Handler's address travels as the creation parameter, is stored in the window's user
 * data and is looked up for each later message, so the Handler must outlive its window.
 * WindowThread keeps both on a thread of its own and uses an event to hold its constructor until
 * the window has been created.
 */
#include "WinTestSupport.h"

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace wintest {
namespace {

LRESULT CALLBACK HandlerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    auto* handler = reinterpret_cast<Handler*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    // WM_NCCREATE stays with DefWindowProcA, since a handler that answers 0 to it would make the
    // creation fail.
    if (handler != nullptr && *handler && msg != WM_NCCREATE)
        return (*handler)(hwnd, msg, wParam, lParam);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

} // namespace

ATOM RegisterHandlerClass(const char* name)
{
    static std::mutex mutex;
    // Makes lookup and registration one step, so two threads asking for the same name do not both
    // register it.
    std::lock_guard lock(mutex);
    WNDCLASSA existing;
    if (GetClassInfoA(nullptr, name, &existing))
        return 1;
    WNDCLASSA wc{};
    wc.lpfnWndProc = HandlerProc;
    wc.lpszClassName = name;
    return RegisterClassA(&wc);
}

HWND CreateHandlerWindow(const char* className, Handler* handler)
{
    RegisterHandlerClass(className);
    return CreateWindowExA(0, className, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, handler);
}

WindowThread::WindowThread(Handler handler) : m_handler(std::move(handler))
{
    // Must exist before the thread starts, because Run signals it.
    m_ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    m_thread = CreateThread(nullptr, 0, Run, this, 0, &m_threadId);
    WaitForSingleObject(m_ready, INFINITE);
}

WindowThread::~WindowThread()
{
    // The thread uses m_handler and m_hwnd, so it has to end before the members go.
    Stop();
    CloseHandle(m_ready);
}

void WindowThread::Stop()
{
    // A null handle marks a stopped thread, so the destructor may follow an explicit Stop.
    if (m_thread == nullptr)
        return;
    PostThreadMessageA(m_threadId, WM_QUIT, 0, 0);
    WaitForSingleObject(m_thread, INFINITE);
    CloseHandle(m_thread);
    m_thread = nullptr;
}

DWORD WINAPI WindowThread::Run(LPVOID p)
{
    auto* self = static_cast<WindowThread*>(p);
    self->m_hwnd = CreateHandlerWindow("WinTestHandler", &self->m_handler);
    // Set after m_hwnd is written, so the constructor's thread reads a finished value without a
    // lock.
    SetEvent(self->m_ready);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
        DispatchMessageA(&msg);
    return 0;
}

bool SurvivesWakeUpsFromTwoThreads(SteppedClock& clock, std::function<void(const std::atomic<bool>& stop)> waits)
{
    // Shared with the waiter, which may be detached below and outlive this call.
    auto stop = std::make_shared<std::atomic<bool>>(false);
    HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::thread waiter([stop, done, waits = std::move(waits)] {
        waits(*stop);
        SetEvent(done);
    });
    std::vector<std::thread> wakers;
    for (int w = 0; w < 2; ++w) {
        wakers.emplace_back([&clock] {
            for (long i = 0; i < 200000; ++i)
                clock.Advance(0); // wakes the waiter, whose wait goes on at the same time
        });
    }
    for (std::thread& waker : wakers)
        waker.join();
    *stop = true;
    // A step past the wait's end wakes the waiter, which sees the stop; a lost wake-up leaves it
    // asleep for good. (This wait looks, then sleeps for real.)
    DWORD result = WAIT_TIMEOUT;
    // Up to 5000 rounds with a real sleep of 1 ms each, so the waiter gets about five seconds or
    // more before it counts as lost.
    for (int step = 0; step < 5000 && result == WAIT_TIMEOUT; ++step) {
        clock.Advance(2000);
        result = WaitForSingleObject(done, 0);
        if (result == WAIT_TIMEOUT)
            Sleep(1);
    }
    if (result == WAIT_OBJECT_0)
        waiter.join();
    else
        waiter.detach();
    CloseHandle(done);
    return result == WAIT_OBJECT_0;
}

} // namespace wintest
