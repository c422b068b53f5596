// Presence notices: a player pressed start, dropped off the connection or came back, a
// seat's trustee play began or ended, a player's character changed.

#include <cstring>

#include "cardtable/cardgame/CardPlayerBoard.h"
#include "cardtable/cardgame/CardTableView.h"
#include "cardtable/protocol/CardLayerIds.h"
#include "engine/objects/NumberText.h"
#include "engine/util/FormatText.h"
#include "framework/app/GameApp.h"
#include "framework/app/MarkupText.h"
#include "framework/protocol/CoreProperties.h"
#include "framework/protocol/TableNotices.h"
#include "framework/scene/GameData.h"

namespace {

// Turns presence notices into chat lines and board marks. Each handler first makes sure that the
// chair has a seat counted from the own chair, then works on that seat's board. Player names go
// through EscapeMarkup before they enter a chat line, because the line itself carries colour
// markup. Between games some notices also clear old throws or move the start button and the
// arrange-table picture.
constexpr COLORREF COLOUR_STARTED = 8421504;
constexpr COLORREF COLOUR_OFFLINE = 4953725;

} // namespace

void CCardTableView::OnPlayerNotify(int nId, const BYTE* pBody, int nLen)
{
    if (!pBody || nLen < static_cast<int>(sizeof(int32_t)))
        return;
    // The body is plain bytes with no promise of alignment, so the chair is copied out rather than
    // read through a cast pointer.
    int32_t nChair;
    std::memcpy(&nChair, pBody, sizeof nChair);
    // A chair without a seat has no board: the notice changes nothing.
    CCardPlayerBoard* pBoard = GetSeatOfChair(nChair) >= 0 ? GetBoardOfChair(nChair) : nullptr;
    CGameApp* pApp = GetApp();
    if (!pBoard || !pApp)
        return;
    switch (nId) {
    case CARD_NOTE_BACK: {
        // Only a board marked offline reacts, so a repeated notice adds no second chat line.
        if (!pBoard->IsOffline())
            return;
        const std::string name = EscapeMarkup(pApp->GetChairUserName(nChair));
        pApp->AddChatText(
            FormatText(" <z=lx系统通知> <c=%d>%s重新回到了游戏!\r\n", GetIntProperty(PROPERTY_OTHER_NAME), name.c_str())
                .c_str());
        pBoard->ShowOffline(0);
        if (!m_pClock)
            return;
        m_pClock->Show();
        CGameData* pData = pApp->GetGameData();
        // The count restarts at the chair's turn seconds only if the returning chair holds the
        // turn. GetChairInfo may answer null, and then the clock keeps its value.
        if (m_pClock->IsShown() && pData && pData->GetCurrentChair() == nChair)
            if (const ChairTimes* pTimes = GetChairInfo(nChair))
                m_pClock->SetValue(pTimes->nTurnSeconds);
        break;
    }
    case CARD_NOTE_TRUSTEE:
        OnAutoPlayStarted(nChair);
        break;
    case CARD_NOTE_TRUSTEE_OFF:
        OnAutoPlayEnded(nChair);
        break;
    default:
        break;
    }
}

void CCardTableView::OnPlayerStarted(int nChair)
{
    CGameApp* pApp = GetApp();
    if (!pApp || pApp->IsMatch() || GetSeatOfChair(nChair) < 0)
        return;
    // The own start gets no chat line, but still clears the throw and shows the mark below.
    if (nChair != pApp->GetChairNO()) {
        const std::string name = EscapeMarkup(pApp->GetChairDisplayName(nChair));
        pApp->AddChatText(FormatText("<c=%d> %s 已经开始\r\n", COLOUR_STARTED, name.c_str()).c_str());
    }
    // Between games the ready mark takes the place of the chair's last throw: the finished
    // round's cards leave the table rather than lie under the mark.
    if (!pApp->IsGameRunning())
        ClearThrow(nChair);
    // This has to follow ClearThrow, which hides the chair's ready mark through HideThrowMarks.
    if (CCardPlayerBoard* pBoard = GetBoardOfChair(nChair))
        pBoard->ShowReady();
}

void CCardTableView::OnPlayerOffline(int nUserID)
{
    CGameApp* pApp = GetApp();
    if (!pApp || !pApp->IsPlayer(nUserID))
        return;
    const int nChair = pApp->GetUserChair(nUserID);
    // A notice about the own seat is answered with a request to the server instead of an offline
    // mark. A watcher shares the chair number but goes on to the mark.
    if (nChair == pApp->GetChairNO() && !pApp->IsLookOn()) {
        PostGameRequest(CARD_NOTE_TABLE_SHOWN, 0, nullptr);
        return;
    }
    if (GetSeatOfChair(nChair) < 0)
        return;
    const std::string name = EscapeMarkup(pApp->GetChairUserName(nChair));
    pApp->AddChatText(FormatText(" <z=lx系统通知> <c=%d>%s掉线了!\r\n", COLOUR_OFFLINE, name.c_str()).c_str());
    if (CCardPlayerBoard* pBoard = GetBoardOfChair(nChair))
        pBoard->ShowOffline(1);
}

void CCardTableView::OnCharacterChanged(const void* pNotice)
{
    CGameApp* pApp = GetApp();
    if (!pNotice || !pApp)
        return;
    // No length comes with the pointer, so the caller must supply at least sizeof(CharacterNotice)
    // bytes.
    CharacterNotice notice;
    std::memcpy(&notice, pNotice, sizeof notice);
    if (GetSeatOfChair(notice.nChairNO) < 0)
        return;
    const BOOL bBetweenGames = !pApp->IsGameRunning();
    if (CCardPlayerBoard* pBoard = GetBoardOfChair(notice.nChairNO))
        pBoard->Redraw(1, bBetweenGames);
    PlaySound("Snd_msg", 1, nullptr);
    // Both positions depend on whether seat 0 shows its character, so they are worked out again
    // after the redraw. During a game they stay where they are.
    if (bBetweenGames) {
        PlaceStartButton();
        PlaceArrangeWait();
    }
}
