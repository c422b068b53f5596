// The game view between games: the start button and the slogan, the table cleared for the
// next game, a leaving player's seat and the change of table.

#include "cardtable/game/SeatsBetweenGames.h"
#include "cardtable/game/VkBrApp.h"
#include "cardtable/game/VkBrGameView.h"
#include "cardtable/game/VkBrPlayerBoard.h"
#include "engine/objects/Button.h"
#include "engine/objects/PictureObject.h"
#include "framework/scene/GameFrame.h"
#include "framework/scene/GameGlobals.h"

void CVkBrGameView::OnTableInfo()
{
    CCardTableView::OnTableInfo();
    if (CGameApp* pApp = GetApp())
        pApp->NotifyAdvertBar();
    if (!m_pArrangeWait && m_pSlogan && m_pStartButton && m_pStartButton->IsShown()) {
        m_pSlogan->Show();
        m_pSlogan->Refresh();
    }
}

void CVkBrGameView::OnPlayerLeft(const PlayerRecord& record)
{
    ClearChairBoard(record.nChairNO);
    if (CVkBrApp* pApp = CVkBrApp::Current())
        pApp->GetVkBrGameData().ClearChairReady(record.nChairNO);
}

void CVkBrGameView::OnRoundEnd()
{
    RECT view{};
    GetRect(&view);
    const int nBoardHeight = GetImageRef("PlayerBoardSmall", 0).height;
    if (!m_pStartButton)
        return;
    const int nSloganHeight = m_pSlogan ? static_cast<int>(m_pSlogan->GetHeight()) : 0;
    const StartButtonPlace place =
        PlaceStartButtonBetweenGames(view, nBoardHeight, nSloganHeight, IsSeatCharacterShown(0) != FALSE);
    m_pStartButton->MoveTo(place.button.x, place.button.y);
    if (m_pSlogan) {
        m_pSlogan->MoveTo(place.slogan.x, place.slogan.y);
        m_pSlogan->Refresh();
    }
    CGameApp* pApp = GetApp();
    if (pApp && pApp->IsRoomConfigBit6())
        StartIdleKickTimer();
    m_pStartButton->Show();
    m_pStartButton->Refresh();
    StartIdleKickTimer();
}

void CVkBrGameView::ChangeTable()
{
    CGameApp* pApp = GetApp();
    if (!pApp)
        return;
    if (pApp->IsRoomConfigBit6()) {
        CCardTableView::ChangeTable();
        ClearTable();
    }
    if (pApp->IsRoomConfigBit1()) {
        SendRequest201302();
        ClearTable();
        if (m_pStartButton) {
            m_pStartButton->Hide();
            m_pStartButton->Refresh();
        }
    }
}

void CVkBrGameView::OnStartClicked()
{
    if (m_pStartButton)
        m_pStartButton->Hide();
    m_nAutoTickCount = 0;
    CGameApp* pApp = GetApp();
    CGameData* pData = GetGameData();
    if (pData->IsTablePlaying())
        return;
    ClearTable();
    for (int nChair = 0; nChair < VKBR_CHAIRS; ++nChair)
        if (pData->IsChairReady(nChair))
            if (CCardPlayerBoard* pBoard = GetBoardOfChair(nChair))
                pBoard->ShowReady();
    if (m_pSlogan)
        m_pSlogan->Hide();
    CGameConnection* pConnection = pApp->GetConnection();
    std::string strError;
    if (pApp->IsRoomConfigBit6() && pApp->IsRoomConfigBit7()) {
        if (!pConnection || !pConnection->StartWithSilverCheck(strError)) {
            OnRoundEnd();
            return;
        }
    } else if ((!pConnection || !pConnection->StartGame(strError)) && !pApp->IsOfflineTest()) {
        return;
    }
    ResetGuessMarks();
}

void CVkBrGameView::ClearTable()
{
    m_CallTicker.Stop();
    StopClock();
    ResetAllSprites();
    for (int nChair = 0; nChair < m_nBoardCount; ++nChair) {
        auto* pBoard = dynamic_cast<CVkBrPlayerBoard*>(GetBoardOfChair(nChair));
        if (!pBoard)
            continue;
        pBoard->HideTip();
        pBoard->ResetRound();
        PlaceCardCount(nChair, 0);
        pBoard->HideAlert();
    }
    for (GameObject* pBox : {m_pResultBox, m_pPlayerResultBox, m_pInfoBox})
        if (pBox) {
            pBox->Hide();
            pBox->Refresh();
        }
    HidePlayButtons();
    ShowActionButtons(FALSE);
    if (auto* pFrame = dynamic_cast<CGameFrame*>(GetGameFrame())) {
        pFrame->HideMatchStatus();
        pFrame->HideMatchResult();
    }
    for (int nChair = 0; nChair < VKBR_CHAIRS; ++nChair)
        RefreshBoard(nChair, 0);
}
