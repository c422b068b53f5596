#pragma once
// CAdvertBar: the top strip of the side column in ordinary rooms ("AdvertBar"). Two tabs
// over one area: the advert tab shows a platform page in the bar's browser, the second tab
// the table's score history (the last 30 rounds, newest first) with a horizontal scroll
// bar. The score tab shows at creation and gives way to the adverts on its own after
// AdvertACSencond seconds, at most AdvertACMaxCount times. UI thread only.
//
// The browser draws into a pixel buffer; the bar shows it in a canvas of its own (the
// "browser window") and passes the pointer on to it. Without a main window there is no
// browser, and every browser operation does nothing.

#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Control.h"
#include "engine/objects/ScrollPosition.h"
#include "framework/web/AdvertHtmlCtrl.h"

constexpr const char* ADVERT_BAR_NAME = "AdvertBar";

// Events of the bar's parts; the application's "scores changed" is EVENT_ADVERT_BAR_UPDATE.
constexpr DWORD EVENT_ADVERT_TAB = 19840402;
constexpr DWORD EVENT_SCORE_TAB = 19840403;
constexpr DWORD EVENT_SCORE_TAB_TIMER = 19840404;
constexpr DWORD EVENT_SCORE_TABLE_PRESS = 19840405;

// The scrolled-in rounds and the fixed left part of the score table.
constexpr int SCORE_HISTORY_ROUNDS = 30;
constexpr int SCORE_NAME_WIDTH = 110;
constexpr int SCORE_NAME_GAP = 4; // between a name and the first number column

class Button;
class CanvasObject;
class CAdvertBar;
class CGameApp;
class CSkinScrollBar;

// One text of the score table: its place on the canvas and whether it is centred there.
struct ScoreTableText {
    int x = 0;
    int y = 0;
    BOOL bCentred = FALSE;
    BOOL bHeader = FALSE; // header colour; else the text colour
    std::string text;

    bool operator==(const ScoreTableText&) const = default;
};

// The score table's texts for the application's history: headings, then one row per
// seated chair without gaps. nColumn, nHeader, nRow: p50010, p50008, p50009.
std::vector<ScoreTableText> MakeScoreTableTexts(CGameApp& app, int nColumn, int nHeader, int nRow);

// The advert bar's browser: it tells the bar when a new drawing of the page is in.
class CAdvertBrowser : public CAdvertHtmlCtrl {
public:
    explicit CAdvertBrowser(CAdvertBar* pBar) : m_pBar(pBar) {}

protected:
    void OnPageDrawn() override;

private:
    CAdvertBar* m_pBar;
};

class CAdvertBar : public Control {
public:
    CAdvertBar();
    // The browser goes first, then the engine object.
    ~CAdvertBar() override;

    void Create() override;
    // Every event goes on to the base handler afterwards.
    DWORD OnEvent(const ObjectEvent& event) override;

    //---- Own operations, in slot order ----

    virtual void LoadAdvertPage();
    virtual void Layout();
    virtual void ClickPageLink(LPCSTR lpszText);
    virtual void RefreshPage();
    virtual void Navigate(LPCSTR lpszURL);
    virtual void DrawScoreHistory();
    virtual void OnScoresChanged();
    virtual void OnScroll(const ScrollPosition* pPosition);
    virtual void ScrollLeft();
    virtual void ScrollRight();
    virtual void ShowAdvertTab();
    virtual void ShowScoreTab();
    virtual void OnScoreTabTimer();
    virtual int IsAdvertPageVisible();
    virtual void HideAdvertPage();
    virtual void ShowAdvertPage();

    //---- Plain members ----

    // Copies the browser's page into the page canvas.
    void DrawAdvertPage();
    // Null in random-table rooms for players.
    Button* GetSecondTab() const { return m_pSecondTab; }
    Button* GetAdvertTab() const { return m_pAdvertTab; }
    int GetReturnDelay() const { return m_nReturnDelay; }
    int GetReturnsLeft() const { return m_nReturnsLeft; }
    int GetCurrentTab() const { return m_nCurrentTab; }
    // Null when there is no browser (no main window at creation).
    CAdvertHtmlCtrl* GetBrowser() { return m_bBrowser ? &m_Browser : nullptr; }
    CanvasObject* GetPageCanvas() const { return m_pPageCanvas; }
    CanvasObject* GetScoreCanvas() const { return m_pScoreCanvas; }
    CSkinScrollBar* GetScrollBar() const { return m_pScrollBar; }

private:
    Button* MakeTab(const char* lpszImage, DWORD dwEvent);
    void CreateBrowser();
    void CreateScrollBar();
    void CreateScoreCanvas();
    // The scroll bar to position p with the bar's width as its page, and the canvas moved.
    void ScrollTo(double dPosition);
    // The delayed return to the adverts after the return delay.
    void ArmReturn();
    // The pointer's place over the page, in page pixels.
    bool PagePoint(int* px, int* py);
    void OnPagePointer(DWORD dwEventId);
    void SetPageShown(bool bShown);

    Button* m_pSecondTab = nullptr;
    const char* m_pszSecondTabImage = nullptr; // the picture the second tab shows
    Button* m_pAdvertTab = nullptr;
    int m_nReturnDelay = 10;
    int m_nReturnsLeft = 3;
    int m_nCurrentTab = 0;
    CAdvertBrowser m_Browser;
    CanvasObject* m_pScoreCanvas = nullptr;
    CSkinScrollBar* m_pScrollBar = nullptr;

    // The browser window: made only with a main window; hidden at the start.
    bool m_bBrowser = false;
    bool m_bPageShown = false;
    bool m_bHandCursor = false;
    CanvasObject* m_pPageCanvas = nullptr;
    std::unique_ptr<IUrlOpener> m_pOpener;
    // The return on its way, 0 when none.
    uint64_t m_nReturnAction = 0;
};
