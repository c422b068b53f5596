#include "framework/connection/GameCommThread.h"

#include <cstring>

#include "net/NetMsg.h"
#include "platform/win/ThreadRole.h"

BOOL CGameCommThread::InitInstance()
{
    if (!m_wndHidden.CreateEx(0, AfxRegisterWndClass(0), "", 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, nullptr, 0))
        return FALSE;
    m_pMainWnd = &m_wndHidden;
    CCommDlg::RegisterTemplate();
    if (!m_dlgComm.Create(IDD_COMM_DLG, &m_wndHidden))
        return FALSE;
    m_hDialog = m_dlgComm.m_hWnd;
    return TRUE;
}

int CGameCommThread::Run()
{
    const ThreadRoleScope role(ThreadRole::Communication);
    return CWinThread::Run();
}

BOOL CGameCommThread::OnThreadMessage(const MSG& msg)
{
    switch (msg.message) {
    case WM_COMM_SET_TARGET:
        m_hTarget = reinterpret_cast<HWND>(msg.wParam);
        return TRUE;
    case WM_COMM_QUIT:
        OnQuit();
        return TRUE;
    case WM_NET_MESSAGE:
        OnRelayMessage(msg.wParam, msg.lParam);
        return TRUE;
    case WM_COMM_WAIT_TEXT:
        OnWaitText(reinterpret_cast<char*>(msg.wParam), static_cast<int>(msg.lParam));
        return TRUE;
    default:
        return FALSE;
    }
}

void CGameCommThread::OnRelayMessage(WPARAM wParam, LPARAM lParam)
{
    // Never handled here: the frame window takes both records, or they are freed.
    const HWND hTarget = m_hTarget.load();
    if (hTarget != nullptr && IsWindow(hTarget) && PostMessageA(hTarget, WM_NET_MESSAGE, wParam, lParam))
        return;
    FreeNetNotice(wParam, lParam);
}

void CGameCommThread::OnWaitText(char* pszText, int nSeconds)
{
    if (pszText == nullptr) {
        m_dlgComm.HideText();
        return;
    }
    const std::string strText = pszText;
    delete[] pszText;
    m_dlgComm.ShowText(strText.c_str(), nSeconds);
}

void CGameCommThread::OnQuit()
{
    m_hDialog = nullptr;
    m_dlgComm.DestroyWindow();
    // The main window's end ends the loop; the thread object then deletes itself.
    m_wndHidden.DestroyWindow();
}

BOOL PostWaitText(DWORD dwThreadId, LPCSTR lpszText, int nSeconds)
{
    char* pszCopy = nullptr;
    if (lpszText != nullptr) {
        pszCopy = new char[std::strlen(lpszText) + 1];
        std::strcpy(pszCopy, lpszText);
    }
    if (PostThreadMessageA(dwThreadId, WM_COMM_WAIT_TEXT, reinterpret_cast<WPARAM>(pszCopy), nSeconds))
        return TRUE;
    delete[] pszCopy;
    return FALSE;
}
