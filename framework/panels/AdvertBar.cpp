/*
 * Builds a two-tab strip whose tabs share one area: a web page drawn by an embedded browser, and a
 * table of the players' scores per round. Create makes the parts; clicks, hovers, scroll notices,
 * timer ticks and page pointer events then come back through OnEvent, which hands them to the
 * matching operation. Score data runs from the application through MakeScoreTableTexts to the
 * score canvas, and page pixels run from the browser through DrawAdvertPage to the page canvas.
 * The current tab number and the count of returns left decide when the score table gives way to
 * the page by itself. Parts that could not be made stay null or flagged off, and the operations
 * that need them do nothing.
 */
#include "framework/panels/AdvertBar.h"
#include "framework/protocol/CoreProperties.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "engine/modules/input/InputState.h"
#include "engine/objects/Button.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/KeyColor.h"
#include "engine/objects/WidgetMath.h"
#include "engine/objects/WidgetSupport.h"
#include "engine/util/FormatText.h"
#include "framework/app/GameApp.h"
#include "framework/app/MarkupText.h"
#include "framework/panels/SkinScrollBar.h"
#include "framework/protocol/TextField.h"
#include "net/HallHelpers.h"
#include "platform/afx/WinApp.h"
#include "platform/win/Profile.h"

namespace {

// Both canvases start at this size and get their real one later, the score canvas in
// DrawScoreHistory and the page canvas in Layout.
constexpr int START_SIZE = 10;
constexpr int BAR_START_LENGTH = 100;
constexpr int MIN_ROWS = 4;
// Past the first column a step left goes back to the start.
constexpr int FIRST_STOP = 100;
// The tabs and both canvases get the same depth offset from the bar. The two canvases also share
// one place, so it is Show and Hide, not depth, that decide which one is seen.
constexpr double PART_DEPTH = 0.005;
// The scroll bar follows the score canvas's shows, hides and refreshes and goes with it.
constexpr DWORD LINK_CANVAS_BAR = 0x180021;

// The table keeps at least four rows: two chairs, or no application at all, still give 4, while
// six chairs give 6. Layout and DrawScoreHistory both take their height from here, so the tabs,
// the page and the table agree.
int Rows(CGameApp* pApp) { return std::max(pApp ? pApp->GetChairCount() : 0, MIN_ROWS); }

// The score tab's picture, of the room kind that also heads the total column.
const char* SecondTabImage(const CGameApp& app) { return app.IsSilverRoom() ? "btnDepositTab" : "btnScoreTab"; }

// MoveTo takes an object's centre, so half the size is added to the wanted corner. The object must
// have its final size before this call.
void PlaceTopLeft(GameObject* pObject, double dLeft, double dTop)
{
    pObject->MoveTo(dLeft + pObject->GetWidth() / 2, dTop + pObject->GetHeight() / 2);
}

// The URL commands' wishes, passed to the application.
class AppUrlOpener : public IUrlOpener {
public:
    // The application is looked up at every call, so the opener keeps no pointer that could go
    // stale; without an application the request is dropped.
    void OpenWebPage(LPCSTR lpszUrl, BOOL bWithSign) override
    {
        if (CGameApp* pApp = CGameApp::Current())
            pApp->OpenWebPage(lpszUrl, bWithSign);
    }
    std::string MakeSignedUrl(LPCSTR lpszUrl, BOOL bWithSign) override
    {
        CGameApp* pApp = CGameApp::Current();
        // Without an application the address comes back as it was given, unsigned, and a null one
        // becomes an empty string.
        return pApp ? pApp->MakeSignedUrl(lpszUrl, bWithSign) : std::string(lpszUrl != nullptr ? lpszUrl : "");
    }
    BOOL PostToHallFrame(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        CGameApp* pApp = CGameApp::Current();
        return pApp ? pApp->PostToHallFrame(message, wParam, lParam) : FALSE;
    }
    int GetUserID() const override
    {
        CGameApp* pApp = CGameApp::Current();
        return pApp ? pApp->GetUserID() : 0;
    }
    BOOL IsOfflineTest() const override
    {
        CGameApp* pApp = CGameApp::Current();
        return pApp ? pApp->IsOfflineTest() : FALSE;
    }
};

} // namespace

