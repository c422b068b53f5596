// The application's road to the scene: the game frame, its message boxes, and the scene
// operations that follow the state updates and the enter and match replies.

#include "framework/app/GameApp.h"

#include "framework/connection/GameConnection.h"
#include "framework/protocol/TextField.h"
#include "framework/scene/GameFrame.h"

CGameFrame* CGameApp::GetFrameScene() { return dynamic_cast<CGameFrame*>(GetGameFrame()); }

void CGameApp::ShowMessageBox(LPCSTR lpszText, const ObjectEvent* pFirst, const ObjectEvent* pSecond, int nSeconds,
                              DWORD dwStyle, LPCSTR lpszFace)
{
    if (CGameFrame* pScene = GetFrameScene())
        pScene->ShowMessageBox(lpszText, pFirst, pSecond, nSeconds, dwStyle, lpszFace);
}

void CGameApp::ShowInfoBox(LPCSTR lpszText, int nSeconds, DWORD dwStyle, LPCSTR lpszFace)
{
    if (CGameFrame* pScene = GetFrameScene())
        pScene->ShowExitMessageBox(lpszText, nSeconds, dwStyle, lpszFace);
}

void CGameApp::ShowLinkBox(LPCSTR lpszText, LPCSTR lpszLink, int nLinkMode, int nSeconds, DWORD dwStyle,
                           LPCSTR lpszFace, LPCSTR lpszFirstButton, LPCSTR lpszSecondButton)
{
    if (CGameFrame* pScene = GetFrameScene())
        pScene->ShowLinkBox(lpszText, lpszLink, nLinkMode, nSeconds, dwStyle, lpszFace, lpszFirstButton,
                            lpszSecondButton);
}

void CGameApp::CloseConnection()
{
    if (CGameConnection* pConnection = GetConnection())
        pConnection->Close();
}

void CGameApp::SetAdvertAddress(const std::string& strAddress) { SetFieldText(m_szAdvertAddress, strAddress); }
