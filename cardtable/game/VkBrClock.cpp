// The turn clock: its one-second tick, its place beside the deciding chair and the lit
// board of that chair.

#include "cardtable/cardgame/CardPlayerBoard.h"
#include "cardtable/game/CardSizeProperties.h"
#include "cardtable/game/VkBrApp.h"
#include "cardtable/game/VkBrGameView.h"
#include "cardtable/game/VkBrViewEvents.h"
#include "cardtable/protocol/CardLayerIds.h"
#include "engine/objects/NumberText.h"
#include "framework/scene/GameFrame.h"
#include "platform/win/DebugOutput.h"
#include "rules/GameTable.h"

namespace {

constexpr int OVERTIME_CYCLE = 10;
constexpr int OVERTIME_TOGGLE_TICK = 3;

} // namespace

void CVkBrGameView::StartClockTimer()
{
    StopAction(m_clockTimer);
    const ObjectEvent tick{GetId(), TABLE_EVENT_CLOCK_TICK, 0, 0};
    m_clockTimer = RepeatEvent(CLOCK_TICK_MS, -1, &tick);
    if (m_pClock) {
        m_pClock->Show();
        m_pClock->Refresh();
    }
    SetAutoPlay(FALSE);
    if (CCardPlayerBoard* pBoard = GetBoard(0))
        pBoard->ShowAutoPlay(FALSE);
}

void CVkBrGameView::OnClockTick()
{
    m_CallTicker.ClockTicked();
    if (!m_pClock || !m_pClock->IsShown())
        return;
    CGameApp* pApp = GetApp();
    const int nValue = m_pClock->GetValue();
    if (nValue > 0) {
        m_nOvertime = 0;
        m_pClock->AddValue(-1);
        if (m_bAutoPlay && !pApp->IsLookOn())
            OnAutoThrowTick();
        return;
    }
    if (nValue < 0)
        return;
    ++m_nOvertime;
    const BOOL bToggleTick = m_nOvertime % OVERTIME_CYCLE == OVERTIME_TOGGLE_TICK;
    if (bToggleTick && GetGameData()->GetCurrentChair() == pApp->GetChairNO())
        OnAutoPlayClicked();
    else
        PlayAutomaticTurn();
    if (bToggleTick && !pApp->IsLookOn()) {
        OutputDebugStringA("SYSMSG_GAME_CLOCK_STOP");
        PostGameRequest(CARD_NOTE_27, 0, nullptr);
    }
}

void CVkBrGameView::SetTurnChair(int nChair, int nSeconds)
{
    TableInfo* pInfo = GetTableInfo();
    if (!m_pClock || !pInfo)
        return;
    if (nSeconds >= 0)
        m_pClock->SetValue(nSeconds);
    const BOOL bThrowing = (pInfo->Start.dwStatus & TS_WAITING_THROW) != 0;
    CCardPlayerBoard* pBoard = GetBoardOfChair(nChair);
    POINT pt{static_cast<LONG>(VKBR_CLOCK_OFF_VIEW), static_cast<LONG>(VKBR_CLOCK_OFF_VIEW)};
    if (bThrowing && pBoard)
        pBoard->GetClockPosition(&pt, pInfo->nLastThrowChair == -1);
    m_pClock->MoveTo(pt.x, pt.y);
    m_pClock->Refresh();
    GetGameData()->SetCurrentChair(nChair);
    // A chair outside the table has no times to write and no board to light.
    if (!IsValidChair(nChair))
        return;
    if (bThrowing)
        ClearThrow(nChair);
    if (ChairTimes* pTimes = GetChairInfo(nChair))
        pTimes->nTurnSeconds = nSeconds;
    LightTurnBoard(nChair);
}

void CVkBrGameView::MoveClockToChair(int nChair, int nSeconds)
{
    if (!m_pClock)
        return;
    if (nSeconds >= 0)
        m_pClock->SetValue(nSeconds);
    const DWORD dwStatus = GetTableInfo()->Start.dwStatus;
    const BOOL bOwnChoice = (dwStatus & TS_WAITING_OPEN_CHOICE) && !IsWatching() && nChair == GetApp()->GetChairNO();
    POINT pt{static_cast<LONG>(VKBR_CLOCK_OFF_VIEW), static_cast<LONG>(VKBR_CLOCK_OFF_VIEW)};
    if ((dwStatus & TS_WAITING_CALL_ALLY) || bOwnChoice)
        pt = GetClockPosition(nChair);
    m_pClock->MoveTo(pt.x, pt.y);
    m_pClock->Refresh();
    GetGameData()->SetCurrentChair(nChair);
    if (!IsValidChair(nChair))
        return;
    if (ChairTimes* pTimes = GetChairInfo(nChair))
        pTimes->nTurnSeconds = nSeconds;
    LightTurnBoard(nChair);
}

POINT CVkBrGameView::GetClockPosition(int nChair)
{
    const POINT off{static_cast<LONG>(VKBR_CLOCK_OFF_VIEW), static_cast<LONG>(VKBR_CLOCK_OFF_VIEW)};
    if (!IsValidChair(nChair))
        return off;
    RECT rect{};
    GetMainGameRect(&rect);
    const int W = rect.right - rect.left;
    const int H = rect.bottom - rect.top;
    const int T = rect.top;
    const int p19 = GetIntProperty(PROP_LARGE_HEIGHT);
    const int p16 = GetIntProperty(PROP_BOARD_HEIGHT);
    switch (GetSeatOfChair(nChair)) {
    case 0: {
        const int L = IsOwnHandLarge() ? p19 / 3 : 0;
        return {W / 2 - (IsWatching() ? 0 : 120), H + T - L - p19 - p16 - 50};
    }
    case 1:
        return {p19 + p16 + 33, H / 2 + 26};
    case 2:
        return {W / 2 - W / 6, p19 + p16 + 43};
    case 3:
        return {W / 2 + W / 6, p19 + p16 + 43};
    case 4:
        return {W - p19 - p16 - 33, H / 2 + 26};
    default:
        return off;
    }
}

void CVkBrGameView::LightTurnBoard(int nChair)
{
    const int nChairs = GetApp()->GetTableChairs();
    for (int i = 0; i < nChairs; ++i)
        if (CCardPlayerBoard* pBoard = GetBoardOfChair(i))
            pBoard->SetActive(i == nChair);
}