// Positions are computed from the sizes passed in, without touching a canvas. With a column width
// of 60 the totals are centred at x = 110 + 30 = 140 and the newest round at 110 + 60 + 30 = 200.
std::vector<ScoreTableText> MakeScoreTableTexts(CGameApp& app, int nColumn, int nHeader, int nRow)
{
    const int C = nColumn, H0 = nHeader, RH = nRow;
    const int N = std::max(app.GetScoreRound(), 0);
    const int nShown = std::min(N, SCORE_HISTORY_ROUNDS);
    std::vector<ScoreTableText> texts;
    texts.push_back({9, 5, FALSE, TRUE, "用户名"});
    texts.push_back({SCORE_NAME_WIDTH + C / 2, RH / 2 - 1, TRUE, TRUE, app.IsSilverRoom() ? "总银子" : "总积分"});
    // The newest round is the first round column.
    for (int k = 0; k < nShown; ++k)
        texts.push_back({SCORE_NAME_WIDTH + (k + 1) * C + C / 2, RH / 2 - 1, TRUE, TRUE, FormatText("第%d局", N - k)});
    // Rows can exceed the real chair count because of its minimum, and it is capped here by the
    // largest chair number the player data knows.
    const int n = std::min(Rows(&app), PLAYER_CHAIR_MAX);
    int m = 0;
    for (int c = 0; c < n; ++c) {
        if (!app.HasChairPlayer(c))
            continue;
        const PlayerRecord* pPlayer = app.GetPlayer(c);
        // m counts seated players, not chairs, so empty chairs leave no gap: players on chairs 0
        // and 2 land in table rows 0 and 1.
        const int y = H0 + RH / 2 + m * RH;
        texts.push_back({9, H0 + 7 + m * RH, FALSE, FALSE, CanvasText(pPlayer ? FieldText(pPlayer->szUserName) : "")});
        texts.push_back({SCORE_NAME_WIDTH + C / 2, y, TRUE, FALSE, FormatText("%d", app.GetScoreTotal(c))});
        for (int k = 0; k < nShown; ++k) {
            // Scores lie in a ring, with round r in slot (r - 1) % SCORE_RING_SIZE. Column k shows
            // round N - k: for N = 5 and k = 1 that is round 4, slot 3 % SCORE_RING_SIZE. As k
            // stays below N, the left side of the remainder is not negative.
            const int nSlot = (N - k - 1) % SCORE_RING_SIZE;
            texts.push_back({SCORE_NAME_WIDTH + (k + 1) * C + C / 2, y, TRUE, FALSE,
                             FormatText("%d", app.GetHistoryScore(c, nSlot))});
        }
        ++m;
    }
    return texts;
}

// This also runs while the page is hidden, so the canvas already holds the latest drawing when the
// advert tab comes up.
void CAdvertBrowser::OnPageDrawn() { m_pBar->DrawAdvertPage(); }

CAdvertBar::CAdvertBar() : m_Browser(this), m_pOpener(std::make_unique<AppUrlOpener>()) {}

// The browser, a member, goes before the engine base; the page canvas is the scene's.
CAdvertBar::~CAdvertBar() = default;

// Makes a tab that reports to the bar with dwEvent. It returns null when the scene did not
// register the button; the button is then still owned here and must be deleted.
Button* CAdvertBar::MakeTab(const char* lpszImage, DWORD dwEvent)
{
    auto* pTab = new Button;
    AddToScene(pTab);
    if (!pTab->IsRegistered()) {
        delete pTab;
        return nullptr;
    }
    const ImageRef image = GetImageRef(lpszImage, 0);
    const ObjectEvent click{GetId(), dwEvent, 0, 0};
    pTab->Create(&image, &click, 0, 0);
    // Entering with the mouse sends the same event as a click, so hovering is enough to switch
    // tabs.
    pTab->BindEvent(EVENT_MOUSE_ENTER, GetId(), dwEvent, 0, 0);
    pTab->SetDepth(GetDepth() + PART_DEPTH);
    pTab->Show();
    pTab->SetChecked(FALSE);
    return pTab;
}

