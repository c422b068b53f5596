/*
 * Runs threads that carry a message queue, and gives callers the Win32 calls to start, resume,
 * query and message them. Each created thread has two shared parts: a ThreadState, which holds its
 * id and queue, and a ThreadObject, the waitable side behind its handle. CreateThread makes both
 * before the thread starts; the new thread binds the state, waits at the gate if suspended, runs
 * the routine, winds up its queue and finally signals the object. The message calls work on the
 * calling thread's own state, except PostThreadMessageA, which looks its target up by id.
 */
#include "platform/win/Thread.h"

#include <condition_variable>
#include <thread>

#include "platform/win/Clock.h"
#include "platform/win/Timer.h"
#include "platform/win/internal/KernelObject.h"
#include "platform/win/internal/ThreadState.h"
#include "platform/win/internal/WindowRegistry.h"

namespace winimpl {
namespace {

class ThreadObject final : public KernelObject {
public:
    ThreadObject(DWORD id, bool suspended) : m_id(id), m_suspendCount(suspended ? 1 : 0) {}

    DWORD Id() const { return m_id; }
    bool IsSignalled() const override { return m_finished; }

    void WaitUntilResumed()
    {
        // The gate has its own mutex, apart from the wait lock, so a suspended thread does not
        // hold up waits on other objects.
        std::unique_lock lock(m_gateMutex);
        m_gate.wait(lock, [&] { return m_suspendCount == 0; });
    }
    DWORD Resume()
    {
        std::lock_guard lock(m_gateMutex);
        // The count starts at 1 or 0 and is only ever lowered. For a suspended thread the first
        // call returns 1 and opens the gate; later calls return 0 and change nothing.
        DWORD previous = m_suspendCount;
        if (m_suspendCount > 0 && --m_suspendCount == 0)
            m_gate.notify_all();
        return previous;
    }
    void Finish(DWORD exitCode)
    {
        auto lock = LockWaits();
        // The exit code is stored before the waiters are woken and under the same lock, so whoever
        // sees the thread finished also reads its final code.
        m_exitCode = exitCode;
        m_finished = true;
        WakeWaiters(std::move(lock));
    }
    DWORD ExitCode()
    {
        auto lock = LockWaits();
        return m_finished ? m_exitCode : STILL_ACTIVE;
    }

private:
    const DWORD m_id;
    bool m_finished = false; // guarded by the wait lock
    DWORD m_exitCode = 0;
    std::mutex m_gateMutex;
    std::condition_variable m_gate;
    DWORD m_suspendCount;
};

bool IsBadFilter(HWND filter)
{
    // Null and -1 are special filters, not windows, so they pass without the check for a live
    // window.
    const HWND threadMessagesOnly = reinterpret_cast<HWND>(static_cast<intptr_t>(-1));
    return filter != nullptr && filter != threadMessagesOnly && !IsLiveWindow(filter);
}

} // namespace
} // namespace winimpl

