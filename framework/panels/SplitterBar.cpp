#include "framework/panels/SplitterBar.h"

#include "engine/objects/CanvasObject.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/KeyColor.h"
#include "framework/panels/SceneHost.h"

namespace {

constexpr int32_t DEFAULT_ARROW_WIDTH = 6;
constexpr int32_t DEFAULT_ARROW_HEIGHT = 85;
constexpr int32_t START_HEIGHT = 10;
constexpr double ARROW_DEPTH = 0.001;
constexpr const char* BACK_IMAGE = "左右分隔条_bg";
constexpr const char* ARROW_OPEN = "箭头右";
constexpr const char* ARROW_COLLAPSED = "箭头左";

} // namespace

void CSplitterBar::Create()
{
    SetName("SplitterBar");
    const ImageRef arrow = GetImageRef(ARROW_OPEN, 0);
    const int32_t nWidth = arrow.width > 0 ? arrow.width : DEFAULT_ARROW_WIDTH;
    const int32_t nHeight = arrow.height > 0 ? arrow.height : DEFAULT_ARROW_HEIGHT;
    m_pBackground = CreateCanvas(nWidth, START_HEIGHT, KEY_COLOR_MAGENTA);
    if (m_pBackground) {
        SetTarget(m_pBackground, LINK_PART);
        m_pBackground->Show();
        m_pBackground->Refresh();
    }
    m_pArrow = CreateCanvas(nWidth, nHeight, KEY_COLOR_MAGENTA);
    if (m_pArrow) {
        m_pArrow->BindEvent(EVENT_LBUTTON_DOWN, GetId(), EVENT_SPLITTER_PRESS, 0, 0);
        m_pArrow->BindEvent(EVENT_MOUSE_ENTER, GetId(), EVENT_SPLITTER_ENTER, 0, 0);
        m_pArrow->BindEvent(EVENT_MOUSE_LEAVE, GetId(), EVENT_SPLITTER_LEAVE, 0, 0);
        m_pArrow->Show();
        m_pArrow->Refresh();
    }
}

DWORD CSplitterBar::OnEvent(const ObjectEvent& event)
{
    switch (event.dwEventId) {
    case EVENT_SPLITTER_ENTER:
        if (m_pArrow) {
            DrawArrow(1);
            PlaySound("SndTouchButton", 1, nullptr);
        }
        return 1;
    case EVENT_SPLITTER_LEAVE:
        if (m_pArrow)
            DrawArrow(0);
        return 1;
    case EVENT_SPLITTER_PRESS:
        if (m_pArrow)
            OnArrowPressed();
        return 1;
    default:
        return Control::OnEvent(event);
    }
}

void CSplitterBar::Layout()
{
    const auto nWidth = static_cast<int32_t>(GetWidth());
    const auto nHeight = static_cast<int32_t>(GetHeight());
    if (m_pBackground) {
        m_pBackground->ResizeBuffer(nWidth, nHeight);
        m_pBackground->Resize(nWidth, nHeight);
        m_pBackground->MoveTo(GetX(), GetY());
        m_pBackground->Refresh();
    }
    if (m_pArrow) {
        m_pArrow->SetDepth(GetDepth() + ARROW_DEPTH);
        m_pArrow->MoveTo(GetX(), GetY());
        m_pArrow->Refresh();
    }
    Redraw();
}

void CSplitterBar::Redraw()
{
    if (m_pBackground) {
        const ImageRef back = GetImageRef(BACK_IMAGE, 0);
        m_pBackground->Clear();
        m_pBackground->DrawImage(&back, 0, 0, 0, 0, 0, 1.0);
        m_pBackground->Refresh();
    }
    if (m_pArrow)
        DrawArrow(0);
}

void CSplitterBar::SetCollapsed(BOOL bCollapsed)
{
    m_bCollapsed = bCollapsed ? 1 : 0;
    m_bFoldedForSize = 0;
}

void CSplitterBar::FoldForSize()
{
    m_bCollapsed = 1;
    m_bFoldedForSize = 1;
}

BOOL CSplitterBar::IsCollapsed() { return m_bCollapsed; }

BOOL CSplitterBar::IsExpanded() { return m_bCollapsed == 0; }

void CSplitterBar::DrawArrow(int32_t nFrame)
{
    const ImageRef arrow = GetImageRef(m_bCollapsed ? ARROW_COLLAPSED : ARROW_OPEN, nFrame);
    m_pArrow->Clear();
    m_pArrow->DrawImage(&arrow, 0, 0, 0, 0, 0, 1.0);
    m_pArrow->Refresh();
}

void CSplitterBar::OnArrowPressed()
{
    PlaySound("SndHitButton", 1, nullptr);
    m_bCollapsed = m_bCollapsed ? 0 : 1;
    m_bFoldedForSize = 0;
    if (auto* pScene = dynamic_cast<CSceneHost*>(FindObjectByName("GameFrame"))) {
        pScene->SetSideBarWidth(m_bCollapsed ? 0 : pScene->GetSideBarWidth());
        pScene->Layout();
    }
    DrawArrow(0);
}
