#include "framework/panels/SkinScrollBar.h"

#include "engine/modules/input/InputState.h"
#include "engine/objects/Button.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/PictureObject.h"
#include "engine/objects/ScrollBar.h"
#include "engine/objects/ScrollGeometry.h"
#include "engine/objects/WidgetMath.h"
#include "engine/objects/WidgetSupport.h"

namespace {

// The bar's own messages for the input on its canvases.
constexpr DWORD MSG_THUMB_ENTER = 80000002;
constexpr DWORD MSG_THUMB_LEAVE = 80000003;
constexpr DWORD MSG_THUMB_DOWN = 80000004;
constexpr DWORD MSG_THUMB_CLICK = 80000005;
constexpr DWORD MSG_THUMB_DRAG = 80000006;
constexpr DWORD MSG_TRACK_DOWN = 80000007;

constexpr DWORD LINK_TRACK_PART = 0x1BC0AB;
constexpr DWORD LINK_PATTERN = 0x1980A2;
constexpr COLORREF THUMB_FILL = 0x808080;
constexpr COLORREF TRACK_FILL = 0x808040;
constexpr COLORREF KEY_COLOR = 0xFF00FF;
constexpr DWORD ARROW_PICTURE_FLAGS = 4;

void ResizeCanvas(CanvasObject* pCanvas, double dWidth, double dHeight)
{
    pCanvas->ResizeBuffer(WholePart(dWidth), WholePart(dHeight));
    pCanvas->Resize(WholePart(dWidth), WholePart(dHeight));
}

} // namespace

void CSkinScrollBar::Create(DWORD dwNotifyId, int nWidth, int nHeight, BOOL bVertical, DWORD)
{
    m_dwNotifyId = dwNotifyId;
    m_bVertical = bVertical ? TRUE : FALSE;
    m_pThumb = CreateCanvas(nWidth, nHeight, KEY_COLOR);
    m_pTrack = CreateCanvas(nWidth, nHeight, KEY_COLOR);
    if (!m_pThumb || !m_pTrack)
        return;
    m_pThumb->SetKeyColor(THUMB_FILL);
    DWORD dwMessage = MSG_THUMB_ENTER;
    for (DWORD id : {EVENT_MOUSE_ENTER, EVENT_MOUSE_LEAVE, EVENT_LBUTTON_DOWN, EVENT_LCLICK, EVENT_LDRAG})
        m_pThumb->BindEvent(id, GetId(), dwMessage++, 0, 0);
    m_pTrack->SetKeyColor(TRACK_FILL);
    m_pTrack->BindEvent(EVENT_LBUTTON_DOWN, GetId(), MSG_TRACK_DOWN, 0, 0);
    SetTarget(m_pTrack, LINK_PART);
    m_pThumb->SetDepth(m_pTrack->GetDepth() + 0.1);
    m_pTrack->AddChild(m_pThumb, LINK_TRACK_PART);
    Redraw();
}

void CSkinScrollBar::SetThumbPattern(ImageRef frame)
{
    if (!m_pThumb)
        return;
    if (m_pPattern) {
        m_pPattern->SetImage(&frame, TRUE);
        return;
    }
    m_pPattern = CreatePicture(frame);
    if (!m_pPattern)
        return;
    m_pPattern->MoveTo(m_pThumb->GetX(), m_pThumb->GetY());
    m_pPattern->SetDepth(m_pThumb->GetDepth() + 0.5);
    if (m_pThumb->IsShown())
        m_pPattern->Show();
    m_pPattern->Refresh();
    m_pThumb->AddChild(m_pPattern, LINK_PATTERN);
}

void CSkinScrollBar::SetUpButton(ImageRef frame)
{
    if (m_bVertical)
        MakeArrow(frame, EVENT_SCROLL_UP, &m_pFirstArrow);
}

void CSkinScrollBar::SetDownButton(ImageRef frame)
{
    if (m_bVertical)
        MakeArrow(frame, EVENT_SCROLL_DOWN, &m_pSecondArrow);
}

void CSkinScrollBar::SetLeftButton(ImageRef frame)
{
    if (!m_bVertical)
        MakeArrow(frame, EVENT_SCROLL_LEFT, &m_pFirstArrow);
}

void CSkinScrollBar::SetRightButton(ImageRef frame)
{
    if (!m_bVertical)
        MakeArrow(frame, EVENT_SCROLL_RIGHT, &m_pSecondArrow);
}

