// The window commands of the game frame scene: the frame is borderless, so maximise to the
// work area, restore to a fixed size, minimise and the title-bar drag act on the main window
// from here; the frame window's notice download and handle for the side column.

#include "engine/objects/Button.h"
#include "framework/app/GameApp.h"
#include "framework/panels/SplitterBar.h"
#include "framework/scene/GameFrame.h"
#include "framework/scene/GameFrameWnd.h"
#include "platform/display/DisplayWindows.h"
#include "platform/display/Input.h"

namespace {

constexpr int FIT_WIDTH_SMALL = 800;
constexpr int FIT_WIDTH_WIDE = 1050;
constexpr int FIT_WIDE_AREA = 1280;
constexpr int FIT_HEIGHT = 600;
constexpr int RESTORED_SIDE_BAR_WIDTH = 250;

HWND MainWindow()
{
    auto* pApp = CGameApp::Current();
    CGameFrameWnd* pFrame = pApp ? pApp->GetMainFrame() : nullptr;
    return pFrame ? pFrame->GetSafeHwnd() : nullptr;
}

RECT WorkArea()
{
    RECT area{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

} // namespace

BOOL CGameFrame::IsFillingWorkArea()
{
    RECT window{};
    const RECT area = WorkArea();
    GetWindowRect(MainWindow(), &window);
    m_bWorkAreaSize =
        window.right - window.left == area.right - area.left && window.bottom - window.top == area.bottom - area.top;
    return m_bWorkAreaSize;
}

void CGameFrame::MaximizeWindow()
{
    const HWND hWnd = MainWindow();
    const bool bRestore = IsFillingWorkArea();
    if (bRestore) {
        m_bWorkAreaSize = 0;
        m_nSideBarNormalWidth = RESTORED_SIDE_BAR_WIDTH;
        SetSideBarWidth(RESTORED_SIDE_BAR_WIDTH);
    } else {
        m_bWorkAreaSize = 1;
        m_nSideBarNormalWidth = GetSideBarWidth();
        SetSideBarWidth(GetSideBarWidth());
    }
    const RECT area = WorkArea();
    const int nFitWidth = GetFitWidth();
    FitSideBarToWindow(bRestore ? nFitWidth <= SMALL_WORK_AREA : area.right - area.left <= SMALL_WORK_AREA);
    if (bRestore)
        SetWindowPos(hWnd, HWND_NOTOPMOST, m_nFitLeft, m_nFitTop, nFitWidth, GetFitHeight(), 0);
    else
        SetWindowPos(hWnd, HWND_NOTOPMOST, 0, 0, area.right - area.left, area.bottom - area.top, 0);
    m_bMaximized = bRestore ? 0 : 1;
    if (m_pBtnMax) {
        const ImageRef image = GetImageRef(bRestore ? "btnFrameMax" : "btnFrameFit", 0);
        m_pBtnMax->SetImage(&image, FALSE);
    }
}

void CGameFrame::FitSideBarToWindow(bool bSmall)
{
    if (!m_pSplitterBar)
        return;
    if (bSmall && m_pSplitterBar->IsExpanded()) {
        m_pSplitterBar->FoldForSize();
    } else if (!bSmall && m_pSplitterBar->IsFoldedForSize()) {
        m_pSplitterBar->SetCollapsed(FALSE);
        SetSideBarWidth(GetSideBarWidth());
    }
    if (m_pSplitterBar->IsCollapsed())
        SetSideBarWidth(0);
}

void CGameFrame::MinimizeWindow()
{
    const HWND hWnd = MainWindow();
    ShowWindow(hWnd, SW_SHOWMINIMIZED);
    UpdateWindow(hWnd);
}

void CGameFrame::BeginDrag(int x, int y)
{
    RECT window{};
    GetWindowRect(MainWindow(), &window);
    m_nDragX = x + window.left;
    m_nDragY = y + window.top;
}

void CGameFrame::DragWindow()
{
    if (m_nDragX == -1 || m_nDragY == -1)
        return;
    const HWND hWnd = MainWindow();
    POINT cursor{};
    RECT window{};
    GetCursorPos(&cursor);
    GetWindowRect(hWnd, &window);
    const int w = window.right - window.left;
    const int h = window.bottom - window.top;
    if (IsFillingWorkArea()) {
        // The restored window keeps the cursor at the same relative place; the drag goes on.
        if (w > 0 && h > 0) {
            m_nFitLeft = (w - GetFitWidth()) * cursor.x / w;
            m_nFitTop = (h - GetFitHeight()) * cursor.y / h;
        }
        MaximizeWindow();
        return;
    }
    m_nFitLeft += cursor.x - m_nDragX;
    m_nFitTop += cursor.y - m_nDragY;
    MoveWindow(hWnd, m_nFitLeft, m_nFitTop, w, h, TRUE);
    UpdateWindow(hWnd);
    m_nDragX = cursor.x;
    m_nDragY = cursor.y;
}

void CGameFrame::EndDrag()
{
    m_nDragX = -1;
    m_nDragY = -1;
}

int CGameFrame::GetFitWidth()
{
    const RECT area = WorkArea();
    return area.right - area.left < FIT_WIDE_AREA ? FIT_WIDTH_SMALL : FIT_WIDTH_WIDE;
}

int CGameFrame::GetFitHeight() { return FIT_HEIGHT; }

void CGameFrame::DownloadNotice()
{
    CGameApp* pApp = CGameApp::Current();
    if (CGameFrameWnd* pFrame = pApp ? pApp->GetMainFrame() : nullptr)
        pFrame->DownloadNotice();
}

HWND CGameFrame::GetFrameWindow()
{
    CGameApp* pApp = CGameApp::Current();
    CGameFrameWnd* pFrame = pApp ? pApp->GetMainFrame() : nullptr;
    return pFrame ? pFrame->GetSafeHwnd() : nullptr;
}
