// The game view's layout for the view rectangle, and the placing of its clock, buttons and
// notice. The layout only moves what exists.

#include <iterator>

#include "cardtable/cardgame/CardSprite.h"
#include "cardtable/game/CardSizeProperties.h"
#include "cardtable/game/GameSetBoard.h"
#include "cardtable/game/MainGameTable.h"
#include "cardtable/game/SeatsBetweenGames.h"
#include "cardtable/game/VkBrApp.h"
#include "cardtable/game/VkBrGameView.h"
#include "cardtable/game/VkBrPlayerBoard.h"
#include "engine/objects/Button.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/NumberText.h"
#include "engine/objects/PictureObject.h"
#include "framework/replay/ReplayPanel.h"
#include "rules/GameTable.h"

namespace {

constexpr int LARGE_HAND = 37;
constexpr int READY_CLOCK_DY = 60;
constexpr int PASS_HINT_DY = 28;
constexpr int CHOICE_DX = 50;
constexpr int REPLAY_PANEL_GAP = 10;

void MoveAndRefresh(GameObject* pObject, double x, double y)
{
    if (!pObject)
        return;
    pObject->MoveTo(x, y);
    pObject->Refresh();
}

} // namespace

void CVkBrGameView::Layout()
{
    int left, top, W, H;
    GetLayout(&left, &top, &W, &H);
    SetCardSizeProperties(W, H);
    PlaceCornerButtons(left, top, W, H);
    PlaceReplayPanel(left, top, W, H);
    RedrawExtraCards();
    MoveAndRefresh(m_pBkgPattern, left + W / 2, top + H / 2);
    MoveAndRefresh(m_pSettingsBoard, left + W / 2, top + H / 2);
    for (int nChair = 0; nChair < m_nBoardCount; ++nChair) {
        const int nSeat = GetSeatOfChair(nChair);
        if (CCardPlayerBoard* pBoard = GetBoard(nSeat)) {
            pBoard->SetSeat(nSeat);
            pBoard->PlaceBoard();
        }
        ArrangeChairCards(nChair);
    }
    if (m_pStartButton) {
        // Where the round's end puts them: with the slogan's top at 3H/4 the button centred
        // there too would cover the slogan's upper half after every resize.
        RECT view{};
        GetRect(&view);
        const int h = GetImageRef("PlayerBoardSmall", 0).height;
        const int p = m_pSlogan ? static_cast<int>(m_pSlogan->GetHeight()) : 0;
        const StartButtonPlace place =
            PlaceStartButtonBetweenGames(view, h, p, m_pBoards[0] && m_pBoards[0]->IsCharacterShown());
        MoveAndRefresh(m_pStartButton, place.button.x, place.button.y);
        MoveAndRefresh(m_pSlogan, place.slogan.x, place.slogan.y);
    }
    LayoutTurnButtons();
    PlaceTurnClock(left, top, W, H);
    if (m_pPassHint && m_pPassButton) {
        const int c = GetIntProperty(PROP_LARGE_HEIGHT);
        const int b = GetIntProperty(PROP_BOARD_HEIGHT);
        const double q = m_pPassButton->GetHeight();
        const int y0 = static_cast<int>(top + H - c - b - 30 - q / 2);
        MoveAndRefresh(m_pPassHint, left + W / 2, y0 + PASS_HINT_DY);
    }
    if (m_pInfoBox)
        MoveAndRefresh(m_pInfoBox, left + m_pInfoBox->GetWidth() / 2, top + m_pInfoBox->GetHeight() / 2);
    MoveAndRefresh(m_pResultBox, left + W / 2, top + H / 2);
    MoveAndRefresh(m_pPlayerResultBox, left + W / 2, top + H / 2);
    MoveAndRefresh(m_ReadyClock.GetCanvas(), left + W / 2, top + H / 2 + READY_CLOCK_DY);
    MoveAndRefresh(m_pArrangeWait, left + W / 2, top + (3 * H) / 4);
    PlaceChoiceButtons();
    CentreWaitingText();
    for (int nSeat = 0; nSeat < m_nBoardCount; ++nSeat) {
        if (CVkBrPlayerBoard* pBoard = GetVkBrBoard(nSeat))
            pBoard->PlaceChatBubble();
    }
    PlaceGiveWayNotice();
    PlaceGuessMarks();
    CentreRulesPanel();
    RedrawAll();
}

void CVkBrGameView::PlaceTurnClock(int, int, int, int)
{
    if (!m_pClock)
        return;
    POINT pt{-1000, -1000};
    CVkBrApp* pApp = CVkBrApp::Current();
    if (const TableInfo* pInfo = GetTableInfo()) {
        const DWORD dwStatus = pInfo->Start.dwStatus;
        const int nChair = pInfo->Start.nCurrentChair;
        if (dwStatus & TS_WAITING_THROW) {
            if (CCardPlayerBoard* pBoard = GetBoardOfChair(nChair))
                pBoard->GetClockPosition(&pt, pInfo->nLastThrowChair == -1);
        } else if (dwStatus & TS_WAITING_CALL_ALLY) {
            pt = GetClockPosition(nChair);
        } else if ((dwStatus & TS_WAITING_OPEN_CHOICE) && pApp && !pApp->IsLookOn() && nChair == pApp->GetChairNO()) {
            pt = GetClockPosition(nChair);
        }
    }
    m_pClock->MoveTo(pt.x, pt.y);
    m_pClock->Refresh();
}

