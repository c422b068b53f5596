/*
 * Runs a thread on behalf of a CWinThread object, as a single routine or as a message loop. Begin
 * creates the thread suspended and then lets it go; ThreadMain records the object in t_thread,
 * runs it and, with m_bAutoDelete set, deletes it at the end. Once such a thread runs, the
 * starter's pointer may go stale at any moment.
 */
#include "platform/afx/WinThread.h"

#include "platform/afx/Wnd.h"

namespace {

thread_local CWinThread* t_thread = nullptr;

} // namespace

CWinThread::~CWinThread()
{
    if (m_hThread != nullptr)
        CloseHandle(m_hThread);
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize)
{
    // The handle is kept after the thread ends, so an object starts at most one thread.
    if (m_hThread != nullptr)
        return FALSE;
    m_hThread = ::CreateThread(nullptr, nStackSize, &CWinThread::ThreadMain, this, dwCreateFlags, &m_nThreadID);
    return m_hThread != nullptr;
}

DWORD CWinThread::ResumeThread() { return ::ResumeThread(m_hThread); }

BOOL CWinThread::PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostThreadMessageA(m_nThreadID, message, wParam, lParam);
}

BOOL CWinThread::InitInstance() { return FALSE; }

int CWinThread::Run()
{
    for (;;) {
        BOOL got = GetMessageA(&m_msgCur, nullptr, 0, 0);
        if (got == 0 || got == -1)
            break;
        // A thread message that OnThreadMessage does not take goes on through the normal path
        // below.
        if (m_msgCur.hwnd == nullptr && OnThreadMessage(m_msgCur))
            continue;
        if (!PreTranslateMessage(&m_msgCur))
            DispatchMessageA(&m_msgCur);
    }
    return ExitInstance();
}

// If InitInstance returned FALSE, the base Run read no message, so the code is 0.
int CWinThread::ExitInstance() { return m_msgCur.message == WM_QUIT ? static_cast<int>(m_msgCur.wParam) : 0; }

BOOL CWinThread::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWinThread::OnThreadMessage(const MSG&) { return FALSE; }

DWORD WINAPI CWinThread::ThreadMain(LPVOID self)
{
    auto* thread = static_cast<CWinThread*>(self);
    t_thread = thread;
    int code;
    // A worker routine bypasses InitInstance, Run and ExitInstance. A refused InitInstance skips
    // Run but still gets its ExitInstance.
    if (thread->m_pfnThreadProc != nullptr)
        code = static_cast<int>(thread->m_pfnThreadProc(thread->m_pThreadParams));
    else if (!thread->InitInstance())
        code = thread->ExitInstance();
    else
        code = thread->Run();
    // Cleared before the delete, so AfxGetThread does not return an object under destruction.
    t_thread = nullptr;
    if (thread->m_bAutoDelete)
        delete thread;
    return static_cast<DWORD>(code);
}

CWinThread* AfxGetThread() { return t_thread; }

namespace {

// Holding the thread also means that m_hThread is stored before ThreadMain can delete the object,
// whose destructor closes that handle.
CWinThread* Begin(CWinThread* thread, UINT nStackSize, DWORD dwCreateFlags)
{
    // Started held, so that the caller's flags and fields are set before it runs.
    if (!thread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize)) {
        delete thread;
        return nullptr;
    }
    // To clear m_bAutoDelete in time, a caller passes CREATE_SUSPENDED, changes the field and then
    // calls ResumeThread itself.
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        thread->ResumeThread();
    return thread;
}

} // namespace

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int, UINT nStackSize, DWORD dwCreateFlags,
                           LPSECURITY_ATTRIBUTES)
{
    if (pfnThreadProc == nullptr)
        return nullptr;
    return Begin(new CWinThread(pfnThreadProc, pParam), nStackSize, dwCreateFlags);
}

CWinThread* AfxBeginThread(CWinThread* pThread, int, UINT nStackSize, DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES)
{
    if (pThread == nullptr)
        return nullptr;
    return Begin(pThread, nStackSize, dwCreateFlags);
}
