// The skinned frame of the game frame scene: title bar, borders and window buttons drawn
// from the skin, the table background, and the layout of the two children and the match
// widgets for the view size.

#include <algorithm>
#include <tuple>
#include <utility>

#include "engine/objects/BitmapText.h"
#include "engine/objects/Button.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/KeyColor.h"
#include "engine/objects/PictureObject.h"
#include "framework/app/GameApp.h"
#include "framework/panels/AdvertBar.h"
#include "framework/panels/SplitterBar.h"
#include "framework/scene/GameFrame.h"
#include "framework/scene/SceneEvents.h"
#include "platform/display/DisplayWindows.h"

namespace {

// The key a frame canvas gets when the skin has no image for it.
constexpr COLORREF MISSING_IMAGE_KEY = 0x4CB122;
constexpr double TITLE_DEPTH = 100100.0;
constexpr double BORDER_DEPTH = 100000.0;
constexpr double BOTTOM_DEPTH = 100001.0;
constexpr double CAPTION_DEPTH = 0.0000001;
constexpr DWORD CAPTION_LINKS = 0x1980A3;
constexpr int CAPTION_WIDTH = 200;
constexpr int CAPTION_ICON_LEFT = 10;
constexpr int CAPTION_TEXT_GAP = 15;
constexpr int CAPTION_TEXT_RAISE = 7;
constexpr int BUTTON_RIGHT_GAP = 4;
// The children's edges, whatever the skin's own title and border sizes.
constexpr int CHILD_TOP = 25;
constexpr int CHILD_EDGE = 4;

// The title bar's input, passed on to the scene.
const struct {
    DWORD dwInput;
    DWORD dwScene;
} kTitleBindings[] = {
    {EVENT_LDOUBLE_CLICK, EVENT_MAXIMIZE_BUTTON}, {EVENT_LDRAG, EVENT_TITLE_DRAG},
    {EVENT_LBUTTON_DOWN, EVENT_TITLE_DRAG_BEGIN}, {EVENT_LBUTTON_UP, EVENT_TITLE_DRAG_END},
    {EVENT_FOCUS_LOST, EVENT_TITLE_DRAG_END},
};

int OrDefault(int nValue, int nDefault) { return nValue != 0 ? nValue : nDefault; }

COLORREF KeyFor(const ImageRef& image) { return image.record ? KEY_COLOR_MAGENTA : MISSING_IMAGE_KEY; }

// A canvas's new pixel buffer and size, cleared.
void SizeCanvas(CanvasObject* pCanvas, int nWidth, int nHeight)
{
    pCanvas->ResizeBuffer(nWidth, nHeight);
    pCanvas->Resize(nWidth, nHeight);
    pCanvas->Clear();
}

void ShowAt(GameObject* pObject, double x, double y)
{
    pObject->MoveTo(x, y);
    pObject->Show();
    pObject->Refresh();
}

double Width(GameObject* pObject) { return pObject ? pObject->GetWidth() : 0.0; }

// A child's layout rectangle, or the scene's own while the child is missing.
RECT ChildRect(WindowObject* pScene, WindowObject* pChild)
{
    RECT rect{};
    (pChild ? pChild : pScene)->GetRect(&rect);
    return rect;
}

// A side border: the image stretched over the full view height at the view's left or right edge.
void DrawSideBorder(UIObject* pScene, CanvasObject* pCanvas, const char* pszImage, int nDefaultWidth, bool bRight)
{
    if (!pCanvas)
        return;
    const ImageRef image = pScene->GetImageRef(pszImage, 0);
    const int nWidth = OrDefault(image.width, nDefaultWidth);
    const int nHeight = pScene->GetScreenHeight();
    SizeCanvas(pCanvas, nWidth, nHeight);
    pCanvas->DrawImage(&image, 0, 0, 0, 0, 0, 1.0);
    pCanvas->SetDepth(BORDER_DEPTH);
    ShowAt(pCanvas, bRight ? pScene->GetScreenWidth() - nWidth / 2 : nWidth / 2, nHeight / 2);
}

} // namespace