void CSkinScrollBar::MakeArrow(const ImageRef& frame, DWORD dwEventId, Button** ppArrow)
{
    if (!m_pTrack)
        return;
    auto* pArrow = new Button;
    AddToScene(pArrow);
    if (!pArrow->IsRegistered()) {
        delete pArrow;
        return;
    }
    const ObjectEvent click{m_dwNotifyId, dwEventId, 0, 0};
    pArrow->Create(&frame, &click, 0, ARROW_PICTURE_FLAGS);
    pArrow->SetDepth(m_pTrack->GetDepth() + 0.1);
    m_pTrack->AddChild(pArrow, LINK_TRACK_PART);
    *ppArrow = pArrow;
    SetScrollInfo(m_Scroll.position, m_Scroll.page, m_Scroll.range, -1.0);
}

void CSkinScrollBar::SetBackImage(ImageRef frame)
{
    if (!m_pTrack)
        return;
    m_pTrack->SetKeyColor(KEY_COLOR);
    m_TrackImage = frame;
    Redraw();
}

void CSkinScrollBar::SetThumbImage(ImageRef frame)
{
    if (!m_pThumb)
        return;
    ResizeCanvas(m_pThumb, frame.width, m_pThumb->GetHeight());
    m_pThumb->SetKeyColor(KEY_COLOR);
    m_ThumbImage = frame;
    Redraw();
}

int CSkinScrollBar::GetLength()
{
    int nLength = m_pTrack ? WholePart(LengthOf(m_pTrack)) : 0;
    for (Button* pArrow : {m_pFirstArrow, m_pSecondArrow})
        if (pArrow)
            nLength += WholePart(LengthOf(pArrow));
    return nLength;
}

int CSkinScrollBar::GetThumbLength() { return m_pThumb ? WholePart(LengthOf(m_pThumb)) : 0; }

void CSkinScrollBar::SetScrollStep(double dStep)
{
    if (dStep >= 0.0)
        m_dStep = dStep;
}

void CSkinScrollBar::SetScrollInfo(double dPosition, double dPage, double dRange, double dStep)
{
    m_Scroll = ScrollPosition{dPosition, dPage, dRange};
    if (dRange == 0.0 || !m_pTrack || !m_pThumb)
        return;
    SetScrollStep(dStep);
    const double dTrack = LengthOf(m_pTrack);
    const double dStart = StartOf(m_pTrack);
    const double dLength = WholePart(ScrollThumbLength(dTrack, dPage, dRange, m_dMinThumb));
    if (m_bVertical)
        ResizeCanvas(m_pThumb, m_pThumb->GetWidth(), dLength);
    else
        ResizeCanvas(m_pThumb, dLength, m_pThumb->GetHeight());
    Redraw();
    // Nowhere to move (a page as large as the range, a track no longer than the thumb): the
    // thumb stays at the track's start.
    const double dCentre = dRange - dPage <= 0.0 || dTrack <= dLength
                               ? dStart + dLength / 2
                               : ScrollThumbCentre(dTrack, dStart, EndOf(m_pTrack), dLength, dPosition, dPage, dRange);
    if (m_bVertical)
        m_pThumb->MoveTo(m_pTrack->GetX(), dCentre);
    else
        m_pThumb->MoveTo(dCentre, m_pTrack->GetY());
    m_pThumb->Refresh();
    const struct {
        Button* pArrow;
        double dAt;
    } arrows[] = {{m_pFirstArrow, dStart - (m_pFirstArrow ? LengthOf(m_pFirstArrow) : 0) / 2},
                  {m_pSecondArrow, EndOf(m_pTrack) + (m_pSecondArrow ? LengthOf(m_pSecondArrow) : 0) / 2}};
    for (const auto& arrow : arrows) {
        if (!arrow.pArrow)
            continue;
        if (m_bVertical)
            arrow.pArrow->MoveTo(m_pTrack->GetX(), arrow.dAt);
        else
            arrow.pArrow->MoveTo(arrow.dAt, m_pTrack->GetY());
        arrow.pArrow->Refresh();
    }
}

void CSkinScrollBar::NotifyOwner()
{
    ScrollPosition copy = m_Scroll;
    SendEvent(ObjectEvent{m_dwNotifyId, EVENT_SCROLL_CHANGED, ParamOf(&copy), static_cast<EngineParam>(m_bVertical)});
}

