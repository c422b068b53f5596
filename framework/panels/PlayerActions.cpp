#include "framework/panels/PlayerActions.h"

#include <cstring>

#include "framework/app/GameApp.h"
#include "framework/app/NotifySink.h"
#include "framework/connection/GameConnection.h"
#include "framework/protocol/RequestBodies.h"
#include "platform/afx/WinApp.h"
#include "platform/afx/Wnd.h"
#include "platform/display/Clipboard.h"

void CopyPlayerName(const std::string& name)
{
    CGameApp* pApp = CGameApp::Current();
    HWND hWnd = pApp && pApp->m_pMainWnd ? pApp->m_pMainWnd->GetSafeHwnd() : nullptr;
    HGLOBAL hMem = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, name.size() + 1);
    if (!hMem)
        return;
    if (void* pData = GlobalLock(hMem)) {
        std::memcpy(pData, name.c_str(), name.size() + 1);
        GlobalUnlock(hMem);
    }
    if (!OpenClipboard(hWnd)) {
        GlobalFree(hMem);
        return;
    }
    EmptyClipboard();
    if (!SetClipboardData(CF_TEXT, hMem))
        GlobalFree(hMem);
    CloseClipboard();
}

bool CallSeatedPlayer(int nUserID)
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp || nUserID <= 0 || pApp->GetUserChair(nUserID) == -1 || pApp->IsRoomConfigBit3())
        return false;
    if (CGameConnection* pConnection = pApp->GetConnection())
        pConnection->CallPlayer(nUserID);
    // The caller sees his own call line as the others do.
    CallPlayerBody body{};
    body.head = RequestHead{pApp->GetUserID(), pApp->GetRoomID(), pApp->GetTableNO(), pApp->GetChairNO()};
    body.nCalledUserId = nUserID;
    body.nCalledChairNo = pApp->GetUserChair(nUserID);
    if (CNotifySink* pNotify = pApp->GetNotify())
        pNotify->OnCallPlayer(reinterpret_cast<const BYTE*>(&body), sizeof(body));
    return true;
}
