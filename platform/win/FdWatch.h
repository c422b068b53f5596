#pragma once
// Watching file descriptors inside a thread's message loop (its poll set), so
// that readiness arrives in order with the thread's other messages.
//
// A watch belongs to the thread that owns hWnd. When poll reports the fd ready
// for an armed event, the loop posts uMsg to hWnd with wParam = fd and lParam =
// the ready FDW_* bits, and disarms the events it reported: call FdWatchArm to
// hear of them again (the way WSAAsyncSelect re-enables FD_READ on recv).
// FDW_ERROR and FDW_HANGUP are reported with any armed event and disarm all of
// them; FDW_READ_HUP comes only with FDW_READ. A watch ends with FdWatchRemove,
// DestroyWindow or the thread's end; a readiness message already posted may
// still arrive after FdWatchRemove.
// All calls may come from any thread.

#include "platform/win/Window.h"

#define FDW_READ 0x0001u
#define FDW_WRITE 0x0002u
#define FDW_ERROR 0x0004u  // reported only
#define FDW_HANGUP 0x0008u // reported only
// Reported only, beside FDW_READ: the far end of a stream socket sent no more (its shutdown
// or close), so the readable bytes may be the stream's end. Without it, FDW_READ on a stream
// socket means data is waiting.
#define FDW_READ_HUP 0x0010u

// Starts (or replaces) the watch of fd with events armed. FALSE when hWnd is not
// a window or fd is negative.
BOOL FdWatchAdd(int fd, DWORD dwEvents, HWND hWnd, UINT uMsg);
// Arms more events of an existing watch. FALSE when fd is not watched.
BOOL FdWatchArm(int fd, DWORD dwEvents);
// Disarms events of an existing watch (no more reports of them until re-armed).
BOOL FdWatchDisarm(int fd, DWORD dwEvents);
// Ends the watch; call before closing the fd. FALSE when fd is not watched.
BOOL FdWatchRemove(int fd);

// A descriptor that a thread reads itself while it sleeps in its message wait (GetMessage, a
// modal loop's, MsgWaitForMultipleObjects with a wake mask), for a reader whose messages go
// to that thread, so that readiness wakes that thread alone. Before each such sleep the thread
// asks take(pContext) whether it holds fd's reading for the sleep (take must not wait: the
// thread's messages and its other readers would wait behind it); after a sleep it held,
// woke(pContext, bReadable) runs on it (bReadable: fd became readable, or ended or failed
// while it slept), which reads what is there and gives the reading back. Whatever the thread
// does between its sleeps, the reading is the caller's to give to someone else.
struct FdWaitReader;
typedef BOOL (*FDWAITTAKEPROC)(void* pContext);
typedef void (*FDWAITWOKEPROC)(void* pContext, BOOL bReadable);
// The reader on the thread that owns hWnd (a window of this process), or on thread dwThreadId
// when hWnd is null. Null when neither names a live thread of this process, fd is negative or
// a proc is missing.
FdWaitReader* FdWaitReaderAdd(int fd, HWND hWnd, DWORD dwThreadId, FDWAITTAKEPROC take, FDWAITWOKEPROC woke,
                              void* pContext);
// The reading went to someone else while the thread may sleep holding it: from now on fd
// does not wake that sleep (woke still runs after it). Never from the reader's own procs.
void FdWaitReaderRelease(FdWaitReader* pReader);
// A take of the thread that owns hWnd (or of thread dwThreadId when hWnd is null) said no
// while someone else had the reading, which is free now: the thread asks its readers again
// before it sleeps on, waking a sleep it is in. Any thread; nothing when neither names a live
// thread of this process.
void FdWaitReadersAskAgain(HWND hWnd, DWORD dwThreadId);
// Ends the reader and frees it (null: nothing); never from its own procs. Once this returns
// neither proc runs again: a proc running on the reading thread is waited for.
void FdWaitReaderRemove(FdWaitReader* pReader);
