// The waiting side of a match room: the status boards of the match login's answers, the
// sign-up prompt, the countdown to the start, the match begin, the promotion notice and the
// welcome line; the ranking and the result go through the scene's event queue.

#include <cstdio>
#include <string>

#include "engine/objects/BitmapText.h"
#include "engine/objects/Button.h"
#include "engine/objects/EventQueue.h"
#include "engine/objects/PictureObject.h"
#include "framework/app/GameApp.h"
#include "framework/app/MarkupText.h"
#include "framework/protocol/BodyRead.h"
#include "framework/protocol/MatchRecords.h"
#include "framework/protocol/TextField.h"
#include "framework/scene/GameFrame.h"
#include "framework/scene/GameFrameWnd.h"
#include "framework/scene/SceneEvents.h"
#include "platform/display/DisplayWindows.h"
#include "platform/win/Window.h"

namespace {

constexpr int SIGN_UP_PROMPT_GAP = 10;
constexpr int SELF_CANCEL_GAP = 5;
constexpr DWORD COUNTDOWN_PERIOD_MS = 1000;
constexpr int GIVE_UP_LAST_SECONDS = 60;
constexpr DWORD MATCH_FADE_PERIOD_MS = 30;
constexpr double MATCH_FADE_STEP = -0.02;
constexpr COLORREF MATCH_NOTICE_COLOR = 0xffffff;
constexpr int MATCH_NOTICE_FONT_HEIGHT = 16;
constexpr int RANKING_BODY_SIZE = 40;
constexpr int RESULT_BODY_SIZE = sizeof(MatchResultRecord);

// The own seat record, or null.
SeatRecord* OwnSeat(CGameApp* pApp) { return pApp ? pApp->FindSeatInfo(pApp->GetUserID()) : nullptr; }

// A skin image's name taken from a peer: a plain resource name only.
bool IsResourceName(const std::string& name)
{
    return !name.empty() && name.find_first_of("/\\:") == std::string::npos && name.find("..") == std::string::npos;
}

} // namespace

std::string MatchCountdownText(int nSeconds)
{
    const int nDays = nSeconds / 86400;
    const int nHours = (nSeconds - nDays * 86400) / 3600;
    const int nMinutes = (nSeconds - (nDays * 24 + nHours) * 3600) / 60;
    std::string text = "比赛倒计时:";
    char szPart[32];
    if (nDays > 0) {
        std::snprintf(szPart, sizeof szPart, "%d天", nDays);
        text += szPart;
    }
    if (nHours > 0 || nDays > 0) {
        std::snprintf(szPart, sizeof szPart, "%d小时", nHours);
        text += szPart;
    }
    if (nMinutes > 0 || nHours > 0 || nDays > 0) {
        std::snprintf(szPart, sizeof szPart, "%d分", nMinutes);
        text += szPart;
    }
    std::snprintf(szPart, sizeof szPart, "%d秒", nSeconds % 60);
    return text + szPart;
}

void CGameFrame::LoopStatusPicture(LPCSTR lpszImage)
{
    StopObjectActions(m_pMatchStatus->GetId());
    const ImageRef image = GetImageRef(lpszImage, 0);
    m_pMatchStatus->SetImage(&image, TRUE);
    m_pMatchStatus->Show();
    m_pMatchStatus->Refresh();
    AnimateFrames(m_pMatchStatus, 0, -1, 0, 0, nullptr);
}

void CGameFrame::ShowStatusBoard(LPCSTR lpszImage, BOOL bStopCountdown)
{
    if (!m_pMatchStatus)
        return;
    if (bStopCountdown)
        StopCountdown();
    LoopStatusPicture(lpszImage);
    // Bound to no object: a later board's stop does not cancel the close.
    const ObjectEvent close{GetId(), EVENT_SCENE_CLOSE, 0, 0};
    Wait(static_cast<DWORD>(m_nBoardHideSeconds) * 1000, &close);
}

void CGameFrame::ShowWashout() { ShowStatusBoard("bit_Washout", FALSE); }
void CGameFrame::ShowMatchEnded() { ShowStatusBoard("bit_MatchEnd", FALSE); }
void CGameFrame::ShowMatchLate() { ShowStatusBoard("bit_MatchLate", FALSE); }
void CGameFrame::ShowSystemCancel() { ShowStatusBoard("bit_SystemCancel", TRUE); }
void CGameFrame::ShowWaitSignUpCheck() { ShowStatusBoard("bit_WaitSignUpCheck", FALSE); }
void CGameFrame::ShowSystemRejected() { ShowStatusBoard("bit_SystemRejected", FALSE); }
void CGameFrame::ShowMatchStarted() { ShowStatusBoard("bit_MatchStarted", FALSE); }