// The page canvas and the browser exist together or not at all. m_bBrowser turns true once both
// are there, which is why the other methods test that flag and then use m_pPageCanvas without a
// null check.
void CAdvertBar::CreateBrowser()
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp || !pApp->GetMainFrame())
        return;
    m_pPageCanvas = CreateCanvas(START_SIZE, START_SIZE, KEY_COLOR_MAGENTA);
    if (!m_pPageCanvas)
        return;
    if (!m_Browser.Create(m_pOpener.get())) {
        // The canvas is of no use without a browser, so it is removed and its pointer cleared.
        DeleteObject(m_pPageCanvas, FALSE);
        m_pPageCanvas = nullptr;
        return;
    }
    m_Browser.SetWhitelistPath(GetAdvertDomainFilePath().c_str());
    m_Browser.m_bFilter = 1;
    // This must come before SetPageShown below, which returns at once while the flag is false and
    // would leave the canvas unhidden.
    m_bBrowser = true;
    m_pPageCanvas->SetDepth(GetDepth() + PART_DEPTH);
    // The page hears the pointer through the bar; the bar gets no pointer events of its own.
    for (DWORD dwEvent : {EVENT_MOUSE_MOVE, EVENT_MOUSE_LEAVE, EVENT_LBUTTON_DOWN, EVENT_LBUTTON_UP})
        m_pPageCanvas->BindEvent(dwEvent, GetId(), dwEvent, 0, 0);
    SetPageShown(false);
}

void CAdvertBar::CreateScrollBar()
{
    auto* pBar = new CSkinScrollBar;
    AddToScene(pBar);
    if (!pBar->IsRegistered()) {
        delete pBar;
        return;
    }
    // Five consecutive string properties name the pictures: background, thumb, thumb pattern, left
    // button and right button. The background also gives the bar its height, or 0 if that picture
    // is missing.
    const ImageRef back = GetImageRef(GetStringProperty(HORZ_PROPERTY_FIRST), 0);
    pBar->Create(GetId(), BAR_START_LENGTH, back.record ? back.height : 0, FALSE, 0);
    pBar->SetBackImage(back);
    pBar->SetThumbImage(GetImageRef(GetStringProperty(HORZ_PROPERTY_FIRST + 1), 0));
    pBar->SetThumbPattern(GetImageRef(GetStringProperty(HORZ_PROPERTY_FIRST + 2), 0));
    pBar->SetLeftButton(GetImageRef(GetStringProperty(HORZ_PROPERTY_FIRST + 3), 0));
    pBar->SetRightButton(GetImageRef(GetStringProperty(HORZ_PROPERTY_FIRST + 4), 0));
    m_pScrollBar = pBar;
}

void CAdvertBar::CreateScoreCanvas()
{
    m_pScoreCanvas = CreateCanvas(START_SIZE, START_SIZE, KEY_COLOR_MAGENTA);
    if (!m_pScoreCanvas)
        return;
    m_pScoreCanvas->SetDepth(GetDepth() + PART_DEPTH);
    // The drawing gives the canvas its real size, and it needs m_pScoreCanvas to be set already.
    DrawScoreHistory();
    if (m_pScrollBar)
        m_pScoreCanvas->AddChild(m_pScrollBar, LINK_CANVAS_BAR);
    m_pScoreCanvas->BindEvent(EVENT_LBUTTON_DOWN, GetId(), EVENT_SCORE_TABLE_PRESS, 0, 0);
}

