#include "cardtable/game/VkBrPlayerBoard.h"

#include <algorithm>
#include <cstdio>

#include "cardtable/game/CardSizeProperties.h"
#include "cardtable/game/MainGameTable.h"
#include "cardtable/game/VkBrApp.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/KeyColor.h"
#include "engine/objects/NumberText.h"
#include "engine/objects/PictureObject.h"
#include "framework/app/MarkupText.h"
#include "framework/scene/GameFrame.h"
#include "framework/scene/SceneEvents.h"

namespace {

// The parts on the plate follow its moves, rotation, depth and refresh, not its showing.
constexpr DWORD LINK_ON_PLATE = 0x180a2;
constexpr double DEPTH_PLATE = 1000.0;
constexpr double DEPTH_BUBBLE = 2000.0;
constexpr double DEPTH_ABOVE = 0.1;
constexpr int FIGURE_WIDTH = 135;
constexpr int FIGURE_HEIGHT = 270;
constexpr int BUBBLE_WIDTH = 187;
constexpr int BUBBLE_HEIGHT = 140;
constexpr int BUBBLE_TEXT_WIDTH = 155;
constexpr int BUBBLE_TEXT_HEIGHT = 75;
constexpr COLORREF PLATE_TEXT = 0xFFFFFF;
constexpr COLORREF NAME_COLOR = 0x22D6F4;
// The portrait's place on the plate, and the status picture's centre from its right edge;
// the name's field runs from past the portrait to the rim, or to the status picture while
// that shows.
constexpr int PORTRAIT_LEFT = 35;
constexpr int PORTRAIT_SIZE = 32;
constexpr int PORTRAIT_FROM_BOTTOM = 33;
constexpr int STATUS_FROM_RIGHT = 40;
constexpr int NAME_GAP = 2;
constexpr int NAME_RIGHT_INSET = 6;
// The tip beside a shown figure, and the turn clock, stand this far from the seat.
constexpr int FIGURE_TIP_DX = 127;
constexpr int FIGURE_TIP_DY = 135;

// The main-game rectangle and the sizes every placing reads anew.
struct SeatFrame {
    int L, T, W, H;
    int bh; // "PlayerBoardSmall" height
    int c;  // own card height
    int b;  // board height property
    int k;  // c/3 while the own hand is large
};

} // namespace

//---- Building ----

