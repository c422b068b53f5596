// The match widgets of the scene in a match room: the status picture, the sign-up and
// give-up buttons with the fee, the countdown, the elimination round and tables-left texts,
// and the match begin and end animations.

#include <cstdio>
#include <string>

#include "engine/objects/BitmapText.h"
#include "engine/objects/Button.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/EventQueue.h"
#include "engine/objects/ObjectFlags.h"
#include "engine/objects/PictureObject.h"
#include "framework/app/GameApp.h"
#include "framework/connection/GameConnection.h"
#include "framework/scene/GameFrame.h"
#include "framework/scene/SceneEvents.h"

namespace {

constexpr int MATCH_TEXT_CELL_WIDTH = 40;
constexpr int MATCH_TEXT_CELL_HEIGHT = 42;
constexpr DWORD MATCH_TEXT_STYLE = 0x12;
constexpr LPCSTR MATCH_DIGITS_IMAGE = "digit_waitmatchstart";
constexpr LPCSTR MATCH_WORD_IMAGE = "word_waitmatchstart";
constexpr DWORD FEE_TEXT_LINKS = 0x180a3;
constexpr int TABLES_LEFT_GAP = 10;
constexpr double MATCH_ANIMATION_DEPTH = 52000.0;
constexpr DWORD ROUND_TEXT_MS = 2000;
constexpr DWORD ELIMINATION_TIMEOUT_MS = 15000;

void HideAndRefresh(GameObject* pObject)
{
    if (!pObject)
        return;
    pObject->Hide();
    pObject->Refresh();
}

} // namespace

BitmapText* CGameFrame::CreateMatchText(LPCSTR lpszChars, LPCSTR lpszWordImage)
{
    auto* pText = new BitmapText;
    AddToScene(pText);
    pText->Create(MATCH_TEXT_CELL_WIDTH, MATCH_TEXT_CELL_HEIGHT, MATCH_TEXT_STYLE);
    pText->LoadGlyphStrip(lpszChars, lpszWordImage);
    pText->LoadGlyphStrip("0123456789", MATCH_DIGITS_IMAGE);
    pText->Refresh();
    return pText;
}

void CGameFrame::CreateMatchWidgets()
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp || !pApp->IsMatch())
        return;
    if (!m_pMatchStatus) {
        m_pMatchStatus = CreatePicture(GetImageRef("animation_WaitArrangeTable", 0));
        if (m_pMatchStatus)
            m_pMatchStatus->BringToTop();
    }
    if (!m_pEventQueue) {
        m_pEventQueue = new EventQueue;
        AddToScene(m_pEventQueue);
    }
    const BOOL bBeforeStart = pApp->IsRoomKindBelow500();
    if (bBeforeStart && !m_pCountdownText)
        m_pCountdownText = CreateMatchText("比赛倒计时:天时分秒小", MATCH_WORD_IMAGE);
    auto makeButton = [this](LPCSTR lpszImage, DWORD dwEvent) {
        auto* pButton = new Button;
        AddToScene(pButton);
        const ImageRef image = GetImageRef(lpszImage, 0);
        const ObjectEvent click{GetId(), dwEvent, 0, 0};
        pButton->Create(&image, &click, 0, OBJECT_FLAG_PIXEL_HIT);
        return pButton;
    };
    if (!m_pBtnSignUp)
        m_pBtnSignUp = makeButton("btn_signup", EVENT_SIGN_UP);
    if (!m_pBtnGiveUp)
        m_pBtnGiveUp = makeButton("btn_giveup", EVENT_GIVE_UP);
    if (bBeforeStart && !m_pSignUpFeeText) {
        m_pSignUpFeeText = CreateMatchText("比赛倒计时:天时分秒小报名费银两通宝", MATCH_WORD_IMAGE);
        m_pBtnSignUp->AddChild(m_pSignUpFeeText, FEE_TEXT_LINKS);
    }
    if (!m_pRoundText)
        m_pRoundText = CreateMatchText("定局淘汰第轮", "word_washturn");
    if (!m_pTablesLeftText) {
        m_pTablesLeftText = CreateMatchText("还有桌游戏中前名晋级，", "word_resttable");
        if (m_pMatchStatus)
            m_pTablesLeftText->MoveTo(m_pMatchStatus->GetX(),
                                      m_pMatchStatus->GetTop() - m_pTablesLeftText->GetHeight() / 2 - TABLES_LEFT_GAP);
        m_pTablesLeftText->Refresh();
    }
    // Nothing of the match shows before the server's first answer.
    for (GameObject* pObject : {static_cast<GameObject*>(m_pMatchStatus), static_cast<GameObject*>(m_pCountdownText),
                                static_cast<GameObject*>(m_pBtnSignUp), static_cast<GameObject*>(m_pBtnGiveUp),
                                static_cast<GameObject*>(m_pRoundText), static_cast<GameObject*>(m_pTablesLeftText)})
        HideAndRefresh(pObject);
}