// The order matters: the scroll bar must exist before the score canvas links it as a child, and
// the INI values must be read before ShowScoreTab uses them.
void CAdvertBar::Create()
{
    SetName(ADVERT_BAR_NAME);
    CreateBrowser();
    m_pAdvertTab = MakeTab("btnAdvertTab", EVENT_ADVERT_TAB);
    CGameApp* pApp = CGameApp::Current();
    // Here the bar ends up with the advert tab alone. m_nCurrentTab stays 0, so
    // IsAdvertPageVisible is true and ShowAdvertPage can bring up the page, although ShowAdvertTab
    // refuses to run in such a room.
    if (!pApp || (pApp->IsRoomConfigBit3() && !pApp->IsLookOn()))
        return;
    m_pszSecondTabImage = SecondTabImage(*pApp);
    m_pSecondTab = MakeTab(m_pszSecondTabImage, EVENT_SCORE_TAB);
    CreateScrollBar();
    CreateScoreCanvas();
    const std::string strIni = pApp->GetGameIniPath();
    // The delay is in seconds. The fallbacks, 10 and 3, equal the initial values of the members.
    m_nReturnDelay = static_cast<int>(GetPrivateProfileIntA("GAMESET", "AdvertACSencond", 10, strIni.c_str()));
    m_nReturnsLeft = static_cast<int>(GetPrivateProfileIntA("GAMESET", "AdvertACMaxCount", 3, strIni.c_str()));
    ShowScoreTab();
}

DWORD CAdvertBar::OnEvent(const ObjectEvent& event)
{
    switch (event.dwEventId) {
    case EVENT_SCROLL_CHANGED:
        OnScroll(ParamPtr<const ScrollPosition>(event.param1));
        break;
    case EVENT_SCROLL_RIGHT:
        ScrollRight();
        break;
    case EVENT_SCROLL_LEFT:
        ScrollLeft();
        break;
    case EVENT_ADVERT_TAB:
        ShowAdvertTab();
        break;
    case EVENT_SCORE_TAB:
        ShowScoreTab();
        break;
    case EVENT_SCORE_TAB_TIMER:
        OnScoreTabTimer();
        break;
    case EVENT_SCORE_TABLE_PRESS:
        // The returns end for good, the one already on its way too.
        m_nReturnsLeft = 0;
        if (m_nReturnAction != 0)
            StopAction(m_nReturnAction);
        m_nReturnAction = 0;
        break;
    case EVENT_ADVERT_BAR_UPDATE:
        OnScoresChanged();
        break;
    case EVENT_MOUSE_MOVE:
    case EVENT_MOUSE_LEAVE:
    case EVENT_LBUTTON_DOWN:
    case EVENT_LBUTTON_UP:
        OnPagePointer(event.dwEventId);
        break;
    default:
        break;
    }
    return Control::OnEvent(event);
}

void CAdvertBar::LoadAdvertPage()
{
    CGameApp* pApp = CGameApp::Current();
    if (!m_bBrowser || !pApp)
        return;
    // An empty address leaves the browser on whatever it shows now.
    const std::string strUrl = pApp->IsOfflineTest() ? pApp->GetOfflineShopUrl() : pApp->GetAdvertUrl();
    if (!strUrl.empty())
        m_Browser.NavigateWithPost(strUrl.c_str());
}

