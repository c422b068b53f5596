// Settlement: the round's end with its summary lines, the settlement box and the players'
// result box, the ranking refreshed, the result boxes closed, and the ready clock that
// counts down after them.

#include <string>

#include "cardtable/game/ShownControls.h"
#include "cardtable/game/VkBrApp.h"
#include "cardtable/game/VkBrGameView.h"
#include "cardtable/game/VkBrPlayerBoard.h"
#include "cardtable/game/VkBrViewEvents.h"
#include "engine/objects/Button.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/EventQueue.h"
#include "engine/objects/NumberText.h"
#include "engine/objects/PictureObject.h"
#include "engine/util/FormatText.h"
#include "framework/app/MarkupText.h"
#include "framework/panels/AdvertBar.h"
#include "framework/scene/GameGlobals.h"
#include "net/hall/PlayerAlerts.h"

namespace {

constexpr COLORREF COLOUR_OTHER_PLAYER = 2302755;
constexpr int SUMMARY_NAME_FIELD = 20;
constexpr int END_KIND_UNSHOWN = 3;
constexpr DWORD READY_AFTER_UNSHOWN_MS = 2000;
constexpr DWORD READY_AFTER_RESULT_MS = 12000;

} // namespace

void CVkBrGameView::ShowRoundSummary()
{
    auto* pApp = CVkBrApp::Current();
    if (!pApp)
        return;
    pApp->nSortType = m_nSortKind;
    const BOOL bPlayer = !pApp->IsLookOn();
    if (bPlayer)
        FlashMainWindow();
    m_CallTicker.Stop();
    StopClock();
    HidePlayButtons();
    ShowActionButtons(FALSE);
    if (!bPlayer && m_pAskCardsButton) {
        m_pAskCardsButton->Hide();
        m_pAskCardsButton->Refresh();
    }
    const VkBrGameResult& result = *pApp->GetVkBrGameData().GetGameDataBlock();
    const TableInfo* pInfo = GetTableInfo();
    AddChat("\r\n");
    AddChat(FormatText(" <c=%d><size=14>===本局结束===\r\n", 0));
    const BOOL bUnshown = result.nEndKind == END_KIND_UNSHOWN;
    for (int nChair = 0; nChair < VKBR_CHAIRS; ++nChair) {
        auto* pBoard = dynamic_cast<CVkBrPlayerBoard*>(GetBoardOfChair(nChair));
        if (!bUnshown) {
            int32_t ids[UNITE_CARD_MAX];
            std::copy(std::begin(result.nChairCards[nChair]), std::end(result.nChairCards[nChair]), ids);
            SetHandCards(nChair, ids, UNITE_CARD_MAX);
            ArrangeChairCards(nChair);
            if (pBoard) {
                const int nRole = nChair == pInfo->Start.nLandlordChair ? ROLE_LANDLORD
                                  : nChair == pInfo->Start.nAllyChair   ? ROLE_ALLY
                                                                        : ROLE_OTHER;
                pBoard->SetRole(1, nRole);
            }
        }
        RefreshBoard(nChair, 0);
        if (pBoard)
            pBoard->HideStatus();
        WriteSummaryLine(nChair, result.Base.nScoreDiffs[nChair]);
    }
    AddChat("\r\n");
    // The round is over whichever box follows, so a later layout leaves the alerts down.
    m_bGameStarted = FALSE;
    HideAllAlerts();
    if (bUnshown) {
        // Drawn at once: an object shown or hidden without a refresh keeps its old place in the
        // drawing and under the pointer, so a start button only marked shown took no click.
        for (GameObject* pObject : {static_cast<GameObject*>(m_pChoiceButtons[1]),
                                    static_cast<GameObject*>(m_pChoiceButtons[0]), static_cast<GameObject*>(m_pClock)})
            ShowNow(pObject, FALSE);
        m_CallTicker.Stop();
        StopClock();
        if (result.nEndFlag != 0) {
            ClearTable();
            ResetCards();
            if (bPlayer)
                ShowNow(m_pStartButton, TRUE);
        } else {
            StartReadyClock(READY_AFTER_UNSHOWN_MS);
            const ObjectEvent cont{GetId(), TABLE_EVENT_CONTINUE, 0, 0};
            Wait(0, &cont);
        }
    } else if (result.nEndFlag == 0 && bPlayer) {
        StartReadyClock(READY_AFTER_RESULT_MS);
        ShowPlayerResultBox();
        CentreAndShow(m_pPlayerResultBox);
    } else {
        ShowResultBox();
        CentreAndShow(m_pResultBox);
    }
    RefreshRanking();
    if (bPlayer && pApp->IsMatch() && !pApp->IsReplayMode())
        if (EventQueue* pQueue = GetGameFrameEventQueue()) {
            pQueue->SetBusy();
            const ObjectEvent reset{GetId(), TABLE_EVENT_IDLE_RESET, 0, 0};
            Wait(static_cast<DWORD>(1000 * result.nNextStepWait), &reset);
        }
}

