#include "framework/panels/MatchListBar.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/EngineIds.h"
#include "engine/core/GameCore.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/KeyColor.h"
#include "engine/objects/NumberText.h"
#include "engine/objects/ObjectFlags.h"
#include "engine/objects/PictureObject.h"
#include "framework/app/GameApp.h"
#include "framework/app/MarkupText.h"
#include "framework/panels/MatchListBlock.h"
#include "framework/panels/MatchListView.h"
#include "framework/panels/SceneHost.h"
#include "framework/panels/SystemLayer.h"
#include "platform/afx/WinApp.h"

namespace {

constexpr LPCSTR BAR_IMAGE = "SystemMatchListBar";
constexpr int CHARACTER_SIZE = 48;
constexpr int TITLE_HEIGHT = 40;
constexpr int CLOCK_WIDTH = 230;
constexpr int CLOCK_HEIGHT = 20;
constexpr COLORREF CLOCK_COLOR = 0x00FFFF;
constexpr DWORD CLOCK_LINKS = 0x1980A2;
constexpr COLORREF TITLE_COLOR = 0x95E273;
constexpr int TITLE_MAX_BYTE_WIDTH = 16;
constexpr int TITLE_MARGIN = 30;
constexpr int VIEW_HEIGHT = 168;
constexpr int VIEW_MARGIN = 12;
constexpr DWORD VIEW_STYLE = 0x409;
constexpr DWORD CLOCK_PERIOD_MS = 1000;
constexpr int COUNT_STEPS = 5;

bool IsSpecialStatus(int32_t nStatus) { return nStatus == -1 || nStatus == -2 || nStatus == -4; }

void Place(GameObject* pObject, double x, double y, bool bShow)
{
    if (!pObject)
        return;
    pObject->MoveTo(x, y);
    if (bShow)
        pObject->Show();
    else
        pObject->Hide();
    pObject->Refresh();
}

// Counts the digits from what they show to the target in about five steps.
void CountDigits(NumberText* pDigits, int nTarget)
{
    if (!pDigits)
        return;
    pDigits->StopCounting();
    const int nStep = std::max(1, std::abs(nTarget - pDigits->GetValue()) / COUNT_STEPS);
    pDigits->CountTo(nTarget, nStep, 0, nullptr);
}

} // namespace

std::string MatchClockLine(int nElapsed, int nGames)
{
    const int h = nElapsed / 3600, m = (nElapsed % 3600) / 60, s = nElapsed % 60;
    char szLine[256];
    if (nGames >= 0)
        std::snprintf(szLine, sizeof szLine,
                      " <rgb=115,226,149>总第<rgb=198,255,10> %02d <rgb=115,226,149>局   比赛进行:<rgb=198,255,10>%02d"
                      "小时%02d分%02d秒",
                      nGames + 1, h, m, s);
    else
        std::snprintf(szLine, sizeof szLine,
                      "           <rgb=115,226,149>比赛进行:<rgb=198,255,10>%02d小时%02d分%02d秒", h, m, s);
    return szLine;
}

int MatchNameByteWidth(int nBytes, int nWidth)
{
    if (nBytes <= 0 || TITLE_MAX_BYTE_WIDTH * nBytes <= nWidth - TITLE_MARGIN)
        return TITLE_MAX_BYTE_WIDTH;
    return (nWidth - TITLE_MARGIN) / nBytes;
}