void CSkinScrollBar::Redraw()
{
    if (!m_pTrack || !m_pThumb)
        return;
    const struct {
        CanvasObject* pCanvas;
        const ImageRef& image;
    } parts[] = {{m_pTrack, m_TrackImage}, {m_pThumb, m_ThumbImage}};
    for (const auto& part : parts) {
        part.pCanvas->Clear();
        if (!part.image.record)
            part.pCanvas->DrawBorder(0, 1);
        else if (m_bVertical)
            part.pCanvas->StretchVertical(part.image);
        else
            part.pCanvas->StretchHorizontal(part.image);
        part.pCanvas->Refresh();
    }
}

void CSkinScrollBar::SetMinThumbLength(double dLength) { m_dMinThumb = dLength; }

int CSkinScrollBar::GetMaxPosition()
{
    const int nMax = WholePart(m_Scroll.range - m_Scroll.page);
    return nMax > 0 ? nMax : 0;
}

int CSkinScrollBar::GetPosition() { return WholePart(m_Scroll.position); }

void CSkinScrollBar::Resize(double dWidth, double dHeight)
{
    if (!m_pTrack)
        return;
    int nTrack = WholePart(m_bVertical ? dHeight : dWidth);
    for (Button* pArrow : {m_pFirstArrow, m_pSecondArrow})
        if (pArrow)
            nTrack -= WholePart(LengthOf(pArrow));
    if (nTrack <= 0)
        return;
    if (m_bVertical)
        ResizeCanvas(m_pTrack, dWidth, nTrack);
    else
        ResizeCanvas(m_pTrack, nTrack, dHeight);
    m_pTrack->Refresh();
    SetScrollInfo(m_Scroll.position, m_Scroll.page, m_Scroll.range, -1.0);
}

DWORD CSkinScrollBar::OnEvent(const ObjectEvent& event)
{
    switch (event.dwEventId) {
    case MSG_THUMB_ENTER:
    case MSG_THUMB_CLICK:
        SetThumbState(1);
        return 1;
    case MSG_THUMB_LEAVE:
        SetThumbState(0);
        return 1;
    case MSG_THUMB_DOWN:
        SetThumbState(2);
        return 1;
    case MSG_THUMB_DRAG:
        DragThumb(event);
        return 1;
    case MSG_TRACK_DOWN:
        PressTrack(event);
        return 1;
    default:
        return Control::OnEvent(event);
    }
}

void CSkinScrollBar::SetThumbState(int nState)
{
    m_ThumbImage.frame = nState;
    Redraw();
}

void CSkinScrollBar::DragThumb(const ObjectEvent& event)
{
    const InputState* pState = EventInputState(*this, event);
    if (!pState || !m_pTrack || !m_pThumb)
        return;
    const double dAt = m_bVertical ? pState->y : pState->x;
    if (dAt < StartOf(m_pTrack) || dAt > EndOf(m_pTrack))
        return;
    const double dTrack = LengthOf(m_pTrack);
    const double dThumb = LengthOf(m_pThumb);
    double dPosition = 0.0;
    if (dTrack > dThumb && m_Scroll.range - m_Scroll.page > 0.0)
        dPosition = ScrollDragPosition(StartOf(m_pThumb), m_bVertical ? pState->dy : pState->dx, StartOf(m_pTrack),
                                       dTrack, dThumb, m_Scroll.page, m_Scroll.range);
    SetScrollInfo(dPosition, m_Scroll.page, m_Scroll.range, -1.0);
    NotifyOwner();
}

void CSkinScrollBar::PressTrack(const ObjectEvent& event)
{
    const InputState* pState = EventInputState(*this, event);
    if (!pState || !m_pTrack)
        return;
    double dPosition = 0.0;
    if (m_Scroll.range - m_Scroll.page > 0.0)
        dPosition = ScrollPressPosition(m_bVertical ? pState->y : pState->x, StartOf(m_pTrack), LengthOf(m_pTrack),
                                        m_Scroll.page, m_Scroll.range);
    SetScrollInfo(dPosition, m_Scroll.page, m_Scroll.range, -1.0);
    NotifyOwner();
}

double CSkinScrollBar::LengthOf(GameObject* pObject)
{
    return m_bVertical ? pObject->GetHeight() : pObject->GetWidth();
}

double CSkinScrollBar::StartOf(GameObject* pObject) { return m_bVertical ? pObject->GetTop() : pObject->GetLeft(); }

double CSkinScrollBar::EndOf(GameObject* pObject) { return m_bVertical ? pObject->GetBottom() : pObject->GetRight(); }