// Places every part from the bar's current rectangle and properties, so it has to run again when
// either changes. TH is the table's height: 4 rows of 20 plus a header of 24 give 104.
void CAdvertBar::Layout()
{
    CGameApp* pApp = CGameApp::Current();
    const double L = GetLeft(), T = GetTop(), R = GetRight(), B = GetBottom();
    const double W = GetWidth();
    const int nTabs = GetIntProperty(PROPERTY_ADVERT_TABS);
    const int TH = Rows(pApp) * GetIntProperty(PROPERTY_ADVERT_ROW) + GetIntProperty(PROPERTY_ADVERT_HEADER);
    const double dTop = T + nTabs;

    // The tabs stand on the line y = T + p50007.
    for (Button* pTab : {m_pAdvertTab, m_pSecondTab}) {
        if (!pTab)
            continue;
        // The second tab begins one pixel after the first: left edge 12 and width 80 put it at 93.
        // If the advert tab is missing, the second one takes the left edge.
        const double dLeft =
            pTab == m_pAdvertTab || !m_pAdvertTab ? L : WholePart(WholePart(L) + m_pAdvertTab->GetWidth() + 1);
        // For an odd TH the integer half used for the score canvas below loses half a pixel (105 /
        // 2 = 52), and the tabs move down by one pixel in that case.
        pTab->MoveTo(dLeft + pTab->GetWidth() / 2, dTop - pTab->GetHeight() / 2 + (TH % 2 != 0 ? 1 : 0));
        pTab->Refresh();
    }

    if (m_bBrowser) {
        const int nWidth = WholePart(W);
        // The page also covers the strip where the table has its scroll bar.
        const int nHeight = TH + GetIntProperty(PROPERTY_HORZ_SCROLL);
        if (nWidth > 0 && nHeight > 0) {
            // The buffer must match the view size set below, or DrawAdvertPage copies nothing.
            m_pPageCanvas->ResizeBuffer(nWidth, nHeight);
            m_pPageCanvas->Resize(nWidth, nHeight);
        }
        PlaceTopLeft(m_pPageCanvas, L, dTop);
        m_Browser.SetViewSize(nWidth, nHeight);
        DrawAdvertPage();
    }

    if (m_pScoreCanvas) {
        // The canvas can be wider than the bar and slides left when scrolled; the clip keeps it
        // inside the bar.
        m_pScoreCanvas->SetClipRect(RECT{WholePart(L), WholePart(dTop), WholePart(R), WholePart(B)});
        m_pScoreCanvas->MoveTo(L + m_pScoreCanvas->GetWidth() / 2, dTop + TH / 2);
        m_pScoreCanvas->Refresh();
        if (m_pScrollBar) {
            m_pScrollBar->Resize(W, m_pScrollBar->GetHeight());
            m_pScrollBar->MoveTo(GetX(), m_pScoreCanvas->GetBottom() + m_pScrollBar->GetHeight() / 2);
            m_pScrollBar->Refresh();
            m_pScrollBar->SetScrollInfo(m_pScrollBar->GetScrollPosition().position, W, m_pScoreCanvas->GetWidth(),
                                        -1.0);
            m_pScrollBar->NotifyOwner();
        }
    }
    // This ends with ScrollTo(0), so a layout leaves the table at its newest rounds.
    DrawScoreHistory();
}

void CAdvertBar::ClickPageLink(LPCSTR lpszText)
{
    if (m_bBrowser && lpszText != nullptr)
        m_Browser.ClickLinkByText(lpszText);
}

void CAdvertBar::RefreshPage()
{
    if (m_bBrowser)
        m_Browser.Refresh2(REFRESH_COMPLETELY);
}

void CAdvertBar::Navigate(LPCSTR lpszURL)
{
    if (m_bBrowser && lpszURL != nullptr)
        m_Browser.NavigateWithPost(lpszURL);
}