void CMatchListBar::Create()
{
    SetName("MatchListBar");
    const ImageRef image = GetImageRef(BAR_IMAGE, 0);
    if (!image.record) {
        if (GameCore* pCore = GetCore())
            pCore->SendMessage(MODULE_ID_FAULT_LISTENER, FAULT_TEXT, 0, 0);
        return;
    }
    SetTarget(CreatePicture(image), LINK_PART);
    m_pRankDigits = new NumberText;
    AddToScene(m_pRankDigits);
    m_pRankDigits->CreateDigits("digitUserRank", 4);
    m_pRestDigits = new NumberText;
    AddToScene(m_pRestDigits);
    m_pRestDigits->CreateDigits("digitUserRest", 1);
    m_pDivision = CreatePicture(GetImageRef("bitDivision", 0));
    m_pCharacter = CreateCanvas(CHARACTER_SIZE, CHARACTER_SIZE, KEY_COLOR_MAGENTA);
    CGameApp* pApp = CGameApp::Current();
    const EngineParam nOwn = pApp ? static_cast<EngineParam>(pApp->GetUserID()) : 0;
    // Pressing or hovering the own picture asks for the own details.
    if (m_pCharacter)
        for (DWORD dwInput : {EVENT_LBUTTON_DOWN, EVENT_RBUTTON_DOWN, EVENT_HOVER})
            m_pCharacter->BindEvent(dwInput, m_dwSideId, EVENT_SYSTEM_USER_DETAIL, nOwn, 0);
    m_pView = new CMatchListView;
    AddToScene(m_pView);
    m_pView->Create(100, 50, VIEW_STYLE, 512);
    m_pView->BuildPopupMenu();
    m_pView->SetBackColor(KEY_COLOR_MAGENTA);
    m_pView->Show();
    m_pView->SetMaxFontSize(30);
    m_pView->SetFontSize(12);
    m_pView->SetTextColor(0);
    m_pTitle = CreateCanvas(image.width, TITLE_HEIGHT, KEY_COLOR_MAGENTA);
    if (m_pTitle)
        m_pTitle->Show();
    m_pClock = CreateCanvas(CLOCK_WIDTH, CLOCK_HEIGHT, KEY_COLOR_MAGENTA);
    if (m_pClock) {
        m_pClock->SetFont(12, 400, "宋体");
        m_pClock->SetColor(CLOCK_COLOR, 1.0);
        if (m_pTitle) {
            m_pClock->SetDepth(m_pTitle->GetDepth() + 0.0001);
            m_pTitle->AddChild(m_pClock, CLOCK_LINKS);
        }
        m_pClock->Show();
        m_pClock->Refresh();
    }
    LayoutContent();
}

void CMatchListBar::LayoutContent()
{
    const double xc = GetX(), left = GetLeft(), top = GetTop(), bottom = GetBottom();
    Place(m_pTitle, xc, top + 30, true);
    Place(m_pClock, xc, top + 67, true);
    Place(m_pCharacter, left + 36, top + 120, true);
    ShowRank();
    if (m_pView && GetWidth() >= VIEW_MARGIN) {
        m_pView->MoveTo(xc, bottom - 90);
        m_pView->Resize(static_cast<int32_t>(GetWidth()) - VIEW_MARGIN, VIEW_HEIGHT);
        m_pView->SetDepth(GetDepth() + 10);
        m_pView->SetLineSpacing(0);
        m_pView->Refresh();
    }
}

void CMatchListBar::ShowRank()
{
    CGameApp* pApp = CGameApp::Current();
    const double left = GetLeft(), top = GetTop();
    if (!pApp || pApp->GetMatchRankHead().nEntryCount <= 0) {
        for (GameObject* pObject : {static_cast<GameObject*>(m_pRankDigits), static_cast<GameObject*>(m_pDivision),
                                    static_cast<GameObject*>(m_pRestDigits)})
            if (pObject) {
                pObject->Hide();
                pObject->Refresh();
            }
        return;
    }
    if (IsSpecialStatus(pApp->GetMatchRankEntries()[0].nStatus)) {
        Place(m_pRankDigits, left + 180, top + 125, true);
        Place(m_pDivision, m_pDivision ? m_pDivision->GetX() : 0, m_pDivision ? m_pDivision->GetY() : 0, false);
        Place(m_pRestDigits, m_pRestDigits ? m_pRestDigits->GetX() : 0, m_pRestDigits ? m_pRestDigits->GetY() : 0,
              false);
        return;
    }
    Place(m_pRankDigits, left + 170, top + 115, true);
    Place(m_pDivision, left + 178, top + 125, true);
    Place(m_pRestDigits, left + 185, top + 127, true);
}

void CMatchListBar::RefreshList()
{
    CGameApp* pApp = CGameApp::Current();
    if (!m_pView || !pApp)
        return;
    m_pView->Clear();
    const ImageRef row = GetImageRef("MatchListBlock", 0);
    const MatchRankHead& head = pApp->GetMatchRankHead();
    const MatchRankEntry* pEntries = pApp->GetMatchRankEntries();
    const int n = std::clamp(head.nEntryCount, 0, MATCH_RANK_MAX);
    if (head.nPlayersLeft > 0 && n > 0) {
        CountDigits(m_pRankDigits, pEntries[0].nRankKey);
        CountDigits(m_pRestDigits, head.nPlayersLeft);
        ShowRank();
    } else {
        for (GameObject* pObject : {static_cast<GameObject*>(m_pRankDigits), static_cast<GameObject*>(m_pRestDigits),
                                    static_cast<GameObject*>(m_pDivision)})
            if (pObject) {
                pObject->Hide();
                pObject->Refresh();
            }
    }
    for (int i = 0; i < n; ++i) {
        auto* pRow = new CMatchListBlock;
        AddToScene(pRow);
        pRow->Build(m_pView->GetId(), m_pView->GetViewWidth(), row.record ? row.height : 1, pEntries[i],
                    MatchRowStyle(i, head.nLeadingCount, head.bLeadingFlag != 0));
        m_pView->AddObject(pRow);
    }
    m_pView->ScrollToTop();
    m_pView->UpdateScrollBars();
    if (CanvasObject* pText = m_pView->GetTextCanvas())
        pText->DrawBorder(0, 5);
}