void CVkBrPlayerBoard::CreateBoard(int nSeat)
{
    m_nSeat = nSeat;
    const ImageRef plate = GetImageRef("PlayerBoardSmall", 0);
    m_pNamePlate = CreateCanvas(plate.width, plate.height, KEY_COLOR_MAGENTA);

    m_pFigure = CreateCanvas(FIGURE_WIDTH, FIGURE_HEIGHT, KEY_COLOR_MAGENTA);
    m_pFigure->SetDepth(m_pNamePlate->GetDepth() + DEPTH_ABOVE);
    m_pFigure->SetAngle(0);

    m_pBubble = CreateCanvas(BUBBLE_WIDTH, BUBBLE_HEIGHT, KEY_COLOR_MAGENTA);
    m_pBubble->BringToTop();
    m_pBubble->SetDepth(DEPTH_BUBBLE);
    m_pBubble->SetAngle(0);
    m_pBubbleText = CreateCanvas(BUBBLE_TEXT_WIDTH, BUBBLE_TEXT_HEIGHT, KEY_COLOR_MAGENTA);
    m_pBubbleText->MoveTo(m_pBubble->GetX(), m_pBubble->GetY());
    m_pBubbleText->SetDepth(m_pBubble->GetDepth() + DEPTH_ABOVE);
    m_pBubble->AddChild(m_pBubbleText, LINK_PART);

    m_pCardCount = new NumberText;
    AddToScene(m_pCardCount);
    m_pCardCount->CreateDigits("digit_restcard", 4);
    const ImageRef zhang = GetImageRef("word_zhang", 0);
    m_pCardCount->SetGlyph("张", &zhang);
    m_pCardCount->SetSuffix("张");
    m_pCardCount->SetDepth(m_pNamePlate->GetDepth() + DEPTH_ABOVE);

    const double dPartDepth = m_pNamePlate->GetDepth() + DEPTH_ABOVE;
    m_pRoleIcon = CreatePicture(GetImageRef("icon_问号", 0));
    m_pRoleIcon->MoveTo(m_pNamePlate->GetLeft() + 10.0, m_pNamePlate->GetY());
    m_pRoleIcon->SetDepth(dPartDepth);
    m_pNamePlate->AddChild(m_pRoleIcon, LINK_ON_PLATE);
    m_pRoleBadge = CreatePicture(GetImageRef("ico_King", 0));
    m_pRoleBadge->SetDepth(dPartDepth);
    m_pNamePlate->AddChild(m_pRoleBadge, LINK_ON_PLATE);
    m_pAlert = CreatePicture(GetImageRef("Ani_Alert", 0));
    m_pAlert->SetDepth(dPartDepth);
    m_pNamePlate->AddChild(m_pAlert, LINK_ON_PLATE);
    m_pStatus = CreatePicture(GetImageRef("animation_AutoPlay", 0));
    m_pStatus->MoveTo(m_pNamePlate->GetRight() - STATUS_FROM_RIGHT, m_pNamePlate->GetY() + 3.0);
    m_pStatus->SetDepth(dPartDepth);
    m_pNamePlate->AddChild(m_pStatus, LINK_ON_PLATE);

    m_pNamePlate->BringToTop();
    m_pNamePlate->SetDepth(DEPTH_PLATE);
    m_pNamePlate->SetColor(PLATE_TEXT, 1.0);
    SetTarget(m_pNamePlate, LINK_PART);

    char szName[32];
    std::snprintf(szName, sizeof szName, "玩家姓名板%d", nSeat);
    SetName(szName);
}

//---- Binding ----

void CVkBrPlayerBoard::SetPlayer(int nChair)
{
    CVkBrApp* pApp = CVkBrApp::Current();
    if (nChair == -1 || !pApp)
        return;
    m_nChair = nChair;
    m_nHighlight = 0;
    DrawNameBoard();
    ShowRankBadge();
    if (pApp->IsMatch()) {
        const SeatRecord* pSeat = pApp->GetSeat(nChair);
        SetMatchScore(pSeat ? pSeat->nPointsA : 0, 0);
    }
    if (m_pNamePlate) {
        for (DWORD dwInput : {EVENT_MOUSE_ENTER, EVENT_MOUSE_LEAVE, EVENT_LBUTTON_DOWN, EVENT_RBUTTON_DOWN})
            m_pNamePlate->UnbindEvent(dwInput);
        m_pNamePlate->BindEvent(EVENT_MOUSE_ENTER, GetId(), EVENT_BOARD_HOVER, 0, 0);
        m_pNamePlate->BindEvent(EVENT_MOUSE_LEAVE, GetId(), EVENT_BOARD_LEAVE, 0, 0);
        WindowObject* pFrame = pApp->GetGameFrame();
        const DWORD dwFrame = pFrame ? pFrame->GetId() : 0;
        const auto nUserID = static_cast<EngineParam>(pApp->GetChairUserID(nChair));
        m_pNamePlate->BindEvent(EVENT_LBUTTON_DOWN, dwFrame, EVENT_PLAYER_BOARD_LDOWN, nUserID, 0);
        m_pNamePlate->BindEvent(EVENT_RBUTTON_DOWN, dwFrame, EVENT_PLAYER_BOARD_RDOWN, nUserID, 0);
    }
    Show();
    Refresh();
    ShowCharacter();
}

