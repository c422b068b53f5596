// The application's side of the communication thread: start, stop and wait texts.

#include "framework/app/GameApp.h"

#include "framework/connection/GameCommThread.h"
#include "platform/win/MessageBox.h"

namespace {

constexpr DWORD COMM_STOP_WAIT_MS = 1000;

} // namespace

BOOL CGameApp::StartCommThread()
{
    auto* pThread = new CGameCommThread(this);
    // Kept (not self-deleting) so that its end can be waited for at shut-down.
    pThread->m_bAutoDelete = FALSE;
    if (!pThread->CreateThread()) {
        delete pThread;
        MessageBoxA(nullptr, "通讯线程创建失败。", nullptr, MB_OK | MB_ICONERROR);
        return FALSE;
    }
    m_pCommThread = pThread;
    m_dwCommThreadId = pThread->m_nThreadID;
    return TRUE;
}

void CGameApp::StopCommThread()
{
    if (m_pCommThread == nullptr)
        return;
    m_pCommThread->PostThreadMessage(WM_COMM_QUIT, 0, 0);
    // There is no forced end of a thread here: one that does not end in time is left to
    // the process's exit, its object with it.
    if (WaitForSingleObject(m_pCommThread->m_hThread, COMM_STOP_WAIT_MS) == WAIT_OBJECT_0)
        delete m_pCommThread;
    m_pCommThread = nullptr;
    m_dwCommThreadId = 0;
}

void CGameApp::ShowWaitText(LPCSTR lpszText, BOOL bShow)
{
    if (m_dwCommThreadId != 0)
        PostWaitText(m_dwCommThreadId, bShow ? (lpszText != nullptr ? lpszText : "") : nullptr, 0);
}

void CGameApp::ShowWaitTextFor(LPCSTR lpszText, int nSeconds)
{
    if (m_dwCommThreadId != 0)
        PostWaitText(m_dwCommThreadId, lpszText != nullptr ? lpszText : "", nSeconds);
}
