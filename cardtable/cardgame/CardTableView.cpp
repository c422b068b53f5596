/*
 * Builds the view's fixed objects, ties player boards to chairs and runs the arrange-table
 * picture. A chair reaches its board through GetSeatOfChair and then GetBoard, so a chair outside
 * the table ends as null and is skipped. Table notices clear and rebind boards in loops over the
 * chairs, and differ in whether empty chairs are bound and whether the cards are reset too.
 * Several getters answer null here, as defaults for derived views to replace.
 */
#include "cardtable/cardgame/CardTableView.h"

#include <algorithm>

#include "cardtable/cardgame/CardGameApp.h"
#include "cardtable/cardgame/CardPlayerBoard.h"
#include "cardtable/cardgame/TableViewEvents.h"
#include "engine/objects/Button.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/NumberText.h"
#include "engine/objects/PictureObject.h"
#include "engine/objects/ToolTip.h"
#include "framework/app/GameApp.h"
#include "framework/scene/GameData.h"

namespace {

constexpr double DEPTH_CLOCK = 10500.0;
constexpr double DEPTH_BUTTON = 10000.0;
constexpr double DEPTH_BKG_PATTERN = -999990.0;
constexpr double DEPTH_ARRANGE_WAIT = 52000.0;
constexpr int32_t TIP_WIDTH = 120;
// The own character figure stands this high above the own board.
constexpr int FIGURE_HEIGHT = 270;

} // namespace

CCardTableView::CCardTableView() = default;

CCardTableView::~CCardTableView() = default;

CGameApp* CCardTableView::GetApp() { return CGameApp::Current(); }

CCardGameConnection* CCardTableView::GetCardConnection()
{
    CCardGameApp* pApp = CCardGameApp::Current();
    return pApp ? pApp->GetCardConnection() : nullptr;
}

int32_t CCardTableView::GetCardTotal() { return CARD_SPRITE_COUNT; }

int32_t* CCardTableView::GetLastThrow() { return nullptr; }

ChairTimes* CCardTableView::GetChairInfo(int) { return nullptr; }

CCardPlayerBoard* CCardTableView::GetBoard(int nSeat) const
{
    // The -1 that GetSeatOfChair gives for an unknown chair falls out here, which is why
    // GetBoardOfChair needs no check of its own.
    return nSeat >= 0 && nSeat < BOARD_SLOTS ? m_pBoards[nSeat] : nullptr;
}

CCardPlayerBoard* CCardTableView::GetBoardOfChair(int nChair) { return GetBoard(GetSeatOfChair(nChair)); }

CCardSprite* CCardTableView::GetCardSprite(int nIndex) const
{
    return nIndex >= 0 && nIndex < CARD_SPRITE_COUNT ? m_pCards[nIndex] : nullptr;
}

void CCardTableView::GetLayout(int* pLeft, int* pTop, int* pWidth, int* pHeight)
{
    RECT rc{};
    GetRect(&rc);
    *pLeft = rc.left;
    *pTop = rc.top;
    *pWidth = rc.right - rc.left;
    *pHeight = rc.bottom - rc.top;
}

void CCardTableView::BindChairBoard(int nChair)
{
    if (CCardPlayerBoard* pBoard = GetBoardOfChair(nChair))
        pBoard->SetPlayer(nChair);
}

void CCardTableView::ClearChairBoard(int nChair)
{
    if (CCardPlayerBoard* pBoard = GetBoardOfChair(nChair))
        pBoard->ClearPlayer();
}

//---- Creation ----

void CCardTableView::CreateInputHooks()
{
    // The hook is a bare object that listens for presses anywhere and forwards them to this view.
    // The view keeps no pointer to it.
    GameObject* pHook = new GameObject;
    AddToScene(pHook);
    SetInputListener(pHook->GetId());
    pHook->BindEvent(EVENT_RBUTTON_DOWN, GetId(), TABLE_EVENT_RIGHT_ANYWHERE, 0, 0);
    // The right button is bound twice on purpose of two events: its own one and the general press
    // event it shares with the left button.
    pHook->BindEvent(EVENT_RBUTTON_DOWN, GetId(), TABLE_EVENT_PRESS_ANYWHERE, 0, 0);
    pHook->BindEvent(EVENT_LBUTTON_DOWN, GetId(), TABLE_EVENT_PRESS_ANYWHERE, 0, 0);
}

