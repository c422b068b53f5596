#include "WinTestSupport.h"

#include <mutex>

namespace wintest {
namespace {

LRESULT CALLBACK HandlerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    auto* handler = reinterpret_cast<Handler*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (handler != nullptr && *handler && msg != WM_NCCREATE)
        return (*handler)(hwnd, msg, wParam, lParam);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

} // namespace

ATOM RegisterHandlerClass(const char* name)
{
    static std::mutex mutex;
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
    m_ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    m_thread = CreateThread(nullptr, 0, Run, this, 0, &m_threadId);
    WaitForSingleObject(m_ready, INFINITE);
}

WindowThread::~WindowThread()
{
    Stop();
    CloseHandle(m_ready);
}

void WindowThread::Stop()
{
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
    SetEvent(self->m_ready);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
        DispatchMessageA(&msg);
    return 0;
}

} // namespace wintest
