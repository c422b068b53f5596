#pragma once
// Critical sections, events, waits, interlocked counters and Sleep.

#include "platform/win/Types.h"

// A recursive lock. The storage is opaque so that the record can be embedded
// anywhere, as Win32 code does; Initialize before use, Delete after.
struct CRITICAL_SECTION {
    alignas(std::max_align_t) unsigned char opaque[64];
};
typedef CRITICAL_SECTION* LPCRITICAL_SECTION;

void InitializeCriticalSection(LPCRITICAL_SECTION cs);
void EnterCriticalSection(LPCRITICAL_SECTION cs);
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION cs);
void LeaveCriticalSection(LPCRITICAL_SECTION cs);
void DeleteCriticalSection(LPCRITICAL_SECTION cs);

// Holds a critical section for the lifetime of the guard.
class CriticalSectionLock {
public:
    explicit CriticalSectionLock(LPCRITICAL_SECTION cs) : m_cs(cs) { EnterCriticalSection(m_cs); }
    ~CriticalSectionLock() { LeaveCriticalSection(m_cs); }
    CriticalSectionLock(const CriticalSectionLock&) = delete;
    CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

private:
    LPCRITICAL_SECTION m_cs;
};

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

// Events are process-local; a name is accepted and ignored. Returns NULL on failure.
HANDLE CreateEventA(LPSECURITY_ATTRIBUTES lpEventAttributes, BOOL bManualReset, BOOL bInitialState, LPCSTR lpName);
inline HANDLE CreateEvent(LPSECURITY_ATTRIBUTES a, BOOL manual, BOOL initial, LPCSTR name)
{
    return CreateEventA(a, manual, initial, name);
}
BOOL SetEvent(HANDLE hEvent);
BOOL ResetEvent(HANDLE hEvent);

// Closes any kernel handle (event, thread). The object lives on while a wait holds it.
BOOL CloseHandle(HANDLE hObject);

#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED_0 0x00000080u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu
#define MAXIMUM_WAIT_OBJECTS 64

// Waits on events and threads. Time-outs run on the tick clock (Clock.h), so a
// stepped clock drives them in tests. Signalled auto-reset events are consumed
// by the wait that they satisfy.
DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
DWORD WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds);
// As WaitForMultipleObjects for any one handle, and WAIT_OBJECT_0 + nCount when fd is ready to
// read (or at its end or error): a thread that reads a socket itself sleeps once for both.
DWORD WaitForObjectsOrReadable(DWORD nCount, const HANDLE* lpHandles, int fd, DWORD dwMilliseconds);

// Interlocked operations return the new value (Increment/Decrement) or the old one.
LONG InterlockedIncrement(volatile LONG* p);
LONG InterlockedDecrement(volatile LONG* p);
LONG InterlockedExchange(volatile LONG* p, LONG value);
LONG InterlockedCompareExchange(volatile LONG* p, LONG exchange, LONG comparand);
LONG InterlockedExchangeAdd(volatile LONG* p, LONG value);

// A real-time sleep (never the stepped clock); Sleep(0) yields.
void Sleep(DWORD dwMilliseconds);

// The calling thread's last error code (thread-local, as in Win32).
DWORD GetLastError();
void SetLastError(DWORD dwErrCode);

#define ERROR_SUCCESS 0u
#define ERROR_FILE_NOT_FOUND 2u
#define ERROR_PATH_NOT_FOUND 3u
#define ERROR_ACCESS_DENIED 5u
#define ERROR_INVALID_HANDLE 6u
#define ERROR_NOT_ENOUGH_MEMORY 8u
#define ERROR_INVALID_PARAMETER 87u
#define ERROR_INSUFFICIENT_BUFFER 122u
#define ERROR_ALREADY_EXISTS 183u
#define ERROR_TIMEOUT 1460u
#define ERROR_INVALID_WINDOW_HANDLE 1400u
#define ERROR_CLASS_ALREADY_EXISTS 1410u
#define ERROR_CLASS_DOES_NOT_EXIST 1411u
#define ERROR_INVALID_THREAD_ID 1444u
#define ERROR_NOT_ENOUGH_QUOTA 1816u
