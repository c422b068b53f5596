#include "engine/objects/MessagePanel.h"

#include "engine/modules/input/InputState.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/TextButton.h"
#include "engine/objects/WidgetSupport.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int32_t PROPERTY_BUTTON_KEY = 11;
constexpr int32_t MAX_COUNT = 99;
constexpr DWORD TICK_MS = 1000;
constexpr int32_t COUNT_WIDTH = 40;
constexpr int32_t COUNT_HEIGHT = 20;
// Parts glued to the panel: everything of LINK_PART but proportional resizing.
constexpr DWORD LINK_PANEL_PART = 0x1BC0AB;

} // namespace

CanvasObject* MessagePanel::Create(int32_t width, int32_t height, const ObjectEvent* okEvent,
                                   const ObjectEvent* cancelEvent, int32_t countdown)
{
    const COLORREF key = static_cast<COLORREF>(GetIntProperty(PROPERTY_BUTTON_KEY));
    m_pCanvas = CreateCanvas(width, height, NO_COLOR_KEY);
    if (!m_pCanvas)
        return nullptr;
    SetTarget(m_pCanvas, LINK_PART);
    if (okEvent) {
        m_pOk = MakeButton("确定", EVENT_PANEL_OK, key);
        m_okEvent = *okEvent;
    }
    if (cancelEvent) {
        m_pCancel = MakeButton("取消", EVENT_PANEL_CANCEL, key);
        m_cancelEvent = *cancelEvent;
    }
    m_pCanvas->BindEvent(EVENT_LDRAG, GetId(), EVENT_DRAG_MOVE, 0, 0);
    m_pCanvas->EnableInput(TRUE);
    if (countdown > 0) {
        m_nCount = std::min(countdown, MAX_COUNT);
        m_pCount = CreateCanvas(COUNT_WIDTH, COUNT_HEIGHT, NO_COLOR_KEY);
        if (m_pCount) {
            m_pCount->SetDepth(GetDepth() + 0.002);
            m_pCount->Show();
            m_pCount->Refresh();
            if (m_pOk) {
                m_pCount->MoveTo(m_pOk->GetX() + m_pOk->GetWidth() / 2 + m_pCount->GetWidth() / 2 + 5, m_pOk->GetY());
            }
            AddChild(m_pCount, LINK_PANEL_PART);
            DrawCount();
        }
        StartTick();
    }
    BringToTop();
    BringToFront();
    Refresh();
    return m_pCanvas;
}

TextButton* MessagePanel::MakeButton(const char* caption, DWORD eventId, COLORREF key)
{
    auto* button = new TextButton;
    AddToScene(button);
    if (!button->IsRegistered()) {
        delete button;
        return nullptr;
    }
    const ObjectEvent click{GetId(), eventId, 0, 0};
    button->Create(caption, 80, 30, 18, key, 0, &click);
    button->SetDepth(GetDepth() + 0.001);
    AddChild(button, LINK_PANEL_PART);
    return button;
}

DWORD MessagePanel::OnEvent(const ObjectEvent& event)
{
    switch (event.dwEventId) {
    case EVENT_PANEL_OK:
        Answer(m_okEvent);
        return 0;
    case EVENT_PANEL_CANCEL:
        Answer(m_cancelEvent);
        return 0;
    case EVENT_LDRAG:
        if (const InputState* state = EventInputState(*this, event)) {
            MoveBy(state->dx, state->dy);
            Refresh();
        }
        return 0;
    case EVENT_PANEL_TICK:
        if (m_bClosing)
            return 1;
        if (m_nCount == 0) {
            Answer(m_cancelEvent);
            return 1;
        }
        --m_nCount;
        DrawCount();
        StartTick();
        return 0;
    default:
        return Control::OnEvent(event);
    }
}

CanvasObject* MessagePanel::GetCanvas() { return m_pCanvas; }

TextButton* MessagePanel::GetOkButton() { return m_pOk; }

TextButton* MessagePanel::GetCancelButton() { return m_pCancel; }

void* MessagePanel::GetExtra() { return m_pExtra; }

CanvasObject* MessagePanel::GetCountCanvas() { return m_pCount; }

void MessagePanel::DrawCount()
{
    if (!m_pCount)
        return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", m_nCount);
    m_pCount->SetFont(20, 400, WIDGET_FONT_FACE);
    m_pCount->SetColor(0xFFFFFF, 1.0);
    m_pCount->Clear();
    m_pCount->DrawText(0, 0, text);
    m_pCount->Refresh();
}

void MessagePanel::Close()
{
    if (m_bClosing)
        return;
    // The pending tick finds the panel closing and does nothing.
    m_bClosing = true;
    BeginGroup();
    FadeTo(this, -0.1, 0.0, 0, nullptr);
    NextGroup();
    DeleteLater(this, nullptr);
    EndGroup();
}

void MessagePanel::StartTick()
{
    const ObjectEvent tick{GetId(), EVENT_PANEL_TICK, 0, 0};
    Wait(TICK_MS, &tick);
}

void MessagePanel::Answer(const ObjectEvent& event)
{
    if (m_bClosing)
        return;
    PostEvent(event);
    Close();
}
