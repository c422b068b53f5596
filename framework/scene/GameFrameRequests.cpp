// The simple commands of the scene's buttons: the shop pages, the settings button, and the
// match sign-up and give-up requests.

#include <cstdio>
#include <string>

#include "engine/objects/Button.h"
#include "engine/objects/EngineEvents.h"
#include "framework/app/GameApp.h"
#include "framework/connection/GameConnection.h"
#include "framework/scene/GameFrame.h"
#include "framework/scene/SceneEvents.h"

namespace {

// The hall's page request code for a web page.
constexpr DWORD MATCH_BUTTON_PAUSE_MS = 5000;

} // namespace

void CGameFrame::OpenShop(int nClothesID)
{
    CGameApp* pApp = CGameApp::Current();
    if (nClothesID < 0 || !pApp)
        return;
    const std::string strHost = pApp->GetShopHost();
    if (strHost.empty())
        return;
    char szUrl[256];
    std::snprintf(szUrl, sizeof szUrl, "http://%s/?clothesid=%d", strHost.c_str(), nClothesID);
    if (pApp->IsOfflineTest())
        pApp->OpenWebPage(szUrl, FALSE);
    else
        pApp->SendHallRecord(szUrl, HALL_OPEN_PAGE);
}

void CGameFrame::OpenShopHome()
{
    CGameApp* pApp = CGameApp::Current();
    const std::string strHost = pApp ? pApp->GetShopHost() : std::string();
    if (!strHost.empty())
        pApp->SendHallRecord(strHost.c_str(), HALL_OPEN_PAGE);
}

void CGameFrame::OnSettingsButton()
{
    if (m_pMainGame)
        SendEvent(ObjectEvent{m_pMainGame->GetId(), EVENT_OPEN_SETTINGS, 0, 0});
}

void CGameFrame::RequestSignUp() { SendMatchRequest(TRUE, m_pBtnSignUp); }

void CGameFrame::RequestGiveUp() { SendMatchRequest(FALSE, m_pBtnGiveUp); }

void CGameFrame::SendMatchRequest(BOOL bSignUp, Button* pButton)
{
    CGameApp* pApp = CGameApp::Current();
    if (CGameConnection* pConnection = pApp ? pApp->GetConnection() : nullptr) {
        // The server's answer comes as a notification.
        if (bSignUp)
            pConnection->RequestMatchSignUp();
        else
            pConnection->RequestMatchGiveUp();
    }
    if (!pButton)
        return;
    pButton->Enable(FALSE);
    const ObjectEvent enable{pButton->GetId(), EVENT_CONTROL_ENABLED, 0, 0};
    Wait(MATCH_BUTTON_PAUSE_MS, &enable);
}
