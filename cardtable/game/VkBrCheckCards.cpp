// The game view's hand check: the own hand against the server's deal, repaired and logged.

#include <vector>

#include "cardtable/game/CardCheck.h"
#include "cardtable/game/VkBrCard.h"
#include "cardtable/game/VkBrConnection.h"
#include "cardtable/game/VkBrGameView.h"
#include "framework/app/GameApp.h"
#include "net/Log.h"

void CVkBrGameView::RequestCardCheck()
{
    CVkBrConnection* pConnection = GetVkBrConnection();
    if (pConnection && !GetApp()->IsLookOn())
        pConnection->RequestCardCheck();
}

void CVkBrGameView::OnCheckCards(const CardCheckNotice& notice)
{
    CGameApp* pApp = GetApp();
    if (!pApp || pApp->IsLookOn())
        return;
    const int nOwnChair = pApp->GetChairNO();
    std::vector<CheckedCard> cards;
    for (CCardSprite* pCard : m_pCards)
        cards.push_back(pCard ? CheckedCard{pCard->m_nCardID, pCard->m_nChair, pCard->m_nState}
                              : CheckedCard{-1, -1, CARD_STATE_PILE});
    const CardCheckReport report = RepairOwnHand(notice, nOwnChair, GetPrevChair(nOwnChair), cards);
    for (const std::string& line : report.log)
        LogPrintf("%s", line.c_str());
    for (size_t i = 0; i < cards.size(); ++i) {
        auto* pCard = dynamic_cast<CVkBrCard*>(m_pCards[i]);
        if (!pCard || cards[i].nChange == CARD_CHECK_KEPT)
            continue;
        const bool bTaken = cards[i].nChange == CARD_CHECK_TAKEN;
        pCard->m_nCardID = cards[i].nCardID;
        pCard->m_nChair = cards[i].nChair;
        pCard->m_nSeat = GetSeatOfChair(cards[i].nChair);
        pCard->m_bFaceUp = bTaken ? TRUE : FALSE;
        pCard->m_nState = CARD_STATE_HAND;
        pCard->EnableInput(bTaken ? TRUE : FALSE);
        pCard->Redraw();
    }
    if (!report.bRearrange)
        return;
    for (int c = 0; c < VKBR_CHAIRS; ++c)
        ArrangeChairCards(c);
    SortOwnHand(m_nSortKind);
}
