#pragma once
// CWinThread: a thread with its own message loop (a user-interface thread) or a
// worker running one routine. AfxBeginThread starts both kinds.
//
// A user-interface thread runs InitInstance, then its loop until WM_QUIT (or
// the end of its main window), then ExitInstance. Thread messages (no window)
// go to OnThreadMessage in place of message-map entries. With m_bAutoDelete
// (the default) the object deletes itself when the thread ends, closing
// m_hThread: a caller that waits on the thread sets it FALSE first.

#include "platform/win/Thread.h"

class CWnd;

typedef UINT (*AFX_THREADPROC)(LPVOID pParam);

class CWinThread {
public:
    CWinThread() = default;
    // A worker running pfn(pParam).
    CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam) : m_pfnThreadProc(pfnThreadProc), m_pThreadParams(pParam) {}
    virtual ~CWinThread();
    CWinThread(const CWinThread&) = delete;
    CWinThread& operator=(const CWinThread&) = delete;

    // Starts the thread (CREATE_SUSPENDED: held until ResumeThread). FALSE when it cannot start.
    BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0);
    DWORD ResumeThread();
    BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // FALSE here: a user-interface thread overrides it; FALSE ends the thread.
    virtual BOOL InitInstance();
    virtual int Run();
    // The exit code: the WM_QUIT code here.
    virtual int ExitInstance();
    // Before a window message is dispatched; TRUE: it was handled here.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // A thread message; TRUE when handled.
    virtual BOOL OnThreadMessage(const MSG& msg);

    CWnd* m_pMainWnd = nullptr;
    BOOL m_bAutoDelete = TRUE;
    HANDLE m_hThread = nullptr;
    DWORD m_nThreadID = 0;

protected:
    MSG m_msgCur{};

private:
    static DWORD WINAPI ThreadMain(LPVOID self);

    AFX_THREADPROC m_pfnThreadProc = nullptr;
    LPVOID m_pThreadParams = nullptr;
};

// The CWinThread of the calling thread, or null.
CWinThread* AfxGetThread();

// A worker thread; null when it cannot start (the object is then freed).
CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority = 0, UINT nStackSize = 0,
                           DWORD dwCreateFlags = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
// A user-interface thread of the object (the caller makes it, of its own class);
// null when it cannot start (the object is then freed).
CWinThread* AfxBeginThread(CWinThread* pThread, int nPriority = 0, UINT nStackSize = 0, DWORD dwCreateFlags = 0,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
