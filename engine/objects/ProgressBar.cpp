/*
 * Shows a value from 0 to 1 as a cut-off bar image, with an optional thumb and text above it.
 * Create makes the canvas that the other parts are placed by, so it comes first, then SetThumb,
 * then EnableSeek. Setting, dragging and gliding each change m_dValue and call Redraw, which
 * limits the value and places the thumb. Drags and presses arrive as the bar's own messages in
 * OnEvent and are reported to m_dwNotifyId; a glide advances by one timed tick after another.
 */
#include "engine/objects/ProgressBar.h"

#include "engine/modules/input/InputState.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/PictureObject.h"
#include "engine/objects/ScrollPosition.h"
#include "engine/objects/WidgetMath.h"
#include "engine/objects/WidgetSupport.h"

#include <algorithm>
#include <cmath>

namespace {

// The bar's own messages.
constexpr DWORD MSG_THUMB_DRAG = 80000001;
constexpr DWORD MSG_GLIDE_TICK = 80000002;
constexpr DWORD MSG_RELEASE = 80000003; // the button let go after a press on the bar or thumb
constexpr DWORD MSG_BAR_DOWN = 80000004;
constexpr DWORD MSG_BAR_DRAG = 80000005;

constexpr double DEFAULT_STEP = 0.01;
constexpr int32_t PROPERTY_FONT_SIZE = 5;

} // namespace

void ProgressBar::Create(const ImageRef& background, const ImageRef& bar, double value)
{
    PictureObject* picture = CreatePicture(background);
    if (!picture)
        return;
    SetTarget(picture, LINK_PART);
    // Kept whole, as Redraw cuts a copy of it for each value.
    m_barRef = bar;
    m_pBarCanvas = CreateCanvas(bar.width, bar.height, NO_COLOR_KEY);
    if (!m_pBarCanvas)
        return;
    m_pBarCanvas->MoveTo(picture->GetX(), picture->GetY());
    m_pBarCanvas->SetDepth(picture->GetDepthAbove());
    picture->AddChild(m_pBarCanvas, LINK_PART);
    SetValue(value);
}

void ProgressBar::SetThumb(const ImageRef& thumb, DWORD notifyId)
{
    if (!m_pBarCanvas)
        return;
    // A second call changes the image of the existing thumb instead of making another.
    if (m_pThumb)
        m_pThumb->SetImage(&thumb, TRUE);
    else
        m_pThumb = CreatePicture(thumb);
    if (!m_pThumb)
        return;
    m_pThumb->SetDepth(m_pBarCanvas->GetDepth() + 0.01);
    // Show starts the thumb's animation, but a bar already visible has passed that point, so it is
    // started here.
    if (IsShown()) {
        m_pThumb->Show();
        AnimateFrames(m_pThumb, 0, -1, 0, 0, nullptr);
    }
    m_pThumb->Refresh();
    GetTarget()->AddChild(m_pThumb, LINK_PART);
    m_dwNotifyId = notifyId;
    Redraw();
}

void ProgressBar::SetValue(double value)
{
    // While the user drags, values from outside are ignored, so they cannot pull the thumb away
    // from the pointer.
    if (m_dwDragging)
        return;
    m_dValue = std::isnan(value) ? value : std::min(value, 1.0);
    Redraw();
    m_completion = ObjectEvent{};
}

void ProgressBar::AnimateTo(double target, double step, DWORD period, const ObjectEvent* event)
{
    m_completion = event ? *event : ObjectEvent{};
    // The sign is dropped because OnGlideTick picks the direction. A step of zero would never
    // bring the value nearer to the target, so it is replaced, as is one that is not finite.
    m_dStep = std::fabs(step);
    if (m_dStep == 0.0 || !std::isfinite(m_dStep))
        m_dStep = DEFAULT_STEP;
    m_dTarget = target;
    // A tick still waiting from an earlier glide carries the old serial and no longer matches, so
    // two glides cannot run side by side.
    m_qwSerial += 100;
    m_dwPeriod = period;
    StartGlideWait();
}

