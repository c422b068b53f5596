// The table view's control events: the card layer's ids routed to their operations, the
// mouse on the cards (press, drag, release, hover, right clicks), the throw and pass
// buttons, the result box's buttons.

#include <algorithm>

#include "cardtable/cardgame/CardGameApp.h"
#include "cardtable/cardgame/CardGameConnection.h"
#include "cardtable/cardgame/CardPlayerBoard.h"
#include "cardtable/cardgame/CardSprite.h"
#include "cardtable/cardgame/CardTableView.h"
#include "cardtable/cardgame/TableViewEvents.h"
#include "engine/modules/input/InputState.h"
#include "engine/objects/Button.h"
#include "engine/objects/NumberText.h"
#include "engine/objects/RectOps.h"
#include "engine/objects/WidgetSupport.h"
#include "framework/scene/GameData.h"
#include "framework/scene/GameFrame.h"
#include "net/Log.h"
#include "rules/CardHelpers.h"

namespace {

// The player record an event carries, or null when its length falls short of one.
const PlayerRecord* EventPlayer(const ObjectEvent& event)
{
    if (!event.param1 || event.param2 < sizeof(PlayerRecord))
        return nullptr;
    return reinterpret_cast<const PlayerRecord*>(event.param1);
}

} // namespace

DWORD CCardTableView::OnEvent(const ObjectEvent& event)
{
    const DWORD id = event.dwEventId;
    if (id >= TABLE_EVENT_CARD_FIRST && id <= TABLE_EVENT_CARD_LAST)
        return OnCardEvent(event);
    if (id >= TABLE_EVENT_BUTTON_FIRST && id <= TABLE_EVENT_BUTTON_LAST)
        return OnButtonEvent(event);
    switch (id) {
    case EVENT_ELIMINATION_ROUND:
    case EVENT_TABLE_ARRANGED:
        OnCardsReset();
        return 1;
    case TABLE_EVENT_START:
        OnStartClicked();
        return 1;
    case TABLE_EVENT_SEE_CARDS_REPLY:
        ReplySeeCardsRequest(static_cast<int>(event.param1), static_cast<int>(event.param2));
        return 1;
    case EVENT_ENTER_REPLY_1:
        OnTableInfo();
        return 1;
    case EVENT_ENTER_REPLY_2:
    case EVENT_ENTER_REPLY_3:
        RefreshBoards();
        return 1;
    case EVENT_SIDE_PLAYER_ENTER:
        if (const PlayerRecord* pRecord = EventPlayer(event))
            OnPlayerEntered(*pRecord);
        return 1;
    case EVENT_SIDE_PLAYER_LEAVE:
        if (const PlayerRecord* pRecord = EventPlayer(event))
            OnPlayerLeft(*pRecord);
        return 1;
    case EVENT_SIDE_LOOKON_ENTER:
    case EVENT_SIDE_LOOKON_LEAVE:
        return 1;
    case EVENT_SIDE_RANDOM_TABLE:
        OnRandomTable();
        return 1;
    case EVENT_SIDE_TABLE_CHANGED:
        OnTableChanged();
        return 1;
    case TABLE_EVENT_CHANGE_TABLE:
        ChangeTable();
        return 1;
    case EVENT_SIDE_MATCH_LIST:
        ShowPlayerLevels();
        return 1;
    case EVENT_SIDE_MATCH_ENTERED:
        RebindOwnBoard();
        return 1;
    case EVENT_MATCH_RESULT_SHOWN:
        RedrawOwnNamePlate();
        return 1;
    case EVENT_MATCH_RESULT_COMING:
        StopClock();
        return 1;
    case TABLE_EVENT_SOUND_SETTING:
        ApplySoundSetting();
        return 1;
    case TABLE_EVENT_DEAL_STEP:
        DealNextCard();
        return 1;
    case TABLE_EVENT_CLOCK_TICK:
        OnClockTick();
        return 1;
    case TABLE_EVENT_RESULT_DRAG:
        if (const InputState* pState = EventInputState(*this, event); pState && m_pResultBox) {
            m_pResultBox->MoveBy(static_cast<double>(pState->dx), static_cast<double>(pState->dy));
            m_pResultBox->Refresh();
        }
        return 1;
    case TABLE_EVENT_IDLE_RESET:
        ResetIdleTable();
        return 1;
    case TABLE_EVENT_PRESS_ANYWHERE:
        ReleaseTrusteeOnTable(event);
        return 1;
    default:
        return CGameView::OnEvent(event);
    }
}