BOOL CVkBrGameView::IsOwnHandLarge()
{
    int32_t nIds[VKBR_HINT_CARDS];
    return GetOwnHandCards(nIds) > LARGE_HAND ? TRUE : FALSE;
}

void CVkBrGameView::PlaceChoiceButtons()
{
    int left, top, W, H;
    GetLayout(&left, &top, &W, &H);
    const int c = GetIntProperty(PROP_LARGE_HEIGHT);
    const int e = IsOwnHandLarge() ? c / 3 : 0;
    const int y = top + H - e - GetIntProperty(PROP_BOARD_HEIGHT) - c - 50;
    // The left button of each pair, then the right one.
    for (int i = 0; i < VKBR_CHOICE_BUTTONS; ++i)
        MoveAndRefresh(m_pChoiceButtons[i], i % 2 == 0 ? W / 2 - CHOICE_DX : W / 2 + CHOICE_DX, y);
    if (m_pRulesButton) {
        MoveAndRefresh(m_pRulesButton, W - 40, top + 40);
        m_pRulesButton->Show();
        m_pRulesButton->Refresh();
    }
}

void CVkBrGameView::PlaceCornerButtons(int left, int top, int W, int H)
{
    const struct {
        GameObject* pButton;
        int x, y;
    } kCorners[] = {
        {m_pVoiceButton, left + W - 23, top + H - 45},    {m_pSortButtons[1], left + W - 17, top + H - 17},
        {m_pSortButtons[0], left + W - 45, top + H - 17}, {m_pAutoPlayButton, left + W - 73, top + H - 17},
        {m_pCheckResultButton, left + 107, top + H - 18}, {m_pAskCardsButton, left + 43, top + H - 20},
    };
    for (const auto& corner : kCorners)
        MoveAndRefresh(corner.pButton, corner.x, corner.y);
}

void CVkBrGameView::PlaceReplayPanel(int left, int top, int W, int)
{
    const MainGameTable t = MainGameTable::Read();
    CReplayPanel* pPanel = GetRecorder();
    CanvasObject* pBoard = pPanel ? pPanel->GetBoard() : nullptr;
    if (!pBoard)
        return;
    // In the free band under the top seats' thrown cards and above the pile, off every plate
    // and hand.
    const int nThrowBottom = GetIntProperty(PROP_LARGE_HEIGHT) + GetIntProperty(PROP_SMALL_HEIGHT) + t.ThrowMargin() +
                             MainGameTable::THROW_GAP;
    MoveAndRefresh(pPanel, left + W / 2, top + nThrowBottom + REPLAY_PANEL_GAP + pBoard->GetHeight() / 2);
}

void CVkBrGameView::RedrawExtraCards()
{
    for (CCardSprite* pCard : m_pExtraCards) {
        if (pCard && pCard->IsShown()) {
            pCard->UpdateSizeMode();
            pCard->Redraw();
        }
    }
    for (CCardSprite* pCard : m_pCards) {
        if (pCard) {
            pCard->UpdateSizeMode();
            pCard->Redraw();
        }
    }
}

void CVkBrGameView::ShowGiveWayNotice()
{
    if (!m_pGiveWayNotice)
        return;
    StopObjectActions(m_pGiveWayNotice->GetId());
    m_pGiveWayNotice->Hide();
    const ImageRef image = GetImageRef("贴2让位", 0);
    m_pGiveWayNotice->SetImage(&image, TRUE);
    m_pGiveWayNotice->SetAlpha(0.0);
    PlaceGiveWayNotice();
    m_pGiveWayNotice->Show();
    FadeTo(m_pGiveWayNotice, 0.1, 1.0, GetMinActionPeriod(), nullptr);
}

void CVkBrGameView::HideGiveWayNotice()
{
    if (!m_pGiveWayNotice)
        return;
    StopObjectActions(m_pGiveWayNotice->GetId());
    m_pGiveWayNotice->Hide();
    m_pGiveWayNotice->Refresh();
}

void CVkBrGameView::PlaceGiveWayNotice()
{
    if (!m_pGiveWayNotice)
        return;
    const MainGameTable table = MainGameTable::Read();
    const int c = GetIntProperty(PROP_LARGE_HEIGHT);
    const int b = GetIntProperty(PROP_BOARD_HEIGHT);
    const int e = IsOwnHandLarge() ? c / 3 : 0;
    MoveAndRefresh(m_pGiveWayNotice, table.L + table.W / 2 - 5, table.T + table.H - e - b - c);
}
