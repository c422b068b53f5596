// The game view's result boxes: the settlement box and the players' result box.

#include "cardtable/game/VkBrApp.h"
#include "cardtable/game/VkBrGameView.h"
#include "engine/objects/CanvasObject.h"

TableInfo* CVkBrGameView::GetShownTable() { return GetTableInfo(); }

SettlementFacts CVkBrGameView::GetSettlementFacts()
{
    SettlementFacts facts;
    CGameApp* pApp = GetApp();
    if (!pApp)
        return facts;
    facts.nOwnChair = pApp->GetChairNO();
    facts.bSilverRoom = pApp->IsSilverRoom() != FALSE;
    for (int c = 0; c < VKBR_CHAIRS; ++c)
        facts.names[c] = pApp->GetChairUserName(c);
    return facts;
}

void CVkBrGameView::ShowResultBox()
{
    CVkBrApp* pApp = CVkBrApp::Current();
    const TableInfo* pTable = GetTableInfo();
    if (!pApp || !pTable)
        return;
    m_SettlementBox.Draw(*pApp->GetVkBrGameData().GetGameDataBlock(), *pTable, GetSettlementFacts());
    m_pResultBox = m_SettlementBox.GetCanvas();
}

void CVkBrGameView::ShowPlayerResultBox()
{
    CVkBrApp* pApp = CVkBrApp::Current();
    const TableInfo* pTable = GetTableInfo();
    if (!pApp || !pTable)
        return;
    m_PlayerResult.Draw(*pApp->GetVkBrGameData().GetGameDataBlock(), *pTable, GetSettlementFacts());
    m_pPlayerResultBox = m_PlayerResult.GetCanvas();
}

void CVkBrGameView::HidePlayerResultBox() { m_PlayerResult.Hide(); }