void CGameFrame::CreateFrame()
{
    const ImageRef top = GetImageRef("Frame_Top", 0);
    const ImageRef bottom = GetImageRef("Frame_Bottom", 0);
    const ImageRef left = GetImageRef("Frame_Left", 0);
    const ImageRef right = GetImageRef("Frame_Right", 0);
    const int nWidth = GetScreenWidth();
    const int nHeight = GetScreenHeight();
    const int nTitle = OrDefault(top.height, m_nDefTitleHeight);
    const int nBottom = OrDefault(bottom.height, m_nDefBottomHeight);
    if (!m_pFrameTop) {
        m_pFrameTop = CreateCanvas(nWidth, nTitle, KeyFor(top));
        if (m_pFrameTop)
            for (const auto& binding : kTitleBindings)
                m_pFrameTop->BindEvent(binding.dwInput, GetId(), binding.dwScene, 0, 0);
    }
    if (!m_pFrameLeft)
        m_pFrameLeft = CreateCanvas(OrDefault(left.width, m_nDefBorderWidth), nHeight, KeyFor(left));
    if (!m_pFrameRight)
        m_pFrameRight = CreateCanvas(OrDefault(right.width, m_nDefBorderWidth), nHeight, KeyFor(right));
    if (!m_pFrameBottom)
        m_pFrameBottom = CreateCanvas(nWidth, nBottom, KeyFor(bottom));

    const struct {
        Button*& pButton;
        const char* pszImage;
        DWORD dwEvent;
    } buttons[] = {
        {m_pBtnClose, "btnFrameClose", EVENT_CLOSE_BUTTON}, {m_pBtnMax, "btnFrameFit", EVENT_MAXIMIZE_BUTTON},
        {m_pBtnMin, "btnFrameMin", EVENT_MINIMIZE_BUTTON},  {m_pBtnSet, "btnSet2", EVENT_SETTINGS_BUTTON},
        {m_pBtnHelp, "btnHelp2", EVENT_HELP_BUTTON},        {m_pBtnShop, "btnShop2", EVENT_SHOP_BUTTON},
    };
    for (const auto& b : buttons) {
        if (b.pButton)
            continue;
        b.pButton = new Button;
        AddToScene(b.pButton);
        const ImageRef image = GetImageRef(b.pszImage, 0);
        const ObjectEvent click{GetId(), b.dwEvent, 0, 0};
        b.pButton->Create(&image, &click, 0, 0);
        b.pButton->SetSound(1, "SndTouchButton");
        b.pButton->SetSound(2, "SndHitButton");
    }

    if (!m_pSplitterBar) {
        m_pSplitterBar = new CSplitterBar;
        AddToScene(m_pSplitterBar);
    }
    RECT area{};
    if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0))
        FitSideBarToWindow(area.right - area.left <= SMALL_WORK_AREA);
}

void CGameFrame::CreateFrameTop()
{
    if (!m_pFrameTop)
        return;
    const ImageRef top = GetImageRef("Frame_Top", 0);
    const ImageRef patternLeft = GetImageRef("FramePatternLeft", 0);
    const ImageRef patternRight = GetImageRef("FramePatternRight", 0);
    const ImageRef patternMiddle = GetImageRef("FramePatternMiddle", 0);
    const int nWidth = GetScreenWidth();
    const int nTitle = OrDefault(top.height, m_nDefTitleHeight);
    const int nCentreY = (nTitle + 1) / 2;

    SizeCanvas(m_pFrameTop, nWidth, nTitle);
    if (top.width > 0)
        for (int x = 0; x < m_pFrameTop->GetCanvasWidth(); x += top.width)
            m_pFrameTop->DrawImage(&top, x, 0, top.width, top.height, 0, 1.0);
    m_pFrameTop->DrawImage(&patternLeft, 0, 0, -1, -1, 0, 1.0);
    m_pFrameTop->DrawImage(&patternRight, nWidth - patternRight.width, 0, -1, -1, 0, 1.0);
    m_pFrameTop->DrawImage(&patternMiddle, nWidth / 2 - patternMiddle.width / 2, 0, -1, -1, 0, 1.0);
    m_pFrameTop->SetDepth(TITLE_DEPTH);
    ShowAt(m_pFrameTop, nWidth / 2, nCentreY);

    // Close, maximise and minimise from the right edge, then help, settings and shop.
    const double dClose = Width(m_pBtnClose);
    const double dMax = Width(m_pBtnMax);
    const double dMin = Width(m_pBtnMin);
    if (m_pBtnClose)
        ShowAt(m_pBtnClose, nWidth - dClose / 2 - BUTTON_RIGHT_GAP, nCentreY);
    if (m_pBtnMax)
        ShowAt(m_pBtnMax, nWidth - dClose - dMax / 2 - BUTTON_RIGHT_GAP, nCentreY);
    if (m_pBtnMin)
        ShowAt(m_pBtnMin, nWidth - dClose - dMax - dMin / 2 - BUTTON_RIGHT_GAP, nCentreY);
    double c = nWidth - dClose - dMax - dMin - BUTTON_RIGHT_GAP;
    for (Button* pButton : {m_pBtnHelp, m_pBtnSet, m_pBtnShop}) {
        if (!pButton)
            continue;
        ShowAt(pButton, c - pButton->GetWidth() / 2, nCentreY);
        c -= pButton->GetWidth();
    }

    if (!m_pCaption) {
        m_pCaption = CreateCanvas(CAPTION_WIDTH, nTitle, KEY_COLOR_MAGENTA);
        if (!m_pCaption)
            return;
        CGameApp* pApp = CGameApp::Current();
        const ImageRef icon = GetImageRef("GameIcon", 0);
        m_pCaption->SetFont(12, 400, "宋体");
        m_pCaption->SetColor(pApp ? pApp->GetTitleTextColor() : 0, 1.0);
        m_pCaption->DrawImage(&icon, CAPTION_ICON_LEFT, nCentreY - icon.height / 2, -1, -1, 0, 1.0);
        m_pCaption->DrawText(icon.width + CAPTION_TEXT_GAP, nCentreY - CAPTION_TEXT_RAISE,
                             pApp ? pApp->GetTitle() : "");
        m_pCaption->MoveTo(m_pFrameTop->GetLeft() + m_pCaption->GetWidth() / 2, m_pFrameTop->GetY());
        m_pCaption->Show();
        m_pCaption->SetDepth(m_pFrameTop->GetDepth() + CAPTION_DEPTH);
        m_pFrameTop->AddChild(m_pCaption, CAPTION_LINKS);
        m_pCaption->Refresh();
        return;
    }
    m_pCaption->MoveTo(m_pFrameTop->GetLeft() + m_pCaption->GetWidth() / 2, m_pFrameTop->GetY());
    m_pCaption->Refresh();
}