void CVkBrPlayerBoard::ClearPlayer()
{
    if (m_pNamePlate)
        m_pNamePlate->UnbindEvent(EVENT_MOUSE_ENTER);
    if (m_pCardCount) {
        m_pCardCount->Hide();
        m_pCardCount->Refresh();
    }
    HideReady();
    HideTip();
    HidePlace();
    m_nHighlight = 0;
    m_nChair = -1;
    m_bActive = 0;
    ShowAutoPlay(FALSE);
    Hide();
    Refresh();
    HideCharacter();
    for (PictureObject* pPart : {m_pRoleIcon, m_pRoleBadge}) {
        if (pPart) {
            pPart->Hide();
            pPart->Refresh();
        }
    }
}

void CVkBrPlayerBoard::ResetRound()
{
    m_bActive = 0;
    m_bRoleShown = 0;
    if (m_pCardCount) {
        m_pCardCount->Hide();
        m_pCardCount->Refresh();
    }
    DrawNameBoard();
    HideReady();
    HidePlace();
}

void CVkBrPlayerBoard::DrawNameBoard()
{
    CVkBrApp* pApp = CVkBrApp::Current();
    if (m_nChair < 0 || !m_pNamePlate || !pApp)
        return;
    m_pNamePlate->Clear();
    const int nFrame = (m_nHighlight ? 2 : 0) + (m_bHover ? 1 : 0);
    const ImageRef plate = GetImageRef("PlayerBoardSmall", nFrame);
    m_pNamePlate->DrawImage(&plate, 0, 0, 0, 0, 0.0, 1.0);
    const int nHeight = m_pNamePlate->GetCanvasHeight();
    const int nWidth = m_pNamePlate->GetCanvasWidth();
    if (const PlayerRecord* pPlayer = pApp->GetPlayer(m_nChair)) {
        const std::string strPortrait = GetCharacterImage(pPlayer->nCharacterID, 1);
        const ImageRef portrait = GetImageRef(strPortrait.c_str(), 0);
        m_pNamePlate->DrawImage(&portrait, PORTRAIT_LEFT, nHeight - PORTRAIT_FROM_BOTTOM, -1, -1, 0.0, 1.0);
    }
    m_pNamePlate->SetColor(NAME_COLOR, 1.0);
    m_pNamePlate->SetFont(14, 400, "宋体");
    // Centred in its field, cut to it: a long name covers neither the face nor the status.
    const int nFieldLeft = PORTRAIT_LEFT + PORTRAIT_SIZE + NAME_GAP;
    int nFieldRight = nWidth - NAME_RIGHT_INSET;
    if (m_pStatus && m_pStatus->IsShown())
        nFieldRight =
            std::min(nFieldRight, nWidth - STATUS_FROM_RIGHT - static_cast<int>(m_pStatus->GetWidth() / 2) - NAME_GAP);
    const std::string strName =
        m_pNamePlate->CutTextToWidth(CanvasText(pApp->GetChairUserName(m_nChair)).c_str(), nFieldRight - nFieldLeft);
    m_pNamePlate->DrawTextCentered((nFieldLeft + nFieldRight) / 2, static_cast<int>(nHeight * 0.5), strName.c_str());
    m_pNamePlate->Refresh();
    SetRole(m_bRoleShown, m_nRole);
}

//---- Placing ----

namespace {

SeatFrame ReadSeatFrame(UIObject* pBoard)
{
    const MainGameTable table = MainGameTable::Read();
    SeatFrame f{};
    f.L = table.L;
    f.T = table.T;
    f.W = table.W;
    f.H = table.H;
    f.bh = pBoard->GetImageRef("PlayerBoardSmall", 0).height;
    f.c = pBoard->GetIntProperty(PROP_LARGE_HEIGHT);
    f.b = pBoard->GetIntProperty(PROP_BOARD_HEIGHT);
    CVkBrApp* pApp = CVkBrApp::Current();
    f.k = pApp && pApp->IsOwnHandLarge() ? f.c / 3 : 0;
    return f;
}

} // namespace