void CCardTableView::CreateClock()
{
    m_pClock = new NumberText;
    AddToScene(m_pClock);
    m_pClock->CreateDigits("digiti_Clock", 2);
    m_pClock->SetDepth(DEPTH_CLOCK);
    m_pClock->Refresh();
}

void CCardTableView::CreateDecorations()
{
    m_pBkgPattern = CreatePicture(GetImageRef("bit_BkgPattern", 0));
    m_pBkgPattern->SetDepth(DEPTH_BKG_PATTERN);
    m_pBkgPattern->Show();

    auto* pPen = new NumberText;
    AddToScene(pPen);
    pPen->CreateDigits("digit_Pen", 2);
    const ImageRef plus = GetImageRef("digit_Pen", 10);
    const ImageRef minus = GetImageRef("digit_Pen", 11);
    // The signs use images 10 and 11 of the same skin, after the digits. The second pen gets no
    // sign glyphs.
    pPen->SetGlyph("+", &plus);
    pPen->SetGlyph("-", &minus);
    pPen->SetDepth(DEPTH_CLOCK);
    // Neither pen is kept in a member; the name is what identifies it later.
    pPen->SetName("DigitPen");

    auto* pPen2 = new NumberText;
    AddToScene(pPen2);
    pPen2->CreateDigits("digit_Pen2", 2);
    pPen2->SetDepth(DEPTH_CLOCK);
    pPen2->SetName("DigitPen2");

    // Unlike the background pattern, the hint is not shown here; ShowNoBiggerCards does that.
    m_pPassHint = CreatePicture(GetImageRef("过牌提示", 0));
}

Button* CCardTableView::CreateButton(const char* pszSkin, const ObjectEvent& clickEvent, const char* pszTip,
                                     BOOL bHandCursor, DWORD dwStyle, DWORD dwPictureFlags)
{
    auto* pButton = new Button;
    AddToScene(pButton);
    const ImageRef image = GetImageRef(pszSkin, 0);
    pButton->Create(&image, &clickEvent, dwStyle, dwPictureFlags);
    pButton->SetSound(1, "SndTouchButton");
    pButton->SetSound(2, "SndHitButton");
    pButton->SetDepth(DEPTH_BUTTON);
    pButton->SetHandCursor(bHandCursor);
    // A null tip text means that no ToolTip object is made at all.
    if (pszTip) {
        auto* pTip = new ToolTip;
        AddToScene(pTip);
        pTip->AttachTo(pButton, pszTip, TIP_WIDTH);
    }
    return pButton;
}

//---- Board binding ----

void CCardTableView::OnCardsReset()
{
    CGameApp* pApp = GetApp();
    if (!pApp)
        return;
    if (CGameData* pData = pApp->GetGameData())
        pData->ResetTableInfo();
    // The data and the cards are reset before the boards are bound again, so binding starts from
    // an emptied table.
    ClearTable();
    for (int nChair = 0; nChair < pApp->GetTableChairs(); ++nChair) {
        // Clearing first drops what the previous player left on the board. Every chair is then
        // bound, occupied or not.
        ClearChairBoard(nChair);
        BindChairBoard(nChair);
    }
    PlaySound("snd_ArrageTable", 1, nullptr);
}

void CCardTableView::OnTableInfo()
{
    CGameApp* pApp = GetApp();
    if (!pApp)
        return;
    CGameData* pData = pApp->GetGameData();
    for (int nChair = 0; nChair < pApp->GetChairCount(); ++nChair) {
        if (!pApp->HasChairPlayer(nChair))
            continue;
        BindChairBoard(nChair);
        CCardPlayerBoard* pBoard = GetBoardOfChair(nChair);
        // The ready mark comes after the binding and only on occupied chairs whose game data says
        // ready.
        if (pBoard && pData && pData->IsChairReady(nChair))
            pBoard->ShowReady();
    }
    // In a room with this bit the player waits for a table to be arranged, so the return skips
    // OnRoundEnd. A relaunched application takes the ordinary path, and a watcher gets neither
    // step.
    if (pApp->IsRoomConfigBit1() && !pApp->IsRelaunched()) {
        if (!pApp->IsLookOn() && !pApp->IsGameRunning())
            ShowArrangeWait();
        return;
    }
    if (!pApp->IsLookOn())
        OnRoundEnd();
}

