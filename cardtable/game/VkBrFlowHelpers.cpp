// Small services the phases share: the rules object, the chair test, the boards' highlight
// and alerts, the chat, the info box of the room and a sound played again.

#include <string>

#include "cardtable/game/VkBrApp.h"
#include "cardtable/game/VkBrGameView.h"
#include "cardtable/game/VkBrPlayerBoard.h"
#include "rules/VkBrTable.h"

CVkBrTable* CVkBrGameView::GetRules()
{
    CVkBrTable& rules = GetVkBrTable();
    rules.SetTableInfo(GetTableInfo());
    return &rules;
}

BOOL CVkBrGameView::IsValidChair(int nChair) { return nChair >= 0 && nChair < VKBR_CHAIRS; }

void CVkBrGameView::RefreshBoard(int nChair, int nHighlight)
{
    if (auto* pBoard = dynamic_cast<CVkBrPlayerBoard*>(GetBoardOfChair(nChair))) {
        pBoard->SetHighlight(nHighlight);
        pBoard->DrawNameBoard();
    }
}

void CVkBrGameView::HideAllAlerts()
{
    for (int nSeat = 0; nSeat < VKBR_CHAIRS; ++nSeat)
        if (auto* pBoard = dynamic_cast<CVkBrPlayerBoard*>(GetBoard(nSeat)))
            pBoard->HideAlert();
}

void CVkBrGameView::AddChat(const std::string& text)
{
    if (CGameApp* pApp = GetApp())
        pApp->AddChatText(text.c_str());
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
