// Small services of the game's flow: the rules object, the side test of the give-way
// button, the boards' highlight, the result boxes and the info box of the room.

#include "cardtable/cardgame/CardPlayerBoard.h"
#include "cardtable/game/VkBrGameView.h"
#include "cardtable/game/VkBrViewEvents.h"
#include "framework/scene/GameData.h"
#include "framework/scene/GameGlobals.h"

#include "cardtable/game/VkBrPlayerBoard.h"
#include "framework/app/GameApp.h"
#include "rules/VkBrTable.h"

CVkBrTable* CVkBrGameView::GetRules()
{
    CVkBrTable& rules = GetVkBrTable();
    rules.SetTableInfo(GetTableInfo());
    return &rules;
}

BOOL CVkBrGameView::IsLastThrowFromOpponent()
{
    const TableInfo* pInfo = GetTableInfo();
    const int nOwn = GetApp()->GetChairNO();
    if (!pInfo || pInfo->nLastThrowChair == -1 || !IsValidChair(nOwn) || pInfo->nYielded[nOwn] != 0)
        return FALSE;
    return IsValidChair(pInfo->nLastThrowChair) && !IsPartnerChair(pInfo->nLastThrowChair);
}

void CVkBrGameView::RefreshBoard(int nChair, int nHighlight)
{
    if (auto* pBoard = dynamic_cast<CVkBrPlayerBoard*>(GetBoardOfChair(nChair))) {
        pBoard->SetHighlight(nHighlight);
        pBoard->DrawNameBoard();
    }
}

void CVkBrGameView::HideResultBoxes()
{
    for (GameObject* pBox : {m_pResultBox, m_pPlayerResultBox})
        if (pBox && pBox->IsShown()) {
            pBox->Hide();
            pBox->Refresh();
        }
}

void CVkBrGameView::ShowInfoBoxOfRoom()
{
    CGameApp* pApp = GetApp();
    if (pApp && pApp->IsMatch())
        ShowMatchInfoBox();
    else
        ShowGameInfoBox();
}

void CVkBrGameView::RestartSound(const char* pszName, DWORD* pChannel)
{
    StopSound(*pChannel);
    *pChannel = PlaySound(pszName, 1, nullptr);
}
