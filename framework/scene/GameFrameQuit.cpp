// The scene's close decision, its leave, and the two boards of that flow: the forced-exit
// request box and the keep-playing board of a match that has begun.

#include <algorithm>
#include <cstdio>

#include "engine/objects/Button.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/KeyColor.h"
#include "framework/app/GameApp.h"
#include "framework/connection/GameConnection.h"
#include "framework/panels/RequestBoxes.h"
#include "framework/scene/GameData.h"
#include "framework/scene/GameFrame.h"
#include "framework/scene/GameFrameWnd.h"
#include "framework/scene/SceneEvents.h"
#include "platform/win/Clock.h"
#include "platform/win/Window.h"

namespace {

constexpr DWORD EXIT_WAIT_MS = 30000;
constexpr COLORREF WAIT_LINE_COLOR = 2906200;
constexpr int QUIT_BOX_SECONDS = 5;
constexpr DWORD STYLE_KEEP_PLAYING = 0x31;
constexpr int REASON_LINES = 3;
// 30 double-byte characters.
constexpr int REASON_MAX_LENGTH = 60;
constexpr double FORCE_QUIT_DEPTH = 90000.0;
constexpr int SURE_QUIT_LEFT = 23;
constexpr int SURE_QUIT_TOP = 67;
// The two answers stand as a pair centred under the question, this far below it and apart.
constexpr int SURE_BUTTONS_GAP = 14;
constexpr int SURE_BUTTONS_APART = 16;
constexpr double BUTTON_DEPTH = 0.1;

} // namespace

void CGameFrame::RequestQuit()
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp)
        return;
    CGameConnection* pConnection = pApp->GetConnection();
    // An onlooker, a table without a game, or no answer: leave at once.
    if (pApp->IsLookOn() || !pConnection || !pConnection->QueryPlaying()) {
        QuitGame();
        return;
    }
    AskBeforeLeaving();
}

void CGameFrame::QuitGame()
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp)
        return;
    CGameFrameWnd* pFrame = pApp->GetMainFrame();
    const HWND hMain = pFrame ? pFrame->GetSafeHwnd() : nullptr;
    // The close runs the frame window's own leave once more.
    if (pApp->LeaveTable() && hMain)
        PostMessageA(hMain, WM_CLOSE, 0, 0);
}

void CGameFrame::AskBeforeLeaving()
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp)
        return;
    const CGameData* pData = pApp->GetGameData();
    const DWORD dwAsked = pData ? pData->GetExitRequestTick() : 0;
    const DWORD dwElapsed = GetTickCount() - dwAsked;
    if (pApp->IsGameRunning() && dwAsked != 0 && dwElapsed < EXIT_WAIT_MS) {
        char szLine[160];
        std::snprintf(szLine, sizeof szLine, " <c=%d>已经请求退出，请耐心等候其他玩家回应(%d秒)。\r\n",
                      static_cast<int>(WAIT_LINE_COLOR), static_cast<int>(30 - dwElapsed / 1000));
        pApp->AddChatText(szLine);
        return;
    }
    if (pApp->CanQuitDirectly()) {
        ShowForceQuitBoard();
        return;
    }
    if (!pApp->HasRoomOption4000()) {
        const ObjectEvent quit{GetId(), EVENT_SCENE_QUIT, 0, 0};
        pApp->ShowMessageBox("游戏还没有结束，现在退出要扣你分，还要扣你银子。确定退出吗？", &quit, nullptr,
                             QUIT_BOX_SECONDS, STYLE_TWO_ANSWERS, "pqf疑问");
        return;
    }
    pApp->ShowMessageBox("生命不息，战斗不止，请继续游戏。\r\n(如果游戏中有玩家长时间不活动，请您等待2分钟后再退出)",
                         nullptr, nullptr, QUIT_BOX_SECONDS, STYLE_KEEP_PLAYING, "pqf打牌");
}