void CGameFrame::ShowSignUpBoard(LPCSTR lpszImage, int nGap, BOOL bStopCountdown)
{
    if (!m_pMatchStatus)
        return;
    if (bStopCountdown)
        StopCountdown();
    LoopStatusPicture(lpszImage);
    if (!m_pBtnSignUp)
        return;
    m_pBtnSignUp->Enable(TRUE);
    m_pBtnSignUp->Show();
    m_pBtnSignUp->MoveTo(m_pMatchStatus->GetX(), m_pMatchStatus->GetBottom() + m_pBtnSignUp->GetHeight());
    m_pBtnSignUp->Refresh();
    CGameApp* pApp = CGameApp::Current();
    if (!m_pSignUpFeeText || !pApp || pApp->GetMatchFeeAmount() == 0)
        return;
    char szFee[64] = "";
    if (pApp->GetMatchFeeKind() == MATCH_FEE_SILVER)
        std::snprintf(szFee, sizeof szFee, "报名费%d两\r\n", pApp->GetMatchFeeAmount());
    else if (pApp->GetMatchFeeKind() == MATCH_FEE_TONGBAO)
        std::snprintf(szFee, sizeof szFee, "报名费%d通宝\r\n", pApp->GetMatchFeeAmount());
    m_pSignUpFeeText->SetText(szFee);
    m_pSignUpFeeText->MoveTo(m_pBtnSignUp->GetRight() + m_pSignUpFeeText->GetWidth() / 2 + nGap, m_pBtnSignUp->GetY());
    m_pSignUpFeeText->Show();
    m_pSignUpFeeText->Refresh();
}

void CGameFrame::ShowSignUpPrompt() { ShowSignUpBoard("animation_NoSignUp", SIGN_UP_PROMPT_GAP, FALSE); }

void CGameFrame::ShowSelfCancel() { ShowSignUpBoard("bit_SelfCancel", SELF_CANCEL_GAP, TRUE); }

void CGameFrame::OnMatchEntered()
{
    StartCountdown();
    CGameApp* pApp = CGameApp::Current();
    const EngineParam nSignUps = pApp ? pApp->GetMatchInfo().nSignUpCount : 0;
    for (WindowObject* pChild : {m_pMainGame, m_pSubSystem}) {
        if (!pChild)
            continue;
        pChild->OnEvent(ObjectEvent{0, EVENT_SIDE_MATCH_ENTERED, 0, 0});
        pChild->OnEvent(ObjectEvent{0, EVENT_SIDE_SIGN_UP_COUNT, nSignUps, 0});
    }
    // The countdown's first tick has run: in the last minute the button stays away.
    if (m_pBtnGiveUp && pApp && !pApp->IsRoomKind500() && pApp->GetMatchInfo().nSecondsToStart > GIVE_UP_LAST_SECONDS) {
        RECT rcMain{};
        GetMainGameRect(&rcMain);
        m_pBtnGiveUp->Enable(TRUE);
        m_pBtnGiveUp->Show();
        m_pBtnGiveUp->MoveTo(rcMain.left + m_pBtnGiveUp->GetWidth() / 2, rcMain.bottom - m_pBtnGiveUp->GetHeight() / 2);
        m_pBtnGiveUp->Refresh();
    }
    if (m_pSubSystem)
        m_pSubSystem->OnEvent(ObjectEvent{0, EVENT_SIDE_CLEAR_VIEW, 0, 0});
    ShowMatchWelcome();
}

void CGameFrame::OnSignUpSucceeded()
{
    HideMatchWidgets();
    ShowNoticeBoard("恭喜您，报名成功！", MATCH_NOTICE_COLOR, MATCH_NOTICE_FONT_HEIGHT);
    if (CGameApp* pApp = CGameApp::Current())
        pApp->EnterMatch();
}

void CGameFrame::OnGiveUpSucceeded()
{
    HideMatchWidgets();
    ShowNoticeBoard("您已退赛！", MATCH_NOTICE_COLOR, MATCH_NOTICE_FONT_HEIGHT);
    if (CGameApp* pApp = CGameApp::Current())
        pApp->EnterMatch();
}

void CGameFrame::StartCountdown()
{
    CGameApp* pApp = CGameApp::Current();
    if (!m_pCountdownText || !pApp || pApp->IsRoomKind500())
        return;
    if (pApp->GetMatchInfo().nSecondsToStart <= 0) {
        m_pCountdownText->SetText("比赛倒计时:0时0分0秒");
        m_pCountdownText->Show();
        m_pCountdownText->Refresh();
        return;
    }
    UpdateMatchCountdown();
    // A count of 0 (one second left) repeats until the next tick stops it.
    const ObjectEvent tick{GetId(), EVENT_MATCH_COUNTDOWN, 0, 0};
    m_nCountdownAction = RepeatEvent(COUNTDOWN_PERIOD_MS, pApp->GetMatchInfo().nSecondsToStart, &tick);
}

void CGameFrame::UpdateMatchCountdown()
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp || pApp->IsRoomKind500() || pApp->GetMatchInfo().nSecondsToStart <= 0) {
        StopCountdown();
        return;
    }
    if (!m_pCountdownText)
        return;
    const int nSeconds = pApp->GetMatchInfo().nSecondsToStart - 1;
    pApp->SetSecondsToStart(nSeconds);
    m_pCountdownText->SetText(MatchCountdownText(nSeconds).c_str());
    m_pCountdownText->Show();
    m_pCountdownText->Refresh();
    // Nobody gives up in the last minute.
    if (nSeconds <= GIVE_UP_LAST_SECONDS && m_pBtnGiveUp) {
        m_pBtnGiveUp->Hide();
        m_pBtnGiveUp->Refresh();
    }
}

