#include "engine/objects/Button.h"

#include "engine/modules/input/InputState.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/PictureObject.h"
#include "engine/objects/WidgetMath.h"
#include "engine/objects/WidgetSupport.h"

namespace {

constexpr WORD FRAME_NORMAL = 0;
constexpr WORD FRAME_HOVER = 1;
constexpr WORD FRAME_PRESSED = 2;
constexpr WORD FRAME_DISABLED = 3;
constexpr DWORD KEY_ENTER = 13;

constexpr int32_t SOUND_LEAVE = 0;
constexpr int32_t SOUND_ENTER = 1;
constexpr int32_t SOUND_PRESS = 2;

} // namespace

void Button::Create(const ImageRef* image, const ObjectEvent* clickEvent, DWORD buttonFlags, DWORD pictureFlags)
{
    if (!image)
        return;
    m_pPicture = CreatePicture(*image);
    if (!m_pPicture)
        return;
    m_pPicture->SetFrame(FRAME_NORMAL);
    m_pPicture->BringToTop();
    m_pPicture->AddFlags(pictureFlags);
    SetTarget(m_pPicture, LINK_PART);
    BindButtonEvents(*m_pPicture, GetId());
    if (buttonFlags & BUTTON_ENTER_KEY) {
        // The focusable flag goes where the focus search reads a control's flags: on the
        // picture, which also receives the key binding through its link.
        AddFlags(OBJECT_FLAG_FOCUSABLE);
        BindEventToSelf(EVENT_KEY_DOWN);
    }
    m_dwButtonFlags |= buttonFlags;
    if (clickEvent)
        m_clickEvent = *clickEvent;
}

DWORD Button::OnEvent(const ObjectEvent& event)
{
    if (RouteButtonPointer(*this, event))
        return 0;
    switch (event.dwEventId) {
    case EVENT_KEY_DOWN: {
        const InputState* state = EventInputState(*this, event);
        if (state && state->dwKeyDown == KEY_ENTER && IsInputEnabled())
            OnClick();
        return 0;
    }
    case EVENT_CONTROL_ENABLED:
        if (m_pPicture) {
            m_pPicture->SetFrame(IsHoverTarget(*this, *m_pPicture) ? FRAME_HOVER : FRAME_NORMAL);
            m_pPicture->EnableInput(TRUE);
            m_pPicture->Refresh();
        }
        return 0;
    case EVENT_CONTROL_DISABLED:
        if (m_pPicture) {
            m_pPicture->EnableInput(FALSE);
            m_pPicture->SetFrame(FRAME_DISABLED);
            m_pPicture->Refresh();
        }
        return 0;
    default:
        return Control::OnEvent(event);
    }
}

BOOL Button::HitTest(LONG x, LONG y) { return m_pPicture ? m_pPicture->HitTest(x, y) : FALSE; }

void Button::SetClickEvent(const ObjectEvent* event)
{
    if (event)
        m_clickEvent = *event;
}

void Button::SetImage(const ImageRef* image, BOOL resize)
{
    if (m_pPicture && image)
        m_pPicture->SetImage(image, resize);
}

CanvasObject* Button::GetCaptionCanvas()
{
    if (m_pCaption || !m_pPicture)
        return m_pCaption;
    m_pCaption = CreateCanvas(WholePart(m_pPicture->GetWidth()), WholePart(m_pPicture->GetHeight()), NO_COLOR_KEY);
    if (!m_pCaption)
        return nullptr;
    m_pCaption->BringToTop();
    m_pCaption->MoveTo(m_pPicture->GetX(), m_pPicture->GetY());
    m_pCaption->SetDepth(m_pPicture->GetDepth() + 0.01);
    m_pPicture->AddChild(m_pCaption, LINK_PART);
    return m_pCaption;
}

void Button::SetSound(int32_t index, const char* name)
{
    if (index < 0 || index >= BUTTON_SOUND_COUNT)
        return;
    m_sounds[index] = name ? name : "";
}

void Button::OnMouseEnter()
{
    if (!IsInputEnabled() || (m_dwButtonFlags & BUTTON_LATCHED))
        return;
    SetFrame(FRAME_HOVER);
    PlaySlot(SOUND_ENTER);
    if (m_dwHandCursor)
        ShowHandCursor();
}

void Button::OnMouseLeave()
{
    if (!IsInputEnabled() || (m_dwButtonFlags & BUTTON_LATCHED))
        return;
    SetFrame(FRAME_NORMAL);
    PlaySlot(SOUND_LEAVE);
    if (m_dwHandCursor)
        RestoreCursor();
}

void Button::OnMouseDown()
{
    if (!IsInputEnabled())
        return;
    SetFrame(FRAME_PRESSED);
    PlaySlot(SOUND_PRESS);
    if ((m_dwButtonFlags & BUTTON_FIRE_ON_PRESS) && m_clickEvent.dwEventId != 0)
        SendClickEvent();
}

void Button::OnClick()
{
    SetFrame(FRAME_HOVER);
    if (!(m_dwButtonFlags & BUTTON_FIRE_ON_PRESS) && m_clickEvent.dwEventId != 0)
        SendClickEvent();
}

void Button::ShowPressedFrame() { SetFrame(FRAME_PRESSED); }

void Button::ShowNormalFrame() { SetFrame(FRAME_NORMAL); }

void Button::SetFrame(WORD frame)
{
    if (!m_pPicture)
        return;
    m_pPicture->SetFrame(frame);
    m_pPicture->Refresh();
}

int32_t Button::GetFrame() { return m_pPicture ? m_pPicture->GetFrame() : -1; }

void Button::SendClickEvent() { SendEvent(m_clickEvent); }

void Button::SetCaption(const char* text, COLORREF color, int32_t size)
{
    CanvasObject* canvas = GetCaptionCanvas();
    if (!canvas)
        return;
    canvas->SetColor(color, 1.0);
    canvas->SetFont(size, 400, WIDGET_FONT_FACE);
    canvas->DrawTextCentered(WholePart(canvas->GetWidth() * 0.5), WholePart(canvas->GetHeight() * 0.5), text);
    canvas->Refresh();
}

void Button::SetFireOnPress() { m_dwButtonFlags |= BUTTON_FIRE_ON_PRESS; }

void Button::ClearFireOnPress() { m_dwButtonFlags &= ~BUTTON_FIRE_ON_PRESS; }

void Button::SetChecked(BOOL checked)
{
    if (checked) {
        m_dwButtonFlags |= BUTTON_LATCHED;
        SetFrame(FRAME_PRESSED);
        return;
    }
    m_dwButtonFlags &= ~BUTTON_LATCHED;
    ShowHoverOrNormalFrame();
}

BOOL Button::IsChecked() { return (m_dwButtonFlags & BUTTON_LATCHED) ? 1 : 0; }

DWORD Button::HasHandCursor() { return m_dwHandCursor; }

void Button::SetHandCursor(DWORD flag) { m_dwHandCursor = flag; }

void Button::ShowHandCursor() { ShowWidgetHandCursor(*this, true); }

void Button::RestoreCursor() { ShowWidgetHandCursor(*this, false); }

void Button::PlaySlot(int32_t index)
{
    if (!m_sounds[index].empty())
        PlaySound(m_sounds[index].c_str(), 1, nullptr);
}

void Button::ShowHoverOrNormalFrame()
{
    InputState state{};
    GetInputState(&state);
    SetFrame(HitTest(state.x, state.y) ? FRAME_HOVER : FRAME_NORMAL);
}