void CAdvertBar::DrawScoreHistory()
{
    CGameApp* pApp = CGameApp::Current();
    if (!m_pScoreCanvas || !pApp)
        return;
    // A replay learns its room after the bar was made: the tab tells the kind the heading tells.
    const char* pszTab = SecondTabImage(*pApp);
    // Pointers are compared, not texts. Both come from SecondTabImage, and a mismatch for the same
    // name would merely set the same picture again.
    if (m_pSecondTab && pszTab != m_pszSecondTabImage) {
        const ImageRef image = GetImageRef(pszTab, 0);
        m_pSecondTab->SetImage(&image, FALSE);
        m_pSecondTab->SetChecked(m_pSecondTab->IsChecked());
        m_pszSecondTabImage = pszTab;
    }
    const int C = GetIntProperty(PROPERTY_ADVERT_COLUMN);
    const int H0 = GetIntProperty(PROPERTY_ADVERT_HEADER);
    const int RH = GetIntProperty(PROPERTY_ADVERT_ROW);
    const int n = Rows(pApp);
    const int N = pApp->GetScoreRound();
    // K counts the number columns, the total included. No rounds give 2, so one empty round column
    // shows; 5 rounds give 6; 40 rounds stop at 31.
    const int K = N < 1 ? 2 : std::min(N + 1, SCORE_HISTORY_ROUNDS + 1);
    // The table is at least as wide as the bar. With K = 6 and columns of 60 it needs 110 + 360 =
    // 470 pixels.
    const int nWidth = std::max(SCORE_NAME_WIDTH + K * C, WholePart(GetWidth()));
    const int nHeight = H0 + n * RH;
    CanvasObject* pCanvas = m_pScoreCanvas;
    if (nWidth > 0 && nHeight > 0) {
        pCanvas->ResizeBuffer(nWidth, nHeight);
        pCanvas->Resize(nWidth, nHeight);
    }
    pCanvas->SetKeyColor(pApp->GetAdvBkColor());
    pCanvas->Clear();
    const ImageRef title = GetImageRef("bitHistoryTitle", 0);
    pCanvas->DrawImage(&title, 0, 0, nWidth, H0, 0.0, 1.0);

    pCanvas->SetColor(pApp->GetAdvGridColor(), 1.0);
    pCanvas->DrawLine(SCORE_NAME_WIDTH, 0, SCORE_NAME_WIDTH, nHeight);
    for (int i = 0; i < K; ++i)
        pCanvas->DrawLine(SCORE_NAME_WIDTH + i * C, 0, SCORE_NAME_WIDTH + i * C, nHeight);
    for (int j = 0; j <= n; ++j)
        pCanvas->DrawLine(0, H0 + j * RH, nWidth, H0 + j * RH);

    const ImageRef line = GetImageRef("jf_line", 0);
    // The separator picture is optional. It is centred in the header and moved down by one: a
    // header of 24 and a picture of 16 give y = 5, and a picture too tall for the header starts at
    // 0.
    if (line.record)
        for (int i = 0; i < K; ++i)
            pCanvas->DrawImage(&line, SCORE_NAME_WIDTH + i * C, std::max((H0 - line.height) / 2 + 1, 0), -1, -1, 0.0,
                               1.0);
    pCanvas->SetFont(12, 400, WIDGET_FONT_FACE);
    for (const ScoreTableText& text : MakeScoreTableTexts(*pApp, C, H0, RH)) {
        pCanvas->SetColor(text.bHeader ? pApp->GetAdvHeaderColor() : pApp->GetAdvTextColor(), 1.0);
        // A name ends before the first number column: a longer one is cut with dots.
        if (text.bCentred)
            pCanvas->DrawTextCentered(text.x, text.y, text.text.c_str());
        else
            pCanvas->DrawText(
                text.x, text.y,
                pCanvas->CutTextToWidth(text.text.c_str(), SCORE_NAME_WIDTH - SCORE_NAME_GAP - text.x).c_str());
    }
    pCanvas->Refresh();
    ScrollTo(0);
}

void CAdvertBar::OnScoresChanged()
{
    DrawScoreHistory();
    ScrollTo(0);
}

// The bar's width is the visible part and the canvas width the whole range. NotifyOwner then
// reports the position back to the bar, where OnScroll moves the canvas.
void CAdvertBar::ScrollTo(double dPosition)
{
    if (!m_pScrollBar || !m_pScoreCanvas)
        return;
    m_pScrollBar->SetScrollInfo(dPosition, GetWidth(), m_pScoreCanvas->GetWidth(), -1.0);
    m_pScrollBar->NotifyOwner();
}

void CAdvertBar::OnScroll(const ScrollPosition* pPosition)
{
    if (!pPosition || !m_pScoreCanvas)
        return;
    // The range is the canvas width, so half of it turns the wanted left edge into a centre. With
    // the bar's left at 20, position 100 and range 500 the centre is 170, and the canvas starts at
    // -80.
    m_pScoreCanvas->MoveTo(GetLeft() - pPosition->position + pPosition->range / 2, m_pScoreCanvas->GetY());
    m_pScoreCanvas->Refresh();
}