using namespace winimpl;

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter,
                    DWORD dwCreationFlags, LPDWORD lpThreadId)
{
    if (lpStartAddress == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::shared_ptr<ThreadState> state = ThreadState::Create();
    auto object = std::make_shared<ThreadObject>(state->Id(), (dwCreationFlags & CREATE_SUSPENDED) != 0);
    // The handle exists before the thread does, so a failed start has to take it back below.
    HANDLE handle = AddHandle(object);
    try {
        // The lambda holds its own references to state and object, so the caller may close the
        // handle while the detached thread still runs.
        std::thread([state, object, lpStartAddress, lpParameter]() mutable {
            BindCurrentThread(std::move(state));
            object->WaitUntilResumed();
            DWORD exitCode = lpStartAddress(lpParameter);
            // The queue is wound up first: once a wait on the handle succeeds, that work is
            // already done.
            FinishCurrentThread();
            object->Finish(exitCode);
        }).detach();
    } catch (const std::system_error&) {
        RemoveHandle(handle);
        AbandonThread(state);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (lpThreadId != nullptr)
        *lpThreadId = object->Id();
    return handle;
}

namespace {

struct CrtStart {
    unsigned (*routine)(void*);
    void* arg;
};

DWORD WINAPI RunCrtStart(LPVOID p)
{
    // The record is copied and freed before the routine is called, so it does not stay allocated
    // for as long as the thread runs.
    CrtStart start = *static_cast<CrtStart*>(p);
    delete static_cast<CrtStart*>(p);
    return start.routine(start.arg);
}

} // namespace

uintptr_t _beginthreadex(void* security, unsigned stackSize, unsigned (*startAddress)(void*), void* argList,
                         unsigned initFlag, unsigned* thrdAddr)
{
    if (startAddress == nullptr)
        return 0;
    auto* start = new CrtStart{startAddress, argList};
    DWORD id = 0;
    // RunCrtStart owns start once the thread exists; if creation fails it never runs, and the
    // record is deleted here instead.
    HANDLE h = CreateThread(static_cast<LPSECURITY_ATTRIBUTES>(security), stackSize, RunCrtStart, start, initFlag, &id);
    if (h == nullptr)
        delete start;
    if (thrdAddr != nullptr)
        *thrdAddr = id;
    return reinterpret_cast<uintptr_t>(h);
}

DWORD ResumeThread(HANDLE hThread)
{
    auto t = FindHandleAs<ThreadObject>(hThread);
    if (!t) {
        SetLastError(ERROR_INVALID_HANDLE);
        return static_cast<DWORD>(-1);
    }
    return t->Resume();
}

DWORD GetCurrentThreadId() { return CurrentThread().Id(); }

DWORD GetThreadId(HANDLE hThread)
{
    auto t = FindHandleAs<ThreadObject>(hThread);
    return t ? t->Id() : 0;
}

BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode)
{
    auto t = FindHandleAs<ThreadObject>(hThread);
    if (!t || lpExitCode == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *lpExitCode = t->ExitCode();
    return TRUE;
}

BOOL GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax)
{
    if (lpMsg == nullptr || IsBadFilter(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    ThreadState& self = CurrentThread();
    for (;;) {
        // Wake-ups are drained before the queue is examined. Done the other way round, a message
        // arriving between the two steps could lose its wake-up and leave the thread asleep.
        self.DrainWake();
        if (self.Retrieve(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, true, true))
            return lpMsg->message == WM_QUIT ? FALSE : TRUE;
        // The wait is limited by the next timer that matches the filter; after it the loop looks
        // again, since waking does not prove that a matching message is there.
        self.WaitOnce(self.NextTimerDue(hWnd, wMsgFilterMin, wMsgFilterMax), true);
    }
}

BOOL PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg)
{
    if (lpMsg == nullptr || IsBadFilter(hWnd))
        return FALSE;
    return CurrentThread().Retrieve(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, (wRemoveMsg & PM_REMOVE) != 0, false)
               ? TRUE
               : FALSE;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageA(const MSG* lpMsg)
{
    if (lpMsg == nullptr)
        return 0;
    if (lpMsg->message == WM_TIMER && lpMsg->lParam != 0) {
        // A timer message may outlive its window, in which case the callback is skipped. A timer
        // without a window has a null hwnd and still gets its call.
        if (lpMsg->hwnd != nullptr && !IsLiveWindow(lpMsg->hwnd))
            return 0;
        reinterpret_cast<TIMERPROC>(lpMsg->lParam)(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, GetTickCount());
        return 0;
    }
    if (lpMsg->hwnd == nullptr)
        return 0;
    return CallOwnWindowProc(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

BOOL PostThreadMessageA(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    // The shared pointer keeps the target's state valid during the post even if that thread ends
    // meanwhile.
    std::shared_ptr<ThreadState> target = FindThread(idThread);
    if (!target) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    if (!target->Post(MSG{nullptr, Msg, wParam, lParam, GetTickCount(), {0, 0}})) {
        SetLastError(ERROR_NOT_ENOUGH_QUOTA);
        return FALSE;
    }
    return TRUE;
}

void PostQuitMessage(int nExitCode) { CurrentThread().PostQuit(nExitCode); }