void CMatchListBar::DrawMatchName()
{
    CGameApp* pApp = CGameApp::Current();
    if (!m_pTitle || !pApp)
        return;
    const std::string name = pApp->GetMatchName();
    const int nWidth = m_pTitle->GetCanvasWidth();
    const int f = MatchNameByteWidth(static_cast<int>(name.size()), nWidth);
    m_pTitle->Clear();
    m_pTitle->SetColor(TITLE_COLOR, 1.0);
    m_pTitle->SetFont(2 * f, 700, "宋体");
    m_pTitle->DrawTextCentered(nWidth / 2, 15, CanvasText(name).c_str());
    m_pTitle->Refresh();
}

void CMatchListBar::DrawOwnCharacter()
{
    CGameApp* pApp = CGameApp::Current();
    if (!m_pCharacter || !pApp)
        return;
    const PlayerRecord* pOwn = pApp->GetPlayer(pApp->GetChairNO());
    const ImageRef picture =
        GetImageRef(GetCharacterImage(pOwn ? pOwn->nCharacterID : 0, CHARACTER_KIND_48).c_str(), 0);
    m_pCharacter->Clear();
    m_pCharacter->DrawImage(&picture, 0, 0, CHARACTER_SIZE, CHARACTER_SIZE, 0.0, 1.0);
}

void CMatchListBar::StartMatchClock()
{
    m_nElapsed = 0;
    StopMatchClock();
    const ObjectEvent tick{GetId(), EVENT_MATCH_CLOCK_TICK, 0, 0};
    m_nClockAction = RepeatEvent(CLOCK_PERIOD_MS, -1, &tick);
}

void CMatchListBar::StopMatchClock()
{
    if (m_nClockAction)
        StopAction(m_nClockAction);
    m_nClockAction = 0;
}

void CMatchListBar::ResumeMatchClock()
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp || pApp->GetMatchRankHead().nMatchClock >= 0)
        return;
    const int nElapsed = -pApp->GetMatchRankHead().nMatchClock;
    StartMatchClock();
    m_nElapsed = nElapsed;
}

void CMatchListBar::OnClockTick()
{
    ++m_nElapsed;
    CGameApp* pApp = CGameApp::Current();
    const SeatRecord* pSeat = pApp ? pApp->FindSeatInfo(pApp->GetUserID()) : nullptr;
    DrawClockLine(MatchClockLine(m_nElapsed, pSeat ? pSeat->nBouts : -1));
    if (!m_pClock)
        return;
    m_pClock->SetColor(0x426E11, 1.0);
    m_pClock->DrawLine(74, 0, 74, CLOCK_HEIGHT);
    m_pClock->SetColor(0x2C4D09, 1.0);
    m_pClock->DrawLine(75, 0, 75, CLOCK_HEIGHT);
    m_pClock->SetColor(CLOCK_COLOR, 1.0);
    m_pClock->Refresh();
}

void CMatchListBar::ShowSignUpCount(int nCount)
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp || pApp->IsRoomKind500())
        return;
    char szLine[160];
    std::snprintf(szLine, sizeof szLine,
                  "    <rgb=115,226,149>本场比赛当前<rgb=255,255,255> %d <rgb=115,226,149>人报名。", nCount);
    DrawClockLine(szLine);
}

void CMatchListBar::DrawClockLine(const std::string& line)
{
    m_strClockLine = line;
    if (!m_pClock)
        return;
    m_pClock->Clear();
    m_pClock->DrawText(0, 4, line.c_str());
    m_pClock->Refresh();
}

DWORD CMatchListBar::OnEvent(const ObjectEvent& event)
{
    if (event.dwEventId == EVENT_MATCH_CLOCK_TICK) {
        OnClockTick();
        return 1;
    }
    return Control::OnEvent(event);
}
