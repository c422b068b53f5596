/*
 * Builds the Win32 locks, events, waits and atomic counters on the C++ library and compiler
 * builtins. A critical section is a recursive mutex constructed inside the caller's own storage,
 * while an event is a shared object reached through a handle. The wait calls differ in their
 * arguments alone: they meet in WaitOnHandles, which turns handles into objects and passes them to
 * WaitForObjects. Setting an event changes its state under the wait lock and then wakes the
 * waiters. Failing handle calls leave their reason in a per-thread error code.
 */
#include "platform/win/Sync.h"

#include <sched.h>
#include <time.h>

#include <cerrno>
#include <mutex>
#include <new>

#include "platform/win/internal/KernelObject.h"

namespace winimpl {
namespace {

// The mutex lives in the opaque bytes of CRITICAL_SECTION, so a library whose mutex is larger or
// more strictly aligned must stop the build here.
static_assert(sizeof(std::recursive_mutex) <= sizeof(CRITICAL_SECTION::opaque));
static_assert(alignof(std::recursive_mutex) <= alignof(CRITICAL_SECTION));

std::recursive_mutex* MutexOf(LPCRITICAL_SECTION cs)
{
    // The bytes were declared as unsigned char; launder gives a valid pointer to the mutex
    // constructed in them.
    return std::launder(reinterpret_cast<std::recursive_mutex*>(cs->opaque));
}

class Event final : public KernelObject {
public:
    Event(bool manualReset, bool signalled) : m_manualReset(manualReset), m_signalled(signalled) {}

    bool IsSignalled() const override { return m_signalled; }
    void Consume() override
    {
        // A manual-reset event stays signalled until ResetEvent, so one SetEvent can satisfy many
        // waits; an auto-reset event is used up by one.
        if (!m_manualReset)
            m_signalled = false;
    }
    void Set(bool signalled)
    {
        // The state changes under the wait lock, which is then handed over to WakeWaiters; lock
        // must not be used after that move.
        auto lock = LockWaits();
        m_signalled = signalled;
        if (signalled)
            WakeWaiters(std::move(lock));
    }

private:
    const bool m_manualReset;
    bool m_signalled;
};

thread_local DWORD t_lastError = 0;

} // namespace
} // namespace winimpl

using namespace winimpl;

void InitializeCriticalSection(LPCRITICAL_SECTION cs) { new (cs->opaque) std::recursive_mutex; }

void EnterCriticalSection(LPCRITICAL_SECTION cs) { MutexOf(cs)->lock(); }

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION cs) { return MutexOf(cs)->try_lock() ? TRUE : FALSE; }

void LeaveCriticalSection(LPCRITICAL_SECTION cs) { MutexOf(cs)->unlock(); }

void DeleteCriticalSection(LPCRITICAL_SECTION cs) { MutexOf(cs)->~recursive_mutex(); }

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL bManualReset, BOOL bInitialState, LPCSTR)
{
    return AddHandle(std::make_shared<Event>(bManualReset != FALSE, bInitialState != FALSE));
}

BOOL SetEvent(HANDLE hEvent)
{
    auto e = FindHandleAs<Event>(hEvent);
    if (!e) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    e->Set(true);
    return TRUE;
}

BOOL ResetEvent(HANDLE hEvent)
{
    auto e = FindHandleAs<Event>(hEvent);
    if (!e) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    e->Set(false);
    return TRUE;
}

BOOL CloseHandle(HANDLE hObject)
{
    if (!RemoveHandle(hObject)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

namespace {

DWORD WaitOnHandles(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD ms, bool withQueue, int readableFd = -1)
{
    // An empty handle list is allowed only if the wait has something else to end it: the message
    // queue or a descriptor.
    if (nCount > MAXIMUM_WAIT_OBJECTS || (nCount > 0 && lpHandles == nullptr) ||
        (nCount == 0 && !withQueue && readableFd < 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    // The shared pointers keep the objects alive during the wait, even if another thread closes
    // their handles meanwhile. One bad handle fails the whole call before any waiting starts.
    std::vector<std::shared_ptr<KernelObject>> objects;
    for (DWORD i = 0; i < nCount; ++i) {
        auto o = FindHandle(lpHandles[i]);
        if (!o) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        objects.push_back(std::move(o));
    }
    return WaitForObjects(objects, bWaitAll != FALSE, ms, withQueue, readableFd);
}

} // namespace

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds)
{
    return WaitOnHandles(1, &hHandle, FALSE, dwMilliseconds, false);
}

DWORD WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds)
{
    return WaitOnHandles(nCount, lpHandles, bWaitAll, dwMilliseconds, false);
}

DWORD WaitForObjectsOrReadable(DWORD nCount, const HANDLE* lpHandles, int fd, DWORD dwMilliseconds)
{
    // In WaitOnHandles a negative descriptor means that there is none, so it is refused here
    // rather than silently dropped from the wait.
    if (fd < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    return WaitOnHandles(nCount, lpHandles, FALSE, dwMilliseconds, false, fd);
}

DWORD MsgWaitForMultipleObjects(DWORD nCount, const HANDLE* pHandles, BOOL fWaitAll, DWORD dwMilliseconds,
                                DWORD dwWakeMask)
{
    return WaitOnHandles(nCount, pHandles, fWaitAll, dwMilliseconds, dwWakeMask != 0);
}

LONG InterlockedIncrement(volatile LONG* p) { return __atomic_add_fetch(p, 1, __ATOMIC_SEQ_CST); }

LONG InterlockedDecrement(volatile LONG* p) { return __atomic_sub_fetch(p, 1, __ATOMIC_SEQ_CST); }

LONG InterlockedExchange(volatile LONG* p, LONG value) { return __atomic_exchange_n(p, value, __ATOMIC_SEQ_CST); }

LONG InterlockedCompareExchange(volatile LONG* p, LONG exchange, LONG comparand)
{
    // On a mismatch the builtin writes the value found into comparand; on a match comparand equals
    // it already. With *p at 5 and exchange 9, comparand 5 stores 9 and comparand 4 leaves 5; both
    // return 5.
    __atomic_compare_exchange_n(p, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return comparand; // the value found, whether or not it was replaced
}

LONG InterlockedExchangeAdd(volatile LONG* p, LONG value) { return __atomic_fetch_add(p, value, __ATOMIC_SEQ_CST); }

void Sleep(DWORD dwMilliseconds)
{
    if (dwMilliseconds == 0) {
        sched_yield();
        return;
    }
    // 2500 ms becomes 2 s and 500000000 ns; the nanosecond part must stay below one second.
    timespec left{static_cast<time_t>(dwMilliseconds / 1000), static_cast<long>(dwMilliseconds % 1000) * 1000000L};
    // A signal can cut the sleep short; nanosleep then puts the time remaining in left, and the
    // loop sleeps on for just that.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

DWORD GetLastError() { return t_lastError; }

void SetLastError(DWORD dwErrCode) { t_lastError = dwErrCode; }