void CGameFrame::CreateFrameLeft() { DrawSideBorder(this, m_pFrameLeft, "Frame_Left", m_nDefBorderWidth, false); }

void CGameFrame::CreateFrameRight() { DrawSideBorder(this, m_pFrameRight, "Frame_Right", m_nDefBorderWidth, true); }

void CGameFrame::CreateFrameBottom()
{
    if (!m_pFrameBottom)
        return;
    const ImageRef bottom = GetImageRef("Frame_Bottom", 0);
    const ImageRef left = GetImageRef("Frame_Left", 0);
    const ImageRef right = GetImageRef("Frame_Right", 0);
    const int nWidth = GetScreenWidth();
    const int nHeight = GetScreenHeight();
    const int nBottom = OrDefault(bottom.height, m_nDefBottomHeight);
    SizeCanvas(m_pFrameBottom, nWidth, nBottom);
    m_pFrameBottom->DrawImage(&bottom, 0, 0, 0, 0, 0, 1.0);
    // The borders' top rows close the bottom's ends.
    const int nRows = bottom.height - 1;
    for (auto [border, x] : {std::pair{left, 0}, std::pair{right, nWidth - right.width}}) {
        if (border.height <= 0 || nRows <= 0)
            continue;
        border.height = std::min(border.height, nRows);
        m_pFrameBottom->DrawImage(&border, x, 0, border.width, border.height, 0, 1.0);
    }
    m_pFrameBottom->SetDepth(BOTTOM_DEPTH);
    ShowAt(m_pFrameBottom, nWidth / 2, nHeight - nBottom / 2);
}

void CGameFrame::CreateTable()
{
    TileTable();
    if (m_pMainGame) {
        const RECT rect = TableRect();
        const int w = rect.right - rect.left;
        const int h = rect.bottom - rect.top;
        const int s = std::min(w, h);
        const ImageRef halo = GetImageRef("TableHalo", 0);
        if (halo.record && s > 0)
            DrawImageToBackground(halo, rect.left + w / 2 - s / 2, rect.top + h / 2 - s / 2, s, s, 0);
        DrawTableCorners(rect);
    }
    CreateFrameParts();
}

void CGameFrame::TileTable()
{
    if (m_bCreating)
        return;
    const int nWidth = GetScreenWidth();
    const int nHeight = GetScreenHeight();
    const ImageRef pattern = GetImageRef("TablePatten", 0);
    // The loops step by the image's size: without a whole image there is nothing to tile.
    if (nWidth > 0 && nHeight > 0 && pattern.width > 0 && pattern.height > 0)
        for (int x = 0; x < nWidth; x += pattern.width)
            for (int y = 0; y < nHeight; y += pattern.height)
                DrawImageToBackground(pattern, x, y, pattern.width, pattern.height, 0);
}

