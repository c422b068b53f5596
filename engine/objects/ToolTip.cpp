/*
 * Shows a small text box near the object under the mouse. AttachTo draws the text and installs
 * bindings on the target that send the tip its own show and hide events; a show places the tip and
 * starts a fade, a hide stops the fade and takes the tip away at once. Create must run before a
 * text is set, since the text goes on the canvas it makes. There is one canvas, so the latest text
 * is what every attached target gets.
 */
#include "engine/objects/ToolTip.h"

#include "engine/objects/CanvasObject.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/WidgetMath.h"
#include "engine/objects/WidgetSupport.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t TIP_MARGIN = 3;
constexpr COLORREF TIP_FRAME = 0xE7BFC8;
constexpr COLORREF TIP_KEY = 0xFFFFFF;
constexpr int32_t TIP_FONT_SIZE = 12;
// Opacity added per step: from 0 the tip is opaque after five steps.
constexpr double TIP_HOVER_STEP = 0.2;

} // namespace

void ToolTip::Create()
{
    // A placeholder size; FitToText sets the real one.
    m_pCanvas = CreateCanvas(10, 10, TIP_KEY);
    if (!m_pCanvas)
        return;
    m_pCanvas->BringToTop();
    m_pCanvas->SetFont(TIP_FONT_SIZE, 400, WIDGET_FONT_FACE);
    m_pCanvas->SetColor(0, 1.0);
    m_pCanvas->Refresh();
    SetTarget(m_pCanvas, LINK_PART);
}

DWORD ToolTip::OnEvent(const ObjectEvent& event)
{
    switch (event.dwEventId) {
    case EVENT_SHOW:
        if (GameObject* target = AttachedTarget(event.param1))
            PlaceNear(target);
        FadeIn(TIP_HOVER_STEP, FALSE);
        return 1;
    case EVENT_HIDE:
        HideTip();
        return 1;
    default:
        return Control::OnEvent(event);
    }
}

void ToolTip::SetText(const char* text, int32_t maxWidth)
{
    if (!m_pCanvas)
        return;
    // Sized first, then cleared and framed, then written: the frame must follow the new size, and
    // the clear would wipe earlier text.
    const int32_t margin = FitToText(text, maxWidth);
    DrawBackground();
    m_pCanvas->DrawText(margin, margin, text);
}

void ToolTip::AttachTo(GameObject* target, const char* text, int32_t maxWidth)
{
    if (!target)
        return;
    SetText(text, maxWidth);
    target->AddEventBinding(EVENT_MOUSE_ENTER, ObjectEvent{GetId(), EVENT_SHOW, ParamOf(target), 0});
    target->AddEventBinding(EVENT_MOUSE_LEAVE, ObjectEvent{GetId(), EVENT_HIDE, 0, 0});
    // A press hides it too: what the press opens (a menu, a picker) comes up where the tip is.
    target->AddEventBinding(EVENT_LBUTTON_DOWN, ObjectEvent{GetId(), EVENT_HIDE, 0, 0});
    if (std::find(m_targets.begin(), m_targets.end(), target->GetId()) == m_targets.end())
        m_targets.push_back(target->GetId());
}

GameObject* ToolTip::AttachedTarget(EngineParam word)
{
    for (DWORD id : m_targets) {
        GameObject* target = FindObject(id);
        // The event's word is only compared, not followed as a pointer; the object comes from the
        // id lookup, so a deleted target is not touched.
        if (target && ParamOf(target) == word)
            return target;
    }
    return nullptr;
}

void ToolTip::FadeIn(double step, BOOL hideAfter)
{
    // Ends an earlier fade or a waiting hide, which could otherwise hide the tip during the new
    // fade.
    StopObjectActions(GetId());
    if (!IsShown()) {
        SetAlpha(0.0);
        Show();
    }
    BeginGroup();
    FadeTo(this, step, 1.0, 0, nullptr);
    if (hideAfter) {
        // A new group step makes the hide wait for the fade; in the same step both would run
        // together.
        NextGroup();
        ShowOrHide(this, FALSE, nullptr);
    }
    EndGroup();
}

void ToolTip::HideTip()
{
    StopObjectActions(GetId());
    Hide();
    Refresh();
}

void ToolTip::DrawBackground()
{
    if (!m_pCanvas)
        return;
    m_pCanvas->Clear();
    m_pCanvas->DrawBorder(TIP_FRAME, 1);
}

void ToolTip::PlaceNear(GameObject* target)
{
    if (!target)
        return;
    const double hw = GetWidth() / 2;
    const double hh = GetHeight() / 2;
    const double screenWidth = GetScreenWidth();
    // x and y are the tip's centre. A 60 x 20 tip for a target with x 10 and top 15 gets (40, 5);
    // its top edge would be at -5, so y becomes 10. The left edge is tested after the right, so a
    // tip wider than the surface starts at the left.
    double x = WholePart(target->GetX() + hw);
    double y = WholePart(target->GetTop() - hh);
    if (x + hw > screenWidth)
        x = WholePart(screenWidth - hw);
    if (x - hw < 0)
        x = WholePart(hw);
    if (y - hh < 0)
        y = WholePart(hh);
    BringToFront();
    MoveTo(x, y);
    Refresh();
}

int32_t ToolTip::FitToText(const char* text, int32_t maxWidth)
{
    if (!m_pCanvas)
        return TIP_MARGIN;
    TextStyle style{};
    m_pCanvas->GetStyle(&style);
    const size_t length = text ? std::strlen(text) : 0;
    // The estimate and the limit compare unsigned, as the width words always did.
    const uint64_t estimate = static_cast<uint64_t>(static_cast<uint32_t>(style.nHeight)) * length / 2;
    // Each byte counts as half the font height: height 12 and 10 bytes give 60. A limit of 200
    // then makes the canvas 66 wide with both margins, a limit of 40 makes it 46 and the text is
    // measured at 40.
    const int32_t width = estimate >= static_cast<uint32_t>(maxWidth) ? maxWidth : static_cast<int32_t>(estimate);
    const int32_t height = m_pCanvas->MeasureTextHeight(text ? text : "", width);
    m_pCanvas->ResizeBuffer(width + 2 * TIP_MARGIN, height + 2 * TIP_MARGIN);
    m_pCanvas->Resize(width + 2 * TIP_MARGIN, height + 2 * TIP_MARGIN);
    m_pCanvas->SetMargins(TIP_MARGIN, TIP_MARGIN);
    return TIP_MARGIN;
}

CanvasObject* ToolTip::GetCanvas() { return m_pCanvas; }
