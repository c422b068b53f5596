#pragma once
// CGameCommThread: the second user-interface thread. It owns the game socket's
// notices (relayed to the frame window, or freed when that is gone) and the wait
// dialog, shown and hidden by thread messages while the UI thread is blocked.

#include <atomic>

#include "framework/connection/CommDlg.h"
#include "platform/afx/WinThread.h"
#include "platform/afx/Wnd.h"

constexpr UINT WM_COMM_SET_TARGET = 0x8000 + 1357; // wParam the frame window
constexpr UINT WM_COMM_QUIT = 0x8000 + 1358;
constexpr UINT WM_COMM_WAIT_TEXT = 0x8000 + 1360; // wParam a heap text (delete[]) or 0, lParam seconds

class CGameCommThread : public CWinThread {
public:
    explicit CGameCommThread(CConnectionHost* pApp) : m_dlgComm(pApp) {}

    BOOL InitInstance() override;
    // The message loop, as the communication thread.
    int Run() override;
    BOOL OnThreadMessage(const MSG& msg) override;

    // The wait dialog's window (for its owner's checks); NULL before InitInstance.
    HWND GetWaitDialog() const { return m_hDialog.load(); }

private:
    void OnRelayMessage(WPARAM wParam, LPARAM lParam);
    void OnWaitText(char* pszText, int nSeconds);
    void OnQuit();

    CWnd m_wndHidden;
    std::atomic<HWND> m_hTarget{nullptr};
    std::atomic<HWND> m_hDialog{nullptr};
    CCommDlg m_dlgComm;
};

// Shows the text (or hides the dialog when it is null) through the thread's queue:
// a heap copy travels with the message and is freed here when it cannot be posted.
BOOL PostWaitText(DWORD dwThreadId, LPCSTR lpszText, int nSeconds);
