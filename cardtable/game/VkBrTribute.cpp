// The game view's tributes: "憋贡" and "拉贡" moves, their chat lines and acknowledgements.

#include "cardtable/game/GlidePace.h"
#include "cardtable/game/PhaseRecords.h"
#include "cardtable/game/VkBrApp.h"
#include "cardtable/game/VkBrGameView.h"
#include "cardtable/game/VkBrViewEvents.h"
#include "rules/GameTable.h"

namespace {

constexpr double kGlideSpeed = 25.0;

} // namespace

void CVkBrGameView::OnTributeNotice(const TributeNotice& notice) { ShowTributeMoves(notice, TributeKind::Hold); }

void CVkBrGameView::OnTribute(const TributeNotice& notice) { ShowTributeMoves(notice, TributeKind::Pull); }

void CVkBrGameView::ShowTributeMoves(const TributeNotice& notice, TributeKind kind)
{
    const bool bHold = kind == TributeKind::Hold;
    ReturnCardsToHand();
    AddChatLines(TributeLines(notice, kind, GetChairNames()));
    if (CGameData* pData = GetGameData())
        pData->SetTableStatus(TS_PLAYING | (bHold ? TS_WAITING_TRIBUTE : TS_WAITING_TRIBUTE2));
    ShowWaitingText();

    BeginGroup();
    for (int nGiver = 0; nGiver < VKBR_CHAIRS; ++nGiver) {
        TributeMove moves[TRIBUTE_CARDS_MAX];
        const int n = TributeMoves(notice.records[nGiver], moves);
        for (int k = 0; k < n; ++k) {
            Wait(GLIDE_MOVE_GAP_MS, nullptr);
            NextGroup();
            if (CCardSprite* pCard = FindHandCard(nGiver, moves[k].nCardID)) {
                GlideCard(pCard, moves[k].nCardID, moves[k].nReceiver, 0, 1, kGlideSpeed);
                PlaySoundAction("Snd_MoveCard", 1, nullptr);
            }
        }
    }
    NextGroup();
    const ObjectEvent arrange{GetId(), VKBR_EVENT_ARRANGE_ALL, 0, 0};
    Wait(PHASE_STEP_MS, &arrange);
    NextGroup();
    const ObjectEvent shown{GetId(), bHold ? VKBR_EVENT_TRIBUTE_NOTICE_SHOWN : VKBR_EVENT_TRIBUTE_SHOWN, 0, 0};
    Wait(GLIDE_SHOWN_MS, &shown);
    EndGroup();
}

void CVkBrGameView::OnTributeShown(DWORD dwRequestId)
{
    for (int nChair = 0; nChair < VKBR_CHAIRS; ++nChair)
        ArrangeChairCards(nChair);
    SortOwnHand(m_nSortKind);
    SendOwnChairRequest(dwRequestId);
}