void CGameFrame::ShowMatchWaiting(int nKind)
{
    if (!m_pMatchStatus)
        return;
    StopObjectActions(m_pMatchStatus->GetId());
    static const struct {
        int nKind;
        LPCSTR lpszImage;
    } kPictures[] = {
        {1, "animation_WaitArrangeTable"},
        {3, "animation_WaitCaclRank"},
        {4, "animation_WaitFinal"},
    };
    for (const auto& picture : kPictures) {
        if (picture.nKind != nKind)
            continue;
        const ImageRef image = GetImageRef(picture.lpszImage, 0);
        m_pMatchStatus->SetImage(&image, TRUE);
        m_pMatchStatus->Show();
        m_pMatchStatus->Refresh();
        AnimateFrames(m_pMatchStatus, 0, -1, 0, 0, nullptr);
    }
}

void CGameFrame::HideMatchStatus()
{
    if (!m_pMatchStatus)
        return;
    StopObjectActions(m_pMatchStatus->GetId());
    HideAndRefresh(m_pMatchStatus);
    HideAndRefresh(m_pTablesLeftText);
    HideAndRefresh(m_pBtnSignUp);
    HideAndRefresh(m_pBtnGiveUp);
}

void CGameFrame::HideMatchWidgets()
{
    if (!m_pBtnSignUp)
        return;
    HideAndRefresh(m_pBtnSignUp);
    HideAndRefresh(m_pBtnGiveUp);
    if (m_pMatchStatus)
        StopObjectActions(m_pMatchStatus->GetId());
    HideAndRefresh(m_pMatchStatus);
    HideAndRefresh(m_pNoticeBoard);
    HideAndRefresh(m_pSignUpFeeText);
    HideAndRefresh(m_pTablesLeftText);
    StopCountdown();
}

void CGameFrame::PlayMatchAnimation(LPCSTR lpszImage)
{
    const ImageRef image = GetImageRef(lpszImage, 0);
    if (!m_pMatchAnimation) {
        m_pMatchAnimation = CreatePicture(image);
        if (!m_pMatchAnimation)
            return;
        m_pMatchAnimation->BringToTop();
        m_pMatchAnimation->SetDepth(MATCH_ANIMATION_DEPTH);
    } else {
        m_pMatchAnimation->SetImage(&image, TRUE);
        m_pMatchAnimation->SetAlpha(1.0);
    }
    RECT rcMain{};
    GetMainGameRect(&rcMain);
    m_pMatchAnimation->MoveTo(rcMain.left + (rcMain.right - rcMain.left) / 2,
                              rcMain.top + (rcMain.bottom - rcMain.top) / 3);
    m_pMatchAnimation->Show();
    m_pMatchAnimation->Refresh();
    AnimateFrames(m_pMatchAnimation, 0, 1, 0, 0, nullptr);
}

void CGameFrame::HideMatchAnimation()
{
    if (!m_pMatchAnimation)
        return;
    StopObjectActions(m_pMatchAnimation->GetId());
    m_pMatchAnimation->SetAlpha(1.0);
    HideAndRefresh(m_pMatchAnimation);
}

void CGameFrame::OnMatchEnd(const BYTE*, int)
{
    HideMatchStatus();
    HideMatchAnimation();
    PlaySound("Snd_GameWin", 1, nullptr);
    PlayMatchAnimation("animation_MatchEnd");
}

void CGameFrame::ShowEliminationRound()
{
    HideMatchStatus();
    HideMatchAnimation();
    CGameApp* pApp = CGameApp::Current();
    const int nRound = pApp ? pApp->GetTableHeader().nEliminationRound : 0;
    if (m_pRoundText && nRound > 0) {
        char szText[64];
        std::snprintf(szText, sizeof szText, "定局淘汰第%d轮", nRound);
        m_pRoundText->SetText(szText);
        m_pRoundText->Show();
        m_pRoundText->Refresh();
        const ObjectEvent hide{m_pRoundText->GetId(), EVENT_HIDE, 0, 0};
        Wait(ROUND_TEXT_MS, &hide);
    }
    if (m_pMainGame)
        m_pMainGame->OnEvent(ObjectEvent{0, EVENT_ELIMINATION_ROUND, 0, 0});
    const ObjectEvent timeout{GetId(), EVENT_ELIMINATION_TIMEOUT, 0, 0};
    Wait(ELIMINATION_TIMEOUT_MS, &timeout);
}

void CGameFrame::OnEliminationTimeout()
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp || !pApp->IsGameRunning())
        return;
    if (CGameConnection* pConnection = pApp->GetConnection()) {
        std::string strError;
        pConnection->SendRequest201161(strError);
    }
}