void CGameFrame::ShowForceQuitBoard()
{
    if (m_pForceQuitBox && m_pForceQuitBox->IsShown())
        return;
    CGameApp* pApp = CGameApp::Current();
    RECT rcMain{};
    GetMainGameRect(&rcMain);
    char szText[256];
    std::snprintf(szText, sizeof szText,
                  "游戏还没结束，强退操作将扣除大量%s。输入理由请求其他玩家同意。（最多30个汉字，最多请求2次）",
                  pApp && pApp->IsSilverRoom() ? "银两" : "积分");
    auto* pBox = new CForceQuitBox;
    AddToScene(pBox);
    const ObjectEvent send{GetId(), EVENT_FORCE_QUIT_REQUEST, 0, 0};
    const ObjectEvent cancel{GetId(), EVENT_FORCE_QUIT_CANCEL, 0, 0};
    pBox->Show(szText, &send, &cancel, REASON_LINES);
    pBox->SetDraggable(TRUE);
    SetBoxDepth(pBox, FORCE_QUIT_DEPTH);
    pBox->SetReasonLimit(REASON_MAX_LENGTH);
    pBox->SetTitle("请求强退");
    PlaySound("SndHi", 1, nullptr);
    // The box's own Show builds it; this one shows it.
    static_cast<GameObject*>(pBox)->Show();
    pBox->MoveTo(rcMain.left + (rcMain.right - rcMain.left) / 2, rcMain.top + (rcMain.bottom - rcMain.top) / 2);
    pBox->Refresh();
    m_pForceQuitBox = pBox;
}

void CGameFrame::ShowSureQuitBoard()
{
    if (!m_pSureQuitBoard) {
        const ImageRef board = GetImageRef("bit_systemboard", 0);
        m_pSureQuitBoard = CreateCanvas(board.width, board.height, KEY_COLOR_MAGENTA);
        if (!m_pSureQuitBoard)
            return;
        m_pSureQuitBoard->DrawImage(&board, 0, 0, board.width, board.height, 0.0, 1.0);
        const ImageRef sure = GetImageRef("bit_SureQuit", 0);
        m_pSureQuitBoard->DrawImage(&sure, SURE_QUIT_LEFT, SURE_QUIT_TOP, sure.width, sure.height, 0.0, 1.0);
        m_pSureQuitBoard->BringToTop();
        m_pSureQuitBoard->SetDraggable(TRUE);
        const ObjectEvent ok{GetId(), EVENT_SCENE_CLOSE, 0, 0};
        const ObjectEvent hide{m_pSureQuitBoard->GetId(), EVENT_HIDE, 0, 0};
        const ImageRef okImage = GetImageRef("btn_gameset_ok", 0);
        const ImageRef cancelImage = GetImageRef("btn_gameset_cancel", 0);
        const int nTop =
            SURE_QUIT_TOP + sure.height + SURE_BUTTONS_GAP + std::max(okImage.height, cancelImage.height) / 2;
        const int nMiddle = board.width / 2;
        AddBoardButton(m_pSureQuitBoard, "btn_gameset_ok", ok, nMiddle - SURE_BUTTONS_APART / 2 - okImage.width / 2,
                       nTop, 0);
        AddBoardButton(m_pSureQuitBoard, "btn_gameset_cancel", hide,
                       nMiddle + SURE_BUTTONS_APART / 2 + cancelImage.width / 2, nTop, 0);
    }
    RECT rcMain{};
    GetMainGameRect(&rcMain);
    m_pSureQuitBoard->MoveTo(rcMain.left + (rcMain.right - rcMain.left) / 2,
                             rcMain.top + (rcMain.bottom - rcMain.top) / 2);
    m_pSureQuitBoard->Show();
    m_pSureQuitBoard->Refresh();
}

Button* CGameFrame::AddBoardButton(CanvasObject* pBoard, LPCSTR lpszImage, const ObjectEvent& click, int nLeft,
                                   int nTop, DWORD dwFlags)
{
    auto* pButton = new Button;
    AddToScene(pButton);
    const ImageRef image = GetImageRef(lpszImage, 0);
    pButton->Create(&image, &click, dwFlags, 0);
    pButton->MoveTo(pBoard->GetLeft() + nLeft, pBoard->GetTop() + nTop);
    pButton->SetDepth(pBoard->GetDepth() + BUTTON_DEPTH);
    pBoard->AddChild(pButton, LINK_PART);
    return pButton;
}