void CVkBrPlayerBoard::PlaceBoard()
{
    const SeatFrame f = ReadSeatFrame(this);
    const int bh2 = f.bh / 2;
    const double fw2 = FIGURE_WIDTH / 2.0;
    const double fh2 = FIGURE_HEIGHT / 2.0;
    SetAngle(0);
    double dAngle = 0;
    double x = f.L, y = f.T;
    double fx = 0, fy = 0;
    bool bFigure = true;
    switch (m_nSeat) {
    case 0:
        x = f.L + f.W / 2;
        y = f.T + f.H - bh2;
        fx = x;
        fy = f.T + (f.H - bh2 - bh2) - fh2;
        break;
    case 1:
        dAngle = 270;
        x = f.L + bh2 - 1;
        y = f.T + f.H / 2 + 5;
        fx = f.L + bh2 + (bh2 - 1) + fw2;
        fy = y;
        break;
    case 2:
    case 3:
        x = f.L + f.W / 2 + (m_nSeat == 2 ? -(f.W / 6) : f.W / 6);
        y = f.T + bh2 + 1;
        fx = x;
        fy = f.T + bh2 + (bh2 + 1) + fh2;
        break;
    case 4:
        dAngle = 90;
        x = f.L + f.W - bh2;
        y = f.T + f.H / 2 + 5;
        fx = f.L + f.W - bh2 - bh2 - fw2;
        fy = y;
        break;
    default:
        bFigure = false;
        break;
    }
    if (bFigure && m_pFigure) {
        m_pFigure->MoveTo(fx, fy);
        m_pFigure->Refresh();
    }
    MoveTo(x, y);
    SetAngle(dAngle);
    Refresh();
    PlaceTip();
    DrawNameBoard();
    PlacePlace();
}

void CVkBrPlayerBoard::PlaceTip()
{
    if (!m_pTip)
        return;
    const SeatFrame f = ReadSeatFrame(this);
    const bool bFigure = IsCharacterShown();
    const int nMid = f.L + f.W / 2;
    const int nSixth = f.W / 6;
    const int nNear = f.b + f.c;
    int x, y;
    switch (m_nSeat) {
    case 0:
        x = bFigure ? nMid + FIGURE_TIP_DX : nMid;
        y = bFigure ? f.T + f.H - f.bh - FIGURE_TIP_DY : f.T + f.H - nNear - 40 - f.k;
        break;
    case 1:
        x = bFigure ? nMid - nSixth - FIGURE_TIP_DX : f.L + nNear + 40;
        y = f.T + f.H / 2;
        break;
    case 2:
        x = bFigure ? nMid - nSixth - FIGURE_TIP_DX : nMid - nSixth;
        y = bFigure ? f.T + nNear - 40 : f.T + nNear + 40;
        break;
    case 3:
        x = bFigure ? nMid + nSixth + FIGURE_TIP_DX : nMid + nSixth;
        y = bFigure ? f.T + nNear - 40 : f.T + nNear + 40;
        break;
    case 4:
        x = bFigure ? nMid + nSixth + FIGURE_TIP_DX : f.L + f.W - nNear - 40;
        y = f.T + f.H / 2;
        break;
    default:
        m_pTip->Refresh();
        return;
    }
    m_pTip->MoveTo(x, y);
    m_pTip->Refresh();
}

POINT* CVkBrPlayerBoard::GetClockPosition(POINT* pOut, BOOL bLeading)
{
    const SeatFrame f = ReadSeatFrame(this);
    const int nMid = f.L + f.W / 2;
    const int nNear = f.c + f.b;
    CVkBrApp* pApp = CVkBrApp::Current();
    switch (m_nSeat) {
    case 0:
        if (pApp && pApp->IsLookOn())
            pOut->x = nMid;
        else
            pOut->x = bLeading == 1 ? nMid - 80 : nMid - 200;
        pOut->y = f.T + f.H - nNear - 50 - f.k;
        break;
    case 1:
        *pOut = {f.L + nNear + 30, f.T + f.H / 2 + 5};
        break;
    case 2:
        *pOut = {nMid - f.W / 6, f.T + nNear + 30};
        break;
    case 3:
        *pOut = {nMid + f.W / 6, f.T + nNear + 30};
        break;
    case 4:
        *pOut = {f.L + f.W - nNear - 30, f.T + f.H / 2 + 5};
        break;
    default:
        *pOut = {f.L, f.T};
        break;
    }
    return pOut;
}

