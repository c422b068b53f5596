#include "framework/replay/ReplayChooserWnd.h"

#include <memory>

#include "framework/replay/ReplayPanel.h"
#include "platform/shell/FileChooser.h"

CReplayChooserWnd::~CReplayChooserWnd()
{
    if (GetSafeHwnd()) {
        FreeQueuedAnswers();
        DestroyWindow();
    }
}

BOOL CReplayChooserWnd::Open()
{
    if (GetSafeHwnd())
        return TRUE;
    return CreateEx(0, AfxRegisterWndClass(0), "", 0, 0, 0, 0, 0, HWND_MESSAGE, 0);
}

void CReplayChooserWnd::FreeQueuedAnswers()
{
    MSG msg;
    while (PeekMessageA(&msg, GetSafeHwnd(), WM_REPLAY_FILE_CHOSEN, WM_REPLAY_FILE_CHOSEN, PM_REMOVE))
        FreeChosenFile(msg.wParam);
}

LRESULT CReplayChooserWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_REPLAY_FILE_CHOSEN)
        return CWnd::WindowProc(message, wParam, lParam);
    const std::unique_ptr<std::string> pPath(reinterpret_cast<std::string*>(wParam));
    if (pPath)
        m_pPanel->OnFileChosen(*pPath);
    return 0;
}