void CVkBrGameView::WriteSummaryLine(int nChair, int nScore)
{
    CGameApp* pApp = GetApp();
    const COLORREF colour = nChair == pApp->GetChairNO() ? COLOUR_RED : COLOUR_OTHER_PLAYER;
    const std::string name = pApp->GetChairUserName(nChair);
    AddChat(FormatText(" <c=%d>[%s]", colour, EscapeMarkup(name).c_str()));
    // The fill counts the name's own bytes, so that the scores line up as the name shows.
    const int nLength = static_cast<int>(name.size());
    if (nLength + 2 <= SUMMARY_NAME_FIELD)
        for (int i = 0; i < SUMMARY_NAME_FIELD - 1 - nLength; ++i)
            AddChat(" ");
    AddChat(FormatText(nScore >= 0 ? "<c=%d>+%d分\r\n" : "<c=%d>%d分\r\n", colour, nScore));
}

void CVkBrGameView::CentreAndShow(GameObject* pBox)
{
    if (!pBox)
        return;
    RECT rect{};
    GetRect(&rect);
    pBox->MoveTo((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    pBox->Show();
    pBox->Refresh();
}

void CVkBrGameView::RefreshRanking()
{
    if (GetApp()->GetAdvertAddress().empty())
        return;
    if (auto* pBar = dynamic_cast<CAdvertBar*>(FindObjectByName(ADVERT_BAR_NAME)))
        pBar->ClickPageLink("刷新排名");
}

TableInfo* CVkBrGameView::GetShownTable() { return GetTableInfo(); }

SettlementFacts CVkBrGameView::GetSettlementFacts()
{
    SettlementFacts facts;
    CGameApp* pApp = GetApp();
    if (!pApp)
        return facts;
    facts.nOwnChair = pApp->GetChairNO();
    facts.bSilverRoom = pApp->IsSilverRoom() != FALSE;
    for (int c = 0; c < VKBR_CHAIRS; ++c)
        facts.names[c] = pApp->GetChairUserName(c);
    return facts;
}

void CVkBrGameView::ShowResultBox()
{
    CVkBrApp* pApp = CVkBrApp::Current();
    const TableInfo* pTable = GetTableInfo();
    if (!pApp || !pTable)
        return;
    m_SettlementBox.Draw(*pApp->GetVkBrGameData().GetGameDataBlock(), *pTable, GetSettlementFacts());
    m_pResultBox = m_SettlementBox.GetCanvas();
}

void CVkBrGameView::ShowPlayerResultBox()
{
    CVkBrApp* pApp = CVkBrApp::Current();
    const TableInfo* pTable = GetTableInfo();
    if (!pApp || !pTable)
        return;
    m_PlayerResult.Draw(*pApp->GetVkBrGameData().GetGameDataBlock(), *pTable, GetSettlementFacts());
    m_pPlayerResultBox = m_PlayerResult.GetCanvas();
}

void CVkBrGameView::HidePlayerResultBox() { m_PlayerResult.Hide(); }

void CVkBrGameView::CloseResultBox()
{
    if (m_pResultBox) {
        m_pResultBox->Hide();
        m_pResultBox->Refresh();
    }
    CGameApp* pApp = GetApp();
    if (pApp->IsGameRunning() || pApp->IsLookOn())
        return;
    if (!pApp->IsMatch())
        OnRoundEnd();
    if (m_pSlogan) {
        m_pSlogan->Show();
        m_pSlogan->Refresh();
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

void CVkBrGameView::StartReadyClock(DWORD dwDelay) { m_ReadyClock.Start(dwDelay); }

void CVkBrGameView::OnReadyTick()
{
    if (m_bGameStarted) {
        m_ReadyClock.Hide();
        return;
    }
    RECT rect{};
    GetRect(&rect);
    m_ReadyClock.Tick(rect);
}