RECT CGameFrame::TableRect()
{
    RECT rect{};
    if (m_pMainGame)
        m_pMainGame->GetRect(&rect);
    return rect;
}

void CGameFrame::DrawTableCorners(const RECT& rect)
{
    const int l = rect.left;
    const int t = rect.top;
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    const ImageRef lt = GetImageRef("TableCornerLT", 0);
    const ImageRef rt = GetImageRef("TableCornerRT", 0);
    const ImageRef lb = GetImageRef("TableCornerLB", 0);
    const ImageRef rb = GetImageRef("TableCornerRB", 0);
    for (const auto& [image, x, y] :
         {std::tuple{&lt, l, t}, std::tuple{&rt, l + w - rt.width, t}, std::tuple{&lb, l, t + h - lb.height},
          std::tuple{&rb, l + w - rb.width, t + h - rb.height}})
        if (image->record)
            DrawImageToBackground(*image, x, y, image->width, image->height, 0);
}

void CGameFrame::CreateFrameParts()
{
    CreateFrameTop();
    CreateFrameLeft();
    CreateFrameRight();
    CreateFrameBottom();
    LayoutSplitter();
}

void CGameFrame::LayoutSplitter()
{
    if (!m_pSplitterBar)
        return;
    const ImageRef back = GetImageRef("左右分隔条_bg", 0);
    const int w = back.width;
    const RECT rect = ChildRect(this, m_pMainGame);
    const int h = rect.bottom - rect.top;
    m_pSplitterBar->Resize(w, h);
    m_pSplitterBar->MoveTo(rect.right + w / 2, rect.top + (h + 1) / 2);
    m_pSplitterBar->Show();
    m_pSplitterBar->Refresh();
    m_pSplitterBar->Layout();
}

void CGameFrame::Layout()
{
    const int nWidth = GetScreenWidth();
    const int nHeight = GetScreenHeight();
    if (nWidth <= 0 || nHeight <= 0)
        return;
    // The page stays off screen while the column moves under it.
    auto* pAdvert = dynamic_cast<CAdvertBar*>(FindObjectByName(ADVERT_BAR_NAME));
    if (pAdvert && pAdvert->IsAdvertPageVisible())
        pAdvert->HideAdvertPage();
    const bool bExpanded = m_pSplitterBar && m_pSplitterBar->IsExpanded();
    const int nSideLeft = bExpanded ? nWidth - m_nSideBarWidth - CHILD_EDGE : nWidth;
    const int nSplitter = static_cast<int>(Width(m_pSplitterBar));
    const int nGameRight = bExpanded ? nSideLeft - nSplitter : nWidth - CHILD_EDGE - nSplitter;
    if (m_pSubSystem)
        m_pSubSystem->SetRect(RECT{nSideLeft, CHILD_TOP, nSideLeft + m_nSideBarNormalWidth, nHeight - CHILD_EDGE});
    if (m_pMainGame)
        m_pMainGame->SetRect(RECT{CHILD_EDGE, CHILD_TOP, nGameRight, nHeight - CHILD_EDGE});
    CreateTable();

    const RECT rect = ChildRect(this, m_pMainGame);
    const double l = rect.left;
    const double t = rect.top;
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    const double cx = l + w / 2;
    auto centre = [](GameObject* pObject, double x, double y) {
        if (!pObject)
            return;
        pObject->MoveTo(x, y);
        pObject->Refresh();
    };
    centre(m_pMatchAnimation, cx, t + h / 3);
    if (m_pMatchStatus) {
        centre(m_pMatchStatus, cx, t + h / 2);
        if (m_pTablesLeftText)
            centre(m_pTablesLeftText, m_pTablesLeftText->GetX(),
                   m_pMatchStatus->GetTop() - m_pTablesLeftText->GetHeight() * 0.5 - 5);
    }
    centre(m_pMatchResultBoard, cx, t + 3 * h / 5);
    centre(m_pCountdownText, cx, t + h / 2);
    centre(m_pRoundText, cx, t + h / 2);
    if (m_pBtnGiveUp)
        centre(m_pBtnGiveUp, l + m_pBtnGiveUp->GetWidth() / 2, t + h - m_pBtnGiveUp->GetHeight() / 2);
    centre(m_pBtnSignUp, cx, t + 2 * h / 3);
    centre(m_pAutoPlayAnimation, cx, t + h / 2);
    if (pAdvert && pAdvert->IsAdvertPageVisible())
        pAdvert->ShowAdvertPage();
}
