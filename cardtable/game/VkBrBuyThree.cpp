// The game view's buying three: asked for once the deal is done, the exchanges glide from
// hand to hand, one chat line each, and the server is told when they have been shown.

#include <algorithm>

#include "cardtable/game/GlidePace.h"
#include "cardtable/game/PhaseRecords.h"
#include "cardtable/game/VkBrApp.h"
#include "cardtable/game/VkBrGameView.h"
#include "cardtable/game/VkBrViewEvents.h"
#include "rules/GameTable.h"

namespace {

// Plays the notice's records as one chain of timed groups: for each valid exchange the buyer's
// card glides to the seller, hands are rearranged, then the seller's card glides back. The chain
// ends with an event for the view itself, after which the exchange can be reported.
// SendBuyThreeDone tidies the hands and posts that report. A watching client sees the glides but
// neither queues the closing event nor posts the report.
constexpr DWORD kNothingBoughtMs = 500;
constexpr double kBuyerSpeed = 25.0;
constexpr double kSellerSpeed = 30.0;
constexpr int kOwnSort = 1;

} // namespace

void CVkBrGameView::OnBuyThree(const BuyThreeNotice& notice)
{
    DealAllAtOnce();
    if (CGameData* pData = GetGameData())
        pData->SetTableStatus(TS_PLAYING | TS_WAITING_SELL_THREE);
    bool bAnyUsed = false;
    for (const BuyThreeRecord& record : notice.records)
        bAnyUsed = bAnyUsed || record.bUsed != 0;
    const ObjectEvent shown{GetId(), VKBR_EVENT_BUY_THREE_SHOWN, 0, 0};
    // With no record used, a player just gets the closing event after 500 ms; a watcher falls
    // through to the code below.
    if (!bAnyUsed && !IsWatching()) {
        Wait(kNothingBoughtMs, &shown);
        return;
    }
    ShowWaitingText();

    int nSold[VKBR_CHAIRS] = {};
    for (const BuyThreeRecord& record : notice.records)
        if (IsBuyThreeExchange(record))
            ++nSold[record.nSellerChair];
    // Counts down while nSold keeps the total: a seller of two cards passes index 1 of 2 for the
    // first glide and 0 of 2 for the second.
    int nLeft[VKBR_CHAIRS];
    std::copy(std::begin(nSold), std::end(nSold), nLeft);

    const ObjectEvent arrange{GetId(), VKBR_EVENT_ARRANGE_ALL, 0, 0};
    BeginGroup();
    for (const BuyThreeRecord& record : notice.records) {
        // A record naming a chair outside the table moves nothing.
        if (!IsBuyThreeExchange(record))
            continue;
        Wait(GLIDE_MOVE_GAP_MS, nullptr);
        NextGroup();
        if (IsCardID(record.nBuyerCard))
            if (CCardSprite* pCard = FindHandCard(record.nBuyerChair, record.nBuyerCard))
                GlideCard(pCard, record.nBuyerCard, record.nSellerChair, 0, 1, kBuyerSpeed);
        Wait(0, &arrange);
        if (IsCardID(record.nSellerCard))
            if (CCardSprite* pCard = FindHandCard(record.nSellerChair, record.nSellerCard)) {
                const int nSeller = record.nSellerChair;
                --nLeft[nSeller];
                PlaySoundAction("Snd_MoveCard", 1, nullptr);
                GlideCard(pCard, record.nSellerCard, record.nBuyerChair, nLeft[nSeller], nSold[nSeller], kSellerSpeed);
            }
        NextGroup();
        Wait(0, &arrange);
    }
    NextGroup();
    if (!IsWatching())
        Wait(GLIDE_SHOWN_MS, &shown);
    EndGroup();
    ShowBuyThreeLines(notice);
}

void CVkBrGameView::ShowBuyThreeLines(const BuyThreeNotice& notice)
{
    AddChatLines(BuyThreeLines(notice, GetChairNames()));
}

void CVkBrGameView::SendBuyThreeDone()
{
    for (int c = 0; c < VKBR_CHAIRS; ++c)
        ArrangeChairCards(c);
    // Sorted after every chair has been arranged, so the own hand ends in sort order 1.
    SortOwnHand(kOwnSort);
    if (!IsWatching())
        PostGameRequest(GR_BUY_THREE_DONE, 0, nullptr);
}

void CVkBrGameView::SendBuyThree() { PostGameRequest(GR_BUY_THREE, 0, nullptr); }