void CAdvertBar::ScrollLeft()
{
    if (!m_pScoreCanvas)
        return;
    // The position is read back from where the canvas stands. With columns of 60, 180 goes to 120,
    // but 150 would give 90 and therefore goes to 0.
    int nPosition = WholePart(GetLeft() - m_pScoreCanvas->GetLeft()) - GetIntProperty(PROPERTY_ADVERT_COLUMN);
    if (nPosition < FIRST_STOP)
        nPosition = 0;
    ScrollTo(nPosition);
}

void CAdvertBar::ScrollRight()
{
    if (!m_pScoreCanvas)
        return;
    // With columns of 60, a canvas of 470 and a bar of 300, the steps run 0, 100, 160, 170. The
    // end limit is applied last, so it wins over the first stop when less than 100 pixels are
    // hidden.
    int nPosition = WholePart(GetLeft() - m_pScoreCanvas->GetLeft()) + GetIntProperty(PROPERTY_ADVERT_COLUMN);
    if (nPosition > 0 && nPosition < FIRST_STOP)
        nPosition = FIRST_STOP;
    if (nPosition > m_pScoreCanvas->GetWidth() - GetWidth())
        nPosition = WholePart(m_pScoreCanvas->GetWidth() - GetWidth());
    ScrollTo(nPosition);
}

void CAdvertBar::ShowAdvertTab()
{
    CGameApp* pApp = CGameApp::Current();
    if (pApp && pApp->IsRoomConfigBit3() && !pApp->IsLookOn())
        return;
    for (Button* pTab : {m_pAdvertTab, m_pSecondTab}) {
        if (!pTab)
            continue;
        pTab->Show();
        pTab->SetChecked(pTab == m_pAdvertTab);
        pTab->Refresh();
    }
    SetPageShown(true);
    if (m_pScoreCanvas) {
        m_pScoreCanvas->Hide();
        m_pScoreCanvas->Refresh();
    }
    m_nCurrentTab = 0;
}

// While returns are left, a call uses up one and starts the timer. The call in Create counts too:
// a setting of 3 leaves 2 once the bar is made.
void CAdvertBar::ShowScoreTab()
{
    for (Button* pTab : {m_pAdvertTab, m_pSecondTab}) {
        if (!pTab)
            continue;
        pTab->Show();
        pTab->SetChecked(pTab == m_pSecondTab);
        pTab->Refresh();
    }
    HideAdvertPage();
    if (m_pScoreCanvas) {
        m_pScoreCanvas->Show();
        m_pScoreCanvas->Refresh();
    }
    m_nCurrentTab = 1;
    if (m_nReturnsLeft > 0) {
        --m_nReturnsLeft;
        ArmReturn();
    }
}

void CAdvertBar::ArmReturn()
{
    const ObjectEvent back{GetId(), EVENT_SCORE_TAB_TIMER, 0, 0};
    // Wait takes milliseconds. The clamp turns a negative delay into 0 and holds large ones at
    // 2147483 seconds, so that the product still fits.
    m_nReturnAction = Wait(static_cast<DWORD>(std::clamp(m_nReturnDelay, 0, INT_MAX / 1000)) * 1000, &back);
}

void CAdvertBar::OnScoreTabTimer()
{
    // The wait has just run out, so its handle must not be kept for a later StopAction.
    m_nReturnAction = 0;
    if (m_nCurrentTab != 1)
        return;
    InputState state{};
    GetInputState(&state);
    // While the pointer is over the bar the switch is put off by another full delay, and no return
    // is used up for it.
    if (HitTest(state.x, state.y)) {
        ArmReturn();
        return;
    }
    ShowAdvertTab();
}