void CCardTableView::RefreshBoards()
{
    if (CGameApp* pApp = GetApp()) {
        for (int nChair = 0; nChair < pApp->GetChairCount(); ++nChair) {
            if (pApp->HasChairPlayer(nChair))
                BindChairBoard(nChair);
        }
    }
    // Runs even without an application, and after the binding, so the table is rebuilt over
    // current boards.
    ShowTableAgain();
}

void CCardTableView::OnPlayerEntered(const PlayerRecord& record) { BindChairBoard(record.nChairNO); }

void CCardTableView::RebindOwnBoard()
{
    CGameApp* pApp = GetApp();
    // Slot 0 is the own board because the own chair is zero steps from itself.
    if (pApp && m_pBoards[0])
        m_pBoards[0]->SetPlayer(pApp->GetChairNO());
}

void CCardTableView::OnRandomTable()
{
    CGameApp* pApp = GetApp();
    if (!pApp)
        return;
    // The same rebinding as in OnCardsReset, but the cards and the table data stay as they are.
    for (int nChair = 0; nChair < pApp->GetTableChairs(); ++nChair) {
        ClearChairBoard(nChair);
        BindChairBoard(nChair);
    }
    PlaySound("snd_ArrageTable", 1, nullptr);
}

void CCardTableView::OnTableChanged()
{
    CGameApp* pApp = GetApp();
    if (!pApp)
        return;
    for (int nChair = 0; nChair < pApp->GetChairCount(); ++nChair) {
        ClearChairBoard(nChair);
        // Only occupied chairs are bound again, so a vacated chair's board stays cleared.
        if (pApp->HasChairPlayer(nChair))
            BindChairBoard(nChair);
    }
    PlaySound("snd_ArrageTable", 1, nullptr);
}

//---- Ready marks and the arrange-table wait ----

void CCardTableView::HideReadyMarks()
{
    if (CGameApp* pApp = GetApp()) {
        for (int nChair = 0; nChair < pApp->GetChairCount(); ++nChair) {
            if (CCardPlayerBoard* pBoard = GetBoardOfChair(nChair))
                pBoard->HideReady();
        }
    }
    // ShowArrangeWait declines while a game runs, so then only the marks go.
    ShowArrangeWait();
}

void CCardTableView::ShowArrangeWait()
{
    CGameApp* pApp = GetApp();
    if (pApp && pApp->IsGameRunning())
        return;
    // Made on first use and kept afterwards; HideArrangeWait merely stops and hides it, and the
    // placing code does nothing until it exists.
    if (!m_pArrangeWait) {
        m_pArrangeWait = CreatePicture(GetImageRef("waitsolo", 0));
        m_pArrangeWait->SetDepth(DEPTH_ARRANGE_WAIT);
    }
    // Placed before it is shown, since the layout or the own character may have changed while it
    // was hidden.
    PlaceArrangeWait();
    AnimateFrames(m_pArrangeWait, 0, -1, 0, 0, nullptr);
    m_pArrangeWait->Show();
    m_pArrangeWait->Refresh();
}

void CCardTableView::HideArrangeWait()
{
    if (!m_pArrangeWait)
        return;
    // The animation is stopped as well as the picture hidden, so that ShowArrangeWait starts a
    // fresh one next time.
    StopObjectActions(m_pArrangeWait->GetId());
    m_pArrangeWait->Hide();
    m_pArrangeWait->Refresh();
}

void CCardTableView::PlaceArrangeWait()
{
    if (!m_pArrangeWait)
        return;
    int nLeft, nTop, nWidth, nHeight;
    GetLayout(&nLeft, &nTop, &nWidth, &nHeight);
    const int x = nLeft + nWidth / 2;
    int y = nTop + (3 * nHeight) / 4;
    if (IsSeatCharacterShown(0)) {
        const int nBoardHeight = GetImageRef("PlayerBoardSmall", 0).height;
        const int nPicture = static_cast<int>(m_pArrangeWait->GetHeight());
        // Leaves room for the own board, the figure and half the picture, but never goes below the
        // view's middle. With a board 100 and a picture 40 high, a view of 600 gives min(300, 210)
        // = 210, and one of 900 gives min(450, 510) = 450.
        y = nTop + std::min(nHeight / 2, nHeight - nBoardHeight - FIGURE_HEIGHT - nPicture / 2);
    }
    m_pArrangeWait->MoveTo(x, y);
    m_pArrangeWait->Refresh();
}