void CGameFrame::StopCountdown()
{
    if (m_nCountdownAction)
        StopAction(m_nCountdownAction);
    m_nCountdownAction = 0;
    if (!m_pCountdownText)
        return;
    m_pCountdownText->Hide();
    m_pCountdownText->Refresh();
}

void CGameFrame::OnMatchBegin(const BYTE*, int)
{
    if (!m_pMatchStatus)
        return;
    CGameApp* pApp = CGameApp::Current();
    if (CGameFrameWnd* pFrame = pApp ? pApp->GetMainFrame() : nullptr)
        SetForegroundWindow(pFrame->GetSafeHwnd());
    if (m_pSubSystem)
        m_pSubSystem->OnEvent(ObjectEvent{0, EVENT_SIDE_MATCH_CLOCK_START, 0, 0});
    HideMatchWidgets();
    ShowMatchWaiting(1);
    m_pMatchStatus->Hide();
    m_pMatchStatus->Refresh();
    if (m_pTablesLeftText) {
        m_pTablesLeftText->Hide();
        m_pTablesLeftText->Refresh();
    }
    PlaySound("Snd_GameStart", 1, nullptr);
    m_pMatchBeginGroup = BeginGroup();
    PlayMatchAnimation("animation_MatchBegin");
    NextGroup();
    const ObjectEvent ended{GetId(), EVENT_MATCH_BEGIN_ENDED, 0, 0};
    FadeTo(m_pMatchAnimation, MATCH_FADE_STEP, 0.0, MATCH_FADE_PERIOD_MS, &ended);
    NextGroup();
    ShowOrHide(m_pMatchStatus, TRUE, nullptr);
    EndGroup();
}

void CGameFrame::OnMatchRanking(const BYTE* pBody, int nLen)
{
    if (m_pMatchBeginGroup)
        StopGroup(m_pMatchBeginGroup);
    m_pMatchBeginGroup = nullptr;
    if (m_pEventQueue && pBody && nLen >= RANKING_BODY_SIZE)
        m_pEventQueue->Post(GetId(), EVENT_MATCH_RANKING_QUEUED, pBody, RANKING_BODY_SIZE);
}

void CGameFrame::OnMatchResult(const BYTE* pBody, int nLen)
{
    if (m_pEventQueue && pBody && nLen >= RESULT_BODY_SIZE)
        m_pEventQueue->Post(GetId(), EVENT_MATCH_RESULT_QUEUED, pBody, RESULT_BODY_SIZE);
}

void CGameFrame::ShowPromotionNotice(const BYTE* pBody, int nLen)
{
    CGameApp* pApp = CGameApp::Current();
    if (!m_pMatchStatus || !pApp || pApp->IsRoomKind600() || !pBody)
        return;
    const MatchPromotionRecord record = BodyRecord<MatchPromotionRecord>(pBody, nLen);
    const std::string text = FieldText(record.szText);
    if (record.bPicture) {
        // The server names a skin image: never a path.
        if (IsResourceName(text)) {
            LoopStatusPicture(text.c_str());
            RECT rcMain{};
            GetMainGameRect(&rcMain);
            m_pMatchStatus->MoveTo(rcMain.left + (rcMain.right - rcMain.left) / 2,
                                   rcMain.top + (rcMain.bottom - rcMain.top) / 2);
            m_pMatchStatus->Refresh();
        }
    } else if (!text.empty()) {
        pApp->AddChatText((" <z=lx系统通知><c=255> " + EscapeMarkup(text)).c_str());
    }
    if (record.nTablesLeft > 0 && m_pTablesLeftText) {
        char szText[96];
        if (record.nPromotedPlaces > 0)
            std::snprintf(szText, sizeof szText, " 还有%d桌游戏中，前%d名晋级", record.nTablesLeft,
                          record.nPromotedPlaces);
        else
            std::snprintf(szText, sizeof szText, "还有%d桌游戏中", record.nTablesLeft);
        m_pTablesLeftText->SetText(szText);
        m_pTablesLeftText->Show();
        m_pTablesLeftText->Refresh();
    }
}

void CGameFrame::ShowMatchWelcome()
{
    CGameApp* pApp = CGameApp::Current();
    const SeatRecord* pSeat = OwnSeat(pApp);
    if (!pSeat)
        return;
    char szLine[256];
    std::snprintf(szLine, sizeof szLine,
                  " <z=lx系统通知><c=%d> 欢迎加入比赛,您还需要获得:\r\n<c=%d>%d段位分<c=%d>升入<z=bit_Duan,%d><m="
                  "pqf加油>\r\n",
                  527845, 16711680, pApp->GetMatchInfo().nNextBadgePoints - pSeat->nRankPoints, 527845,
                  pSeat->nBadge + 1);
    pApp->AddChatText(szLine);
}