void ProgressBar::Redraw()
{
    // Limits the value for the callers that store it unchecked, before it is used as a width or a
    // place.
    m_dValue = ClampOrDefault(m_dValue, 0.0, 1.0, 0.0);
    if (!m_pBarCanvas)
        return;
    m_pBarCanvas->Clear();
    // A bar image 200 wide at 0.25 is cut to 50. At width 0 nothing is drawn and the canvas stays
    // cleared.
    const int32_t width = WholePart(m_barRef.width * m_dValue);
    if (width > 0) {
        ImageRef cut = m_barRef;
        cut.width = width;
        m_pBarCanvas->DrawImage(&cut, 0, 0, -1, -1, 0.0, 1.0);
    }
    m_pBarCanvas->Refresh();
    if (m_pThumb) {
        // With the canvas's left edge at 100, a width of 200 and a thumb 20 wide, the centre runs
        // from 110 to 290, so 0.5 puts it at 200.
        m_pThumb->MoveTo(ThumbStart() + WholePart(ThumbTravel() * m_dValue), m_pBarCanvas->GetY());
        m_pThumb->Refresh();
    }
}

CanvasObject* ProgressBar::GetTextCanvas() { return m_pTextCanvas ? m_pTextCanvas : CreateTextCanvas(); }

void ProgressBar::SetText(const char* text, COLORREF color, int32_t size)
{
    CanvasObject* canvas = GetTextCanvas();
    if (!canvas)
        return;
    TextStyle style{};
    // Read before the font changes, so that its height can be set again after drawing: a given
    // size holds for this text alone, and 0 draws with the current font.
    canvas->GetStyle(&style);
    if (size != 0)
        canvas->SetFont(size, 400, WIDGET_FONT_FACE);
    canvas->SetColor(color, 1.0);
    canvas->Clear();
    canvas->DrawTextCentered(WholePart(canvas->GetWidth() * 0.5), WholePart(canvas->GetHeight() * 0.5), text);
    canvas->SetFont(style.nHeight, 400, WIDGET_FONT_FACE);
    canvas->Refresh();
}

void ProgressBar::EnableSeek(BOOL on)
{
    if (!m_pThumb || !m_pBarCanvas)
        return;
    // The thumb and the whole bar can be dragged; the release, wherever it happens, ends the
    // drag and reports the value.
    GameObject* background = GetTarget();
    // The thumb has no binding for the press, so pressing it without moving changes nothing,
    // whereas a press on the bar or background sets the value at once.
    const struct {
        GameObject* object;
        DWORD eventId;
        DWORD messageId;
    } bindings[] = {
        {m_pThumb, EVENT_LDRAG, MSG_THUMB_DRAG},          {m_pThumb, EVENT_LBUTTON_UP, MSG_RELEASE},
        {m_pBarCanvas, EVENT_LBUTTON_DOWN, MSG_BAR_DOWN}, {m_pBarCanvas, EVENT_LDRAG, MSG_BAR_DRAG},
        {m_pBarCanvas, EVENT_LBUTTON_UP, MSG_RELEASE},    {background, EVENT_LBUTTON_DOWN, MSG_BAR_DOWN},
        {background, EVENT_LDRAG, MSG_BAR_DRAG},          {background, EVENT_LBUTTON_UP, MSG_RELEASE},
    };
    for (const auto& binding : bindings) {
        if (on)
            binding.object->BindEvent(binding.eventId, GetId(), binding.messageId, 0, 0);
        else
            binding.object->UnbindEvent(binding.eventId);
    }
}

double ProgressBar::GetValue() { return m_dValue; }

CanvasObject* ProgressBar::CreateTextCanvas()
{
    if (!m_pBarCanvas)
        return nullptr;
    m_pTextCanvas = CreateCanvas(m_pBarCanvas->GetCanvasWidth(), m_pBarCanvas->GetCanvasHeight(), NO_COLOR_KEY);
    if (!m_pTextCanvas)
        return nullptr;
    m_pTextCanvas->Resize(m_pBarCanvas->GetWidth(), m_pBarCanvas->GetHeight());
    m_pTextCanvas->SetDepth(m_pBarCanvas->GetDepthAbove());
    m_pTextCanvas->MoveTo(GetX(), GetY());
    // The font is held to two thirds of the bar's height: a bar 24 high allows 16 at most.
    const int32_t size = std::min(GetIntProperty(PROPERTY_FONT_SIZE), WholePart(m_pBarCanvas->GetHeight() * 2 / 3));
    m_pTextCanvas->SetFont(size, 400, WIDGET_FONT_FACE);
    if (m_pBarCanvas->IsShown())
        m_pTextCanvas->Show();
    m_pBarCanvas->AddChild(m_pTextCanvas, LINK_PART);
    return m_pTextCanvas;
}

void ProgressBar::Show()
{
    Control::Show();
    if (m_pThumb)
        AnimateFrames(m_pThumb, 0, -1, 0, 0, nullptr);
}