//---- Status, count and figure ----

void CVkBrPlayerBoard::SetPictureImage(PictureObject* pPicture, const char* pszImage, int nFrame)
{
    const ImageRef ref = GetImageRef(pszImage, nFrame);
    pPicture->SetImage(&ref, TRUE);
}

void CVkBrPlayerBoard::ShowRankBadge()
{
    if (!m_pStatus)
        return;
    CVkBrApp* pApp = CVkBrApp::Current();
    const int nDuan = pApp ? pApp->GetChairDuan(m_nChair) : -1;
    m_pStatus->SetAlpha(1.0);
    if (nDuan >= 0) {
        SetPictureImage(m_pStatus, "bit_Duan", nDuan);
        m_pStatus->Show();
    } else {
        m_pStatus->Hide();
    }
    m_pStatus->Refresh();
    DrawNameBoard(); // the name's field ends at the status picture
}

void CVkBrPlayerBoard::ShowStatus(BOOL bShow, const char* pszImage)
{
    if (!m_pStatus)
        return;
    StopObjectActions(m_pStatus->GetId());
    if (!bShow) {
        ShowRankBadge();
        return;
    }
    SetPictureImage(m_pStatus, pszImage, 0);
    m_pStatus->Show();
    m_pStatus->Refresh();
    AlphaPulse(m_pStatus, 0.1, 3, 140, 1.0, 0.3, nullptr);
    DrawNameBoard();
}

void CVkBrPlayerBoard::ShowAutoPlay(BOOL bShow) { ShowStatus(bShow, "animation_AutoPlay"); }

void CVkBrPlayerBoard::ShowOffline(BOOL bShow)
{
    m_bOffline = bShow;
    ShowStatus(bShow, "animation_Offline");
}

void CVkBrPlayerBoard::SetCardCount(int nCount)
{
    if (!m_pCardCount)
        return;
    if (nCount == 0)
        m_pCardCount->Hide();
    else
        m_pCardCount->SetValue(nCount);
    m_pCardCount->Refresh();
}

void CVkBrPlayerBoard::MoveCardCount(int x, int y)
{
    if (!m_pCardCount)
        return;
    m_pCardCount->MoveTo(x, y);
    m_pCardCount->Refresh();
    m_pCardCount->Show();
    m_pCardCount->Refresh();
}

void CVkBrPlayerBoard::ShowCharacter()
{
    CVkBrApp* pApp = CVkBrApp::Current();
    if (!pApp || !pApp->GetGameFrame() || !m_pFigure)
        return;
    const PlayerRecord* pPlayer = pApp->GetPlayer(m_nChair);
    if (!pPlayer || pPlayer->nCharacterID == 0 || pPlayer->nCharacterID == 1)
        return;
    ImageRef figure = GetImageRef(GetCharacterImage(pPlayer->nCharacterID, 3).c_str(), 0);
    figure.width = std::min(figure.width, FIGURE_WIDTH);
    figure.height = std::min(figure.height, FIGURE_HEIGHT);
    m_pFigure->Clear();
    m_pFigure->DrawImage(&figure, 0, 0, 0, 0, 0.0, 1.0);
    m_pFigure->Show();
    m_pFigure->Refresh();
}

void CVkBrPlayerBoard::HideCharacter()
{
    if (!m_pFigure)
        return;
    m_pFigure->Hide();
    m_pFigure->Refresh();
}

BOOL CVkBrPlayerBoard::IsCharacterShown() { return m_pFigure && m_pFigure->IsShown() ? TRUE : FALSE; }