void CCardTableView::ReleaseTrusteeOnTable(const ObjectEvent& event)
{
    const InputState* pState = EventInputState(*this, event);
    if (!m_bAutoPlay || !pState || pState->dwHoverId != 0)
        return;
    RECT rect{};
    GetMainGameRect(&rect);
    if (PointInRect(rect, pState->x, pState->y))
        OnAutoPlayClicked();
}

BOOL CCardTableView::IsWatching()
{
    CGameApp* pApp = GetApp();
    return !pApp || pApp->IsLookOn();
}

DWORD CCardTableView::OnCardEvent(const ObjectEvent& event)
{
    auto* pCard = reinterpret_cast<CCardSprite*>(event.param1);
    switch (event.dwEventId) {
    case CARD_EVENT_LDOWN:
        if (!IsOwnHandCard(pCard) || IsWatching())
            return 0;
        if (pCard->m_nSeat == 0) {
            m_nDragAnchor = pCard->m_nPosition;
            pCard->m_bDragMark = TRUE;
        } else {
            m_nDragAnchor = -1;
        }
        return 1;
    case CARD_EVENT_LUP:
        if (!IsOwnHandCard(pCard) || IsWatching())
            return 0;
        OnDragSelect();
        return 1;
    case CARD_EVENT_RDOWN:
        OnThrowClicked();
        return 1;
    case CARD_EVENT_DRAG:
        return DragOverHand(pCard, EventInputState(*this, event), FALSE);
    case TABLE_EVENT_RIGHT_ANYWHERE:
        if (const InputState* pState = EventInputState(*this, event); pState && pState->dwHoverId == 0) {
            UnselectAll();
            UpdateThrowButton();
        }
        return 1;
    case CARD_EVENT_ENTER:
        if (!pCard || pCard->m_nSeat != 0 || pCard->m_nState != CARD_STATE_HAND)
            return 0;
        SetCursorHandle(m_hHandCursor);
        if (!IsOwnHandCard(pCard) || pCard->m_bHoverMark)
            return 0;
        MarkHoveredCard(pCard);
        return 1;
    case CARD_EVENT_LEAVE:
        if (pCard) {
            SetCursorHandle(m_hArrowCursor);
            pCard->m_bHoverMark = FALSE;
            pCard->Redraw();
        }
        return 1;
    default:
        return 1;
    }
}

void CCardTableView::MarkHoveredCard(CCardSprite* pCard)
{
    for (int i = 0; i < GetCardTotal(); ++i) {
        CCardSprite* pOther = m_pCards[i];
        if (pOther != pCard && IsOwnHandCard(pOther) && pOther->m_bHoverMark) {
            pOther->m_bHoverMark = FALSE;
            pOther->Redraw();
        }
    }
    if (Now() - pCard->m_dwSelectTime > TABLE_HOVER_MARK_MS)
        pCard->m_bHoverMark = TRUE;
    pCard->Redraw();
}

DWORD CCardTableView::DragOverHand(CCardSprite* pCard, const InputState* pState, BOOL bBothAxes)
{
    if (!pState || !IsOwnHandCard(pCard) || pCard->m_nSeat != 0 || IsWatching())
        return 0;
    const double x = pState->x;
    const double y = pState->y;
    int nHighest = 0;
    int nTarget = -1;
    int nBestDepth = -1000;
    for (int i = 0; i < GetCardTotal(); ++i) {
        CCardSprite* pOther = m_pCards[i];
        if (!IsOwnHandCard(pOther))
            continue;
        nHighest = std::max(nHighest, pOther->m_nPosition);
        const bool bOnX = pOther->GetLeft() <= x && x < pOther->GetRight();
        const bool bOnY = !bBothAxes || (pOther->GetTop() <= y && y < pOther->GetBottom());
        const int nDepth = static_cast<int>(pOther->GetDepth());
        if (bOnX && bOnY && nDepth > nBestDepth) {
            nBestDepth = nDepth;
            nTarget = pOther->m_nPosition;
        }
    }
    if (m_nDragAnchor == -1) {
        m_nDragAnchor = pCard->m_nPosition;
        return 1;
    }
    if (nTarget == -1)
        nTarget = x <= pCard->GetX() ? 0 : nHighest;
    const int nLow = std::min(m_nDragAnchor, nTarget);
    const int nHigh = std::max(m_nDragAnchor, nTarget);
    for (int i = 0; i < GetCardTotal(); ++i) {
        CCardSprite* pOther = m_pCards[i];
        if (!IsOwnHandCard(pOther))
            continue;
        pOther->m_bDragMark = pOther->m_nPosition >= nLow && pOther->m_nPosition <= nHigh;
        pOther->Redraw();
    }
    return 1;
}

