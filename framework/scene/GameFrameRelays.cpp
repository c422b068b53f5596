// The table changes that both children of the game frame scene hear about: the scene passes
// each on as an engine event, MainGame first, then SubSystem, and asks the side column to
// refresh its user list where the seats changed.

#include "framework/app/GameApp.h"
#include "framework/scene/GameFrame.h"
#include "framework/scene/GameView.h"
#include "framework/scene/SceneEvents.h"

namespace {

// Delivered straight to the child's handler, a record with its length; a missing child hears
// nothing.
void Relay(GameObject* pChild, DWORD dwEventId, const void* pData = nullptr, int nLen = 0)
{
    if (pChild)
        pChild->OnEvent(ObjectEvent{0, dwEventId, ParamOf(pData), static_cast<EngineParam>(nLen)});
}

// MainGame first, then SubSystem; then, where the seats changed, the side column's user list.
void RelayToBoth(GameObject* pMainGame, GameObject* pSubSystem, DWORD dwEventId, const void* pData, bool bRefreshUsers,
                 int nLen = 0)
{
    Relay(pMainGame, dwEventId, pData, nLen);
    Relay(pSubSystem, dwEventId, pData, nLen);
    if (bRefreshUsers)
        Relay(pSubSystem, EVENT_SIDE_USERS_CHANGED);
}

} // namespace

void CGameFrame::OnEnterReply1()
{
    if (auto* pView = dynamic_cast<CGameView*>(m_pMainGame))
        pView->LoadIdleKickSeconds();
    RelayToBoth(m_pMainGame, m_pSubSystem, EVENT_ENTER_REPLY_1, nullptr, false);
}

void CGameFrame::OnEnterReply2() { RelayToBoth(m_pMainGame, m_pSubSystem, EVENT_ENTER_REPLY_2, nullptr, false); }

void CGameFrame::OnEnterReply3() { RelayToBoth(m_pMainGame, m_pSubSystem, EVENT_ENTER_REPLY_3, nullptr, false); }

void CGameFrame::OnRandomTable() { RelayToBoth(m_pMainGame, m_pSubSystem, EVENT_SIDE_RANDOM_TABLE, nullptr, true); }

void CGameFrame::OnPlayerEnter(PlayerRecord* pRecord)
{
    RelayToBoth(m_pMainGame, m_pSubSystem, EVENT_SIDE_PLAYER_ENTER, pRecord, true);
}

void CGameFrame::OnPlayerLeave(PlayerRecord* pRecord)
{
    RelayToBoth(m_pMainGame, m_pSubSystem, EVENT_SIDE_PLAYER_LEAVE, pRecord, true);
}

void CGameFrame::OnLookOnEnter(PlayerRecord* pRecord)
{
    RelayToBoth(m_pMainGame, m_pSubSystem, EVENT_SIDE_LOOKON_ENTER, pRecord, true);
}

void CGameFrame::OnLookOnLeave(PlayerRecord* pRecord)
{
    RelayToBoth(m_pMainGame, m_pSubSystem, EVENT_SIDE_LOOKON_LEAVE, pRecord, false);
    if (pRecord)
        *pRecord = PlayerRecord{};
    Relay(m_pSubSystem, EVENT_SIDE_USERS_CHANGED);
}

void CGameFrame::OnTableChanged() { RelayToBoth(m_pMainGame, m_pSubSystem, EVENT_SIDE_TABLE_CHANGED, nullptr, true); }

void CGameFrame::OnSilverNotice(const BYTE* pRecord, int nLen)
{
    RelayToBoth(m_pMainGame, m_pSubSystem, EVENT_SIDE_SILVER, pRecord, false, nLen);
}

void CGameFrame::OnRechargeNotice(const BYTE* pRecord, int nLen)
{
    Relay(m_pSubSystem, EVENT_SIDE_RECHARGE, pRecord, nLen);
}

void CGameFrame::OnBroadcastEvent(const BYTE* pRecord, int nLen)
{
    Relay(m_pSubSystem, EVENT_SIDE_BROADCAST, pRecord, nLen);
    auto* pApp = CGameApp::Current();
    Relay(pApp ? pApp->GetGameView() : nullptr, EVENT_SIDE_BROADCAST, pRecord, nLen);
}
