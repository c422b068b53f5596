#pragma once
// Threads and their message queues.
//
// Every thread made by CreateThread has its message queue before it runs, so a
// PostThreadMessage right after creation never fails. Any other thread gets its
// queue on its first call that needs one (GetCurrentThreadId, a wait, a window,
// a timer, GetMessage/PeekMessage).
// A queue ends with its thread: later posts fail and waiting senders are released.

#include "platform/win/Messages.h"
#include "platform/win/Sync.h"

typedef DWORD(WINAPI* LPTHREAD_START_ROUTINE)(LPVOID lpThreadParameter);

#define CREATE_SUSPENDED 0x00000004u
#define STILL_ACTIVE 259u

// Returns a waitable handle (signalled when the thread ends; CloseHandle it), or NULL.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES lpThreadAttributes, SIZE_T dwStackSize, LPTHREAD_START_ROUTINE lpStartAddress,
                    LPVOID lpParameter, DWORD dwCreationFlags, LPDWORD lpThreadId);
// The C runtime's form: the same thread, the handle as an integer (0 on failure).
uintptr_t _beginthreadex(void* security, unsigned stackSize, unsigned (*startAddress)(void*), void* argList,
                         unsigned initFlag, unsigned* thrdAddr);
// Starts a thread made with CREATE_SUSPENDED. Returns the previous suspend count, or (DWORD)-1.
DWORD ResumeThread(HANDLE hThread);
// Process-unique thread ids, never 0 and never reused.
DWORD GetCurrentThreadId();
DWORD GetThreadId(HANDLE hThread);
// STILL_ACTIVE while the thread runs, then its return value.
BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode);
// TerminateThread is not provided: a thread is asked to end by a message.

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef MSG* LPMSG;

#define PM_NOREMOVE 0x0000u
#define PM_REMOVE 0x0001u
#define PM_NOYIELD 0x0002u

// Queue order, as in Win32: messages sent from other threads are handled first
// (inside GetMessage/PeekMessage, which then look further), then posted messages
// in order, then WM_QUIT, then due timers (WM_TIMER). While waiting, the thread
// sleeps in one poll on its wake-up descriptor, its fd watches and its next timer.
// A hWnd filter of NULL takes every message of the thread, (HWND)-1 only thread
// messages; min = max = 0 takes every message number.
// GetMessageA returns 0 for WM_QUIT, -1 for a bad filter window, else non-zero.
BOOL GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
BOOL PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
// Keyboard translation is done by the display layer; this returns FALSE.
BOOL TranslateMessage(const MSG* lpMsg);
// Calls the window procedure of the message's window (or the TIMERPROC of a WM_TIMER
// that carries one). Messages for windows of other threads are not dispatched.
LRESULT DispatchMessageA(const MSG* lpMsg);

// Posts a thread message (hwnd NULL). FALSE when the thread has no queue or the
// queue is full: the caller then still owns whatever the parameters point to.
BOOL PostThreadMessageA(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam);
// Marks the calling thread's queue to yield WM_QUIT (wParam = exit code) once
// the posted messages before it are taken.
void PostQuitMessage(int nExitCode);

#define QS_KEY 0x0001u
#define QS_MOUSEMOVE 0x0002u
#define QS_MOUSEBUTTON 0x0004u
#define QS_POSTMESSAGE 0x0008u
#define QS_TIMER 0x0010u
#define QS_PAINT 0x0020u
#define QS_SENDMESSAGE 0x0040u
#define QS_HOTKEY 0x0080u
#define QS_ALLPOSTMESSAGE 0x0100u
#define QS_MOUSE (QS_MOUSEMOVE | QS_MOUSEBUTTON)
#define QS_INPUT (QS_MOUSE | QS_KEY)
#define QS_ALLEVENTS (QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY)
#define QS_ALLINPUT (QS_ALLEVENTS | QS_SENDMESSAGE)

// As WaitForMultipleObjects, but also returns WAIT_OBJECT_0 + nCount when the
// calling thread's queue holds a message (posted, sent, quit or a due timer, or
// a ready fd watch). Any non-zero wake mask counts every kind of message.
DWORD MsgWaitForMultipleObjects(DWORD nCount, const HANDLE* pHandles, BOOL fWaitAll, DWORD dwMilliseconds,
                                DWORD dwWakeMask);

inline BOOL GetMessage(LPMSG m, HWND h, UINT lo, UINT hi) { return GetMessageA(m, h, lo, hi); }
inline BOOL PeekMessage(LPMSG m, HWND h, UINT lo, UINT hi, UINT remove) { return PeekMessageA(m, h, lo, hi, remove); }
inline LRESULT DispatchMessage(const MSG* m) { return DispatchMessageA(m); }
inline BOOL PostThreadMessage(DWORD id, UINT msg, WPARAM w, LPARAM l) { return PostThreadMessageA(id, msg, w, l); }