DWORD CCardTableView::OnButtonEvent(const ObjectEvent& event)
{
    switch (event.dwEventId) {
    case TABLE_EVENT_THROW:
        OnThrowClicked();
        break;
    case TABLE_EVENT_PASS:
        OnPassClicked();
        break;
    case TABLE_EVENT_HINT:
        OnHintClicked();
        break;
    case TABLE_EVENT_ASK_CARDS:
        AskToSeeCards();
        break;
    case TABLE_EVENT_CHECK_RESULT:
        OnCheckResultClicked();
        break;
    case TABLE_EVENT_CLOSE_RESULT:
        CloseResultBox();
        break;
    case TABLE_EVENT_CONTINUE:
        OnContinueAfterResult();
        break;
    case TABLE_EVENT_SORT_SIZE:
        SortBySize();
        break;
    case TABLE_EVENT_SORT_COUNT:
        SortByCount();
        break;
    case TABLE_EVENT_TRUSTEE:
        OnAutoPlayClicked();
        break;
    default:
        break;
    }
    return 1;
}

BOOL CCardTableView::IsButtonLive(Button* pButton)
{
    return pButton && pButton->IsShown() && pButton->IsInputEnabled();
}

void CCardTableView::OnThrowClicked()
{
    if (IsWatching() || !IsButtonLive(m_pThrowButton))
        return;
    int32_t list[UNITE_CARD_MAX];
    FillMinusOne(list, UNITE_CARD_MAX);
    int nCount = 0;
    for (int i = 0; i < GetCardTotal() && nCount < UNITE_CARD_MAX; ++i) {
        CCardSprite* pCard = m_pCards[i];
        if (IsOwnHandCard(pCard) && pCard->m_bSelected && pCard->m_nCardID != -1)
            list[nCount++] = pCard->m_nCardID;
    }
    if (nCount == 0)
        return;
    HidePlayButtons();
    if (ThrowSelectedCards(list, nCount) != REPLY_OK)
        OfferTurnAgain();
}

CardsPass CCardTableView::BuildPassBody()
{
    CGameApp* pApp = GetApp();
    CardsPass body{};
    body.nUserID = pApp->GetUserID();
    body.nRoomID = pApp->GetRoomID();
    body.nChairNO = pApp->GetChairNO();
    body.nTableNO = pApp->GetTableNO();
    const int32_t* pLast = GetLastThrow();
    body.nNextChair = pLast ? pLast[0] : -1;
    return body;
}

void CCardTableView::SendPass(const CardsPass& body)
{
    CCardGameConnection* pConnection = GetCardConnection();
    if (!pConnection)
        return;
    std::string strError;
    if (pConnection->RequestPass(strError, body) != REPLY_OK)
        OfferTurnAgain();
}

void CCardTableView::OnPassClicked()
{
    if (IsWatching() || !IsButtonLive(m_pPassButton))
        return;
    HidePlayButtons();
    UnselectAll();
    SendPass(BuildPassBody());
    // The clock's reading at the pass goes into the daily log: the time a turn took shows there.
    if (m_pClock)
        LogPrintf("own pass clock=%d", m_pClock->GetValue());
}

void CCardTableView::OnCheckResultClicked()
{
    if (!m_pResultBox)
        return;
    if (m_pResultBox->IsShown())
        m_pResultBox->Hide();
    else
        m_pResultBox->Show();
    m_pResultBox->Refresh();
}

void CCardTableView::OnContinueAfterResult()
{
    CGameApp* pApp = GetApp();
    if (!pApp || pApp->IsGameRunning() || pApp->IsLookOn())
        return;
    if (m_pResultBox) {
        m_pResultBox->Hide();
        m_pResultBox->Refresh();
    }
    if (pApp->IsReplayMode())
        return;
    ClearTable();
    CGameData* pData = pApp->GetGameData();
    const int nChairs = pApp->GetChairCount();
    for (int nChair = 0; nChair < nChairs; ++nChair)
        if (pData && pData->IsChairReady(nChair))
            if (CCardPlayerBoard* pBoard = GetBoardOfChair(nChair))
                pBoard->ShowReady();
    OnStartClicked();
}