// This tells whether the advert tab is the current one, not whether the canvas is on screen. It
// stays 1 after HideAdvertPage, which is what lets ShowAdvertPage undo a temporary hide without
// covering the score table.
int CAdvertBar::IsAdvertPageVisible() { return m_pAdvertTab && m_pAdvertTab->IsShown() && m_nCurrentTab == 0 ? 1 : 0; }

void CAdvertBar::HideAdvertPage() { SetPageShown(false); }

void CAdvertBar::ShowAdvertPage()
{
    if (IsAdvertPageVisible())
        SetPageShown(true);
}

void CAdvertBar::SetPageShown(bool bShown)
{
    if (!m_bBrowser)
        return;
    m_bPageShown = bShown;
    if (bShown) {
        // The canvas is filled before it is shown, so it does not come up with an older picture.
        // m_bPageShown also gates the pointer events in OnPagePointer.
        DrawAdvertPage();
        m_pPageCanvas->Show();
    } else {
        m_pPageCanvas->Hide();
    }
    m_pPageCanvas->Refresh();
}

void CAdvertBar::DrawAdvertPage()
{
    if (!m_bBrowser)
        return;
    const uint32_t* pPage = m_Browser.Draw();
    const int nWidth = m_Browser.GetViewWidth();
    const int nHeight = m_Browser.GetViewHeight();
    auto* pPixels = reinterpret_cast<uint32_t*>(m_pPageCanvas->GetPixels());
    // The copy below runs over the view's size, so a canvas buffer of another size, as can occur
    // in the middle of a layout, is left alone.
    if (!pPage || !pPixels || m_pPageCanvas->GetCanvasWidth() != nWidth || m_pPageCanvas->GetCanvasHeight() != nHeight)
        return;
    // The page is opaque: B, G, R from the page, alpha full.
    const size_t nCount = static_cast<size_t>(nWidth) * nHeight;
    for (size_t i = 0; i < nCount; ++i)
        pPixels[i] = pPage[i] | 0xFF000000u;
    // The pixels were written straight into the buffer, so the sprite has to be told that they
    // changed.
    if (m_pPageCanvas->GetSprite()->GetRecord())
        m_pPageCanvas->GetSprite()->MarkChanged();
    m_pPageCanvas->Refresh();
}

// Takes the pointer from the current input state, not from the event. Both outputs are written
// even when the result is false and the point lies outside the page.
bool CAdvertBar::PagePoint(int* px, int* py)
{
    InputState state{};
    GetInputState(&state);
    *px = WholePart(state.x - m_pPageCanvas->GetLeft());
    *py = WholePart(state.y - m_pPageCanvas->GetTop());
    return *px >= 0 && *py >= 0 && *px < m_Browser.GetViewWidth() && *py < m_Browser.GetViewHeight();
}

void CAdvertBar::OnPagePointer(DWORD dwEventId)
{
    if (!m_bBrowser || !m_bPageShown)
        return;
    int x = 0, y = 0;
    const bool bInside = PagePoint(&x, &y);
    // An event outside the view counts as a leave, whatever its kind, so a button released there
    // reaches the page as a leave and not as a button-up.
    if (dwEventId == EVENT_MOUSE_LEAVE || !bInside)
        m_Browser.OnMouseLeave();
    else if (dwEventId == EVENT_MOUSE_MOVE)
        m_Browser.OnMouseMove(x, y);
    else if (dwEventId == EVENT_LBUTTON_DOWN)
        m_Browser.OnLButtonDown(x, y);
    else
        m_Browser.OnLButtonUp(x, y);
    // The hand over a link, as a browser shows it.
    const bool bHand = bInside && dwEventId != EVENT_MOUSE_LEAVE && m_Browser.GetCursorName() == "pointer";
    // The cursor is set on a change alone, not on every move.
    if (bHand != m_bHandCursor) {
        m_bHandCursor = bHand;
        ShowWidgetHandCursor(*this, bHand);
    }
    // The page may look different after the pointer event, for example under a hover style, so its
    // picture is fetched again.
    DrawAdvertPage();
}