void ProgressBar::Hide()
{
    Control::Hide();
    // Ends the animation that Show or SetThumb started, so it does not run on a hidden thumb.
    if (m_pThumb)
        StopObjectActions(m_pThumb->GetId());
}

DWORD ProgressBar::OnEvent(const ObjectEvent& event)
{
    switch (event.dwEventId) {
    case MSG_THUMB_DRAG:
    case MSG_BAR_DRAG: {
        const InputState* state = EventInputState(*this, event);
        if (!state || !m_pThumb || !m_pBarCanvas)
            return 1;
        // Set by the first drag step, not by the press; it blocks SetValue until the release.
        m_dwDragging = 1;
        // The thumb moves by the pointer's step; the bar takes the pointer's place.
        m_dValue = ValueAt(event.dwEventId == MSG_THUMB_DRAG ? m_pThumb->GetX() + state->dx : state->x);
        Redraw();
        // The place is measured from the start of the travel. The event points at this local, so
        // the receiver may not keep the pointer.
        ScrollPosition position{m_pThumb->GetX() - ThumbStart(), 0.0, ThumbTravel()};
        SendEvent(ObjectEvent{m_dwNotifyId, EVENT_SCROLL_FIRST, ParamOf(&position), 0});
        return 1;
    }
    case MSG_GLIDE_TICK:
        OnGlideTick(event.param1);
        return 1;
    case MSG_RELEASE:
        // A press on the bar has already reported its value, so a release without a drag sends
        // nothing.
        if (m_dwDragging) {
            m_dwDragging = 0;
            SendValue();
        }
        return 1;
    case MSG_BAR_DOWN: {
        const InputState* state = EventInputState(*this, event);
        if (!state || !m_pBarCanvas)
            return 1;
        m_dValue = ValueAt(state->x);
        Redraw();
        SendValue();
        return 1;
    }
    default:
        return Control::OnEvent(event);
    }
}

// The place of the thumb's centre at value 0, half a thumb in from the left; without a thumb it is
// the bar's edge itself.
double ProgressBar::ThumbStart() const { return m_pBarCanvas->GetLeft() + (m_pThumb ? m_pThumb->GetWidth() / 2 : 0.0); }

double ProgressBar::ThumbTravel() const
{
    // A thumb wider than the bar would make this negative, so it stops at 0.
    return std::max(0.0, m_pBarCanvas->GetWidth() - (m_pThumb ? m_pThumb->GetWidth() : 0.0));
}

double ProgressBar::ValueAt(double x)
{
    // A bar with no room to travel has no proportional place: its value is 0.
    const double travel = ThumbTravel();
    // The reverse of the thumb placing in Redraw: with a start of 110 and a travel of 180, x = 155
    // gives 0.25.
    return travel > 0.0 ? ClampOrDefault((x - ThumbStart()) / travel, 0.0, 1.0, 0.0) : 0.0;
}

void ProgressBar::SendValue()
{
    // The event carries the address of this copy, which is gone once the call returns.
    double value = m_dValue;
    SendEvent(ObjectEvent{m_dwNotifyId, EVENT_PROGRESS_SEEK, ParamOf(&value), 0});
}

void ProgressBar::StartGlideWait()
{
    // The tick carries the serial current at this moment, by which OnGlideTick tells it from
    // outdated ones.
    const ObjectEvent tick{GetId(), MSG_GLIDE_TICK, static_cast<EngineParam>(m_qwSerial & 0xFFFFFFFF), 0};
    WaitClock(m_dwPeriod, &tick);
}

void ProgressBar::OnGlideTick(EngineParam serial)
{
    if (serial != (m_qwSerial & 0xFFFFFFFF) || (m_qwSerial >> 32) != 0)
        return;
    // Less than one step away, the value jumps to the target, so it cannot swing around it. From
    // 0.5 to 0.525 in steps of 0.01 it passes 0.51 and 0.52, then lands on 0.525.
    if (std::fabs(m_dValue - m_dTarget) < m_dStep) {
        m_dValue = m_dTarget;
        Redraw();
        // Copied and cleared before sending, so a receiver that starts a new glide does not have
        // its completion event wiped.
        const ObjectEvent completion = m_completion;
        m_completion = ObjectEvent{};
        SendEvent(completion);
        return;
    }
    m_dValue += m_dValue >= m_dTarget ? -m_dStep : m_dStep;
    Redraw();
    // Moves on so that the tick just handled cannot match again.
    ++m_qwSerial;
    StartGlideWait();
}
