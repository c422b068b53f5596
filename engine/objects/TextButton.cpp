/*
 * Runs a button that paints itself: pointer and enable events choose one of four looks, and Draw
 * clears the canvas and paints caption and frame again for that look. Create must come first,
 * because it makes the canvas, ties its events to the button and stores what later repaints and
 * clicks read. The current look is not stored, so callers of Draw pick it from the event at hand.
 */
#include "engine/objects/TextButton.h"

#include "engine/objects/CanvasObject.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/WidgetSupport.h"

namespace {

// Flips the three colour bytes and keeps the top byte zero: 0xE7BFC8 gives 0x184037.
COLORREF InverseColor(COLORREF color) { return ~color & 0xFFFFFF; }

} // namespace

CanvasObject* TextButton::Create(const char* text, int32_t width, int32_t height, int32_t fontSize, COLORREF key,
                                 COLORREF border, const ObjectEvent* event)
{
    m_caption = text ? text : "";
    m_crKey = key;
    m_crBorder = border;
    m_nFontSize = fontSize;
    m_pCanvas = CreateCanvas(width, height, key);
    if (!m_pCanvas)
        return nullptr;
    m_pCanvas->DrawBorder(border, 1);
    m_pCanvas->BringToTop();
    m_pCanvas->EnableInput(TRUE);
    m_pCanvas->Refresh();
    SetTarget(m_pCanvas, LINK_PART);
    BindButtonEvents(*m_pCanvas, GetId());
    // A null event leaves the stored one as it is; while its id is 0, OnClick sends nothing.
    if (event)
        m_clickEvent = *event;
    Draw(TEXT_BUTTON_NORMAL);
    return m_pCanvas;
}

DWORD TextButton::OnEvent(const ObjectEvent& event)
{
    if (RouteButtonPointer(*this, event))
        return 0;
    switch (event.dwEventId) {
    case EVENT_CONTROL_ENABLED:
        if (m_pCanvas) {
            // The pointer may already rest on the button when it is enabled, with no enter event
            // to follow, so hover is tested here.
            Draw(IsHoverTarget(*this, *m_pCanvas) ? TEXT_BUTTON_HOVER : TEXT_BUTTON_NORMAL);
            m_pCanvas->EnableInput(TRUE);
            m_pCanvas->Refresh();
        }
        return 0;
    case EVENT_CONTROL_DISABLED:
        if (m_pCanvas) {
            m_pCanvas->EnableInput(FALSE);
            Draw(TEXT_BUTTON_DISABLED);
            m_pCanvas->Refresh();
        }
        return 0;
    default:
        return Control::OnEvent(event);
    }
}

BOOL TextButton::HitTest(LONG x, LONG y) { return m_pCanvas ? m_pCanvas->HitTest(x, y) : FALSE; }

CanvasObject* TextButton::GetCanvas() { return m_pCanvas; }

void TextButton::OnMouseEnter()
{
    if (!IsInputEnabled())
        return;
    Draw(TEXT_BUTTON_HOVER);
    if (m_dwHandCursor)
        ShowHandCursor();
}

void TextButton::OnMouseLeave()
{
    if (!IsInputEnabled())
        return;
    Draw(TEXT_BUTTON_NORMAL);
    if (m_dwHandCursor)
        RestoreCursor();
}

void TextButton::OnMouseDown()
{
    if (IsInputEnabled())
        Draw(TEXT_BUTTON_PRESSED);
}

void TextButton::OnClick()
{
    // The pointer is still over the button after a click, so the look goes back to hover, not to
    // normal.
    Draw(TEXT_BUTTON_HOVER);
    if (m_clickEvent.dwEventId != 0)
        SendEvent(m_clickEvent);
}

void TextButton::Draw(DWORD state)
{
    if (!m_pCanvas)
        return;
    const char* caption = m_caption.c_str();
    if (state <= TEXT_BUTTON_DISABLED)
        m_pCanvas->Clear();
    switch (state) {
    case TEXT_BUTTON_NORMAL:
        m_pCanvas->DrawBorder(m_crBorder, 1);
        m_pCanvas->DrawFittedText(caption, m_nFontSize, 0, 0);
        break;
    case TEXT_BUTTON_HOVER:
        m_pCanvas->DrawBorder(InverseColor(m_crBorder), 1);
        m_pCanvas->DrawFittedText(caption, m_nFontSize, 0, 0);
        break;
    case TEXT_BUTTON_PRESSED:
        m_pCanvas->DrawFittedText(caption, m_nFontSize, 0, 0);
        // The frame is drawn after the tint here and keeps its full colour; the disabled look
        // tints caption and frame together.
        m_pCanvas->Tint(0, 0.5);
        m_pCanvas->DrawBorder(InverseColor(m_crBorder), 1);
        break;
    case TEXT_BUTTON_DISABLED:
        m_pCanvas->DrawFittedText(caption, m_nFontSize, 0, 0);
        m_pCanvas->DrawBorder(m_crBorder, 1);
        m_pCanvas->Tint(0, 0.2);
        break;
    default:
        break;
    }
    m_pCanvas->Refresh();
}

void TextButton::SetClickEvent(const ObjectEvent* event)
{
    // Null keeps the earlier event; to silence the button, pass an event with id 0.
    if (event)
        m_clickEvent = *event;
}

void TextButton::SetTextColor(COLORREF color)
{
    if (m_pCanvas)
        m_pCanvas->SetColor(color, 1.0);
    Draw(TEXT_BUTTON_NORMAL);
}

std::string TextButton::GetText() { return m_caption; }

void TextButton::SetText(const char* text)
{
    m_caption = text ? text : "";
    Draw(TEXT_BUTTON_NORMAL);
}

DWORD TextButton::HasHandCursor() { return m_dwHandCursor; }

// Read at the next enter or leave; the cursor itself does not change here.
void TextButton::SetHandCursor(DWORD flag) { m_dwHandCursor = flag; }

void TextButton::ShowHandCursor() { ShowWidgetHandCursor(*this, true); }

void TextButton::RestoreCursor() { ShowWidgetHandCursor(*this, false); }
