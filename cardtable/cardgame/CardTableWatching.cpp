// Watching: a watcher asks the watched player to show his hand, the player answers in a
// box, and the watched hand is shown face up while allowed.

#include <algorithm>
#include <cstring>

#include "cardtable/cardgame/CardGameApp.h"
#include "cardtable/cardgame/CardGameConnection.h"
#include "cardtable/cardgame/CardTableView.h"
#include "cardtable/cardgame/TableViewEvents.h"
#include "cardtable/protocol/CardLayerIds.h"
#include "engine/objects/Button.h"
#include "engine/objects/EngineEvents.h"
#include "engine/util/FormatText.h"
#include "framework/app/MarkupText.h"
#include "framework/panels/RequestBoxes.h"
#include "framework/scene/GameData.h"
#include "framework/scene/GameFrame.h"

namespace {

constexpr DWORD ASK_LOCK_MS = 15000;
constexpr double DEPTH_REQUEST_BOX = 90000.0;

} // namespace

void CCardTableView::AskToSeeCards()
{
    CGameApp* pApp = GetApp();
    if (!pApp || !pApp->IsLookOn() || pApp->IsRoomConfigBit3())
        return;
    CGameData* pData = pApp->GetGameData();
    if (!pData || !pData->IsTablePlaying())
        return;
    // The button is the lock: a second press in the 15 seconds finds it disabled.
    if (m_pAskCardsButton && !m_pAskCardsButton->IsInputEnabled())
        return;
    if (CCardGameConnection* pConnection = GetCardConnection())
        pConnection->RequestSeeCards();
    PlaySound("SndHitButton", 1, nullptr);
    if (m_pAskCardsButton) {
        m_pAskCardsButton->Enable(0);
        StopObjectActions(m_pAskCardsButton->GetId());
        const ObjectEvent enable{m_pAskCardsButton->GetId(), EVENT_CONTROL_ENABLED, 0, 0};
        Wait(ASK_LOCK_MS, &enable);
    }
    const std::string name = EscapeMarkup(pApp->GetChairDisplayName(pApp->GetChairNO()));
    pApp->AddChatText(FormatText(" <c=%d>请求%s给我看牌\r\n", COLOUR_SEE_CARDS, name.c_str()).c_str());
}

void CCardTableView::ShowSeeCardsRequest(int nWatcherID, const BYTE*, int)
{
    CGameApp* pApp = GetApp();
    const PlayerRecord* pWatcher = pApp ? pApp->FindUser(nWatcherID) : nullptr;
    if (!pWatcher)
        return;
    const std::string face = GetCharacterImage(pWatcher->nCharacterID, CHARACTER_KIND_SMALL);
    const std::string name = pApp->GetUserName(nWatcherID);
    const ObjectEvent accept{GetId(), TABLE_EVENT_SEE_CARDS_REPLY, static_cast<EngineParam>(nWatcherID), 1};
    const ObjectEvent refuse{GetId(), TABLE_EVENT_SEE_CARDS_REPLY, static_cast<EngineParam>(nWatcherID), 0};
    auto* pBox = new CWatchRequestBox;
    AddToScene(pBox);
    pBox->Show(name.c_str(), face.c_str(), &accept, &refuse);
    pBox->SetDraggable(TRUE);
    pBox->SetDepth(DEPTH_REQUEST_BOX);
    pBox->Refresh();
    PlaySound("SndHi", 1, nullptr);
    if (CGameFrame* pFrame = pApp->GetFrameScene())
        pFrame->PopupBoard(pBox);
}

void CCardTableView::ReplySeeCardsRequest(int nWatcherID, int nAnswer)
{
    CGameApp* pApp = GetApp();
    if (!pApp)
        return;
    if (CGameConnection* pConnection = pApp->GetConnection())
        pConnection->SetWatchPermission(nWatcherID, nAnswer);
    SeeCardsAnswer answer{};
    answer.nUserID = pApp->GetUserID();
    answer.nRoomID = pApp->GetRoomID();
    answer.nTableNO = pApp->GetTableNO();
    answer.nChairNO = pApp->GetChairNO();
    answer.nWatcherID = nWatcherID;
    answer.bAllow = nAnswer;
    OnSeeCardsReply(answer);
}

BOOL CCardTableView::HasVisibleWatchedCards()
{
    CGameApp* pApp = GetApp();
    if (!pApp || !pApp->IsLookOn())
        return FALSE;
    const int nWatched = pApp->GetChairNO();
    for (const CCardSprite* pCard : m_pCards)
        if (pCard && pCard->m_nChair == nWatched && pCard->m_nState == CARD_STATE_HAND && pCard->m_nCardID >= 0 &&
            pCard->m_bFaceUp)
            return TRUE;
    return FALSE;
}

void CCardTableView::OnShowWatchedCards(const WatchedCardsNotice& notice)
{
    if (!m_pAskCardsButton || !m_pAskCardsButton->IsShown())
        return;
    // A count the 64 places cannot hold, or a chair without a seat, is the sender's fault.
    if (notice.nCount < 0 || notice.nCount > HAND_LIST_MAX || GetSeatOfChair(notice.nChairNO) < 0)
        return;
    int32_t nIds[HAND_LIST_MAX];
    std::fill(std::begin(nIds), std::end(nIds), -1);
    std::copy_n(notice.nCards, notice.nCount, nIds);
    SetHandCards(notice.nChairNO, nIds, notice.nCount);
    ArrangeChairCards(notice.nChairNO);
    CGameApp* pApp = GetApp();
    if (pApp && pApp->IsLookOn() && pApp->GetChairNO() == notice.nChairNO) {
        SortOwnHand(m_nSortKind);
        m_pAskCardsButton->Hide();
        m_pAskCardsButton->Refresh();
    }
}

void CCardTableView::OnWatchNotify(int nId, const BYTE* pBody, int nLen)
{
    if (nId != static_cast<int>(CARD_WATCH_NOTE_CARDS) || !pBody || nLen < static_cast<int>(sizeof(WatchedCardsNotice)))
        return;
    WatchedCardsNotice notice;
    std::memcpy(&notice, pBody, sizeof notice);
    OnShowWatchedCards(notice);
}
