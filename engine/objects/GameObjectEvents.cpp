/*
 * Sends events through the object module, keeps the object's list of event bindings, and gives the
 * default reaction to events that arrive. A binding ties an event id to the words to be delivered
 * when it occurs. The input module walks the bindings with FindEventBindingAt and queues one
 * record per match. A drag event that reaches OnEvent carries in param2 the address of an input
 * state copy, which is looked up before it is read.
 */
#include "engine/objects/GameObject.h"

#include "engine/core/GameCore.h"
#include "engine/modules/input/InputState.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/ObjectModule.h"
#include "platform/display/Cursor.h"
#include "platform/display/DisplayWindows.h"

#include <algorithm>

DWORD GameObject::SendEvent(const ObjectEvent& event)
{
    if (!IsRegistered() || event.dwTargetId == 0 || event.dwEventId == 0)
        return 0;
    return static_cast<DWORD>(m_pObjectModule->OnMessage(OBJECT_MSG_SEND_EVENT, ParamOf(&event), 0));
}

DWORD GameObject::PostEvent(const ObjectEvent& event)
{
    if (!IsRegistered() || event.dwTargetId == 0 || event.dwEventId == 0)
        return 0;
    m_pObjectModule->OnMessage(OBJECT_MSG_POST_EVENT, ParamOf(&event), 0);
    return 1;
}

void GameObject::AddEventBinding(DWORD eventId, const ObjectEvent& words)
{
    // param1 and param2 are not compared: binding the same event, target and message again with
    // other parameters keeps the first ones.
    const bool known = std::any_of(m_bindings.begin(), m_bindings.end(), [&](const EventBinding& b) {
        return b.dwEventId == eventId && b.words.dwTargetId == words.dwTargetId && b.words.dwEventId == words.dwEventId;
    });
    if (known)
        return;
    m_bindings.push_back(EventBinding{eventId, words});
    if (!IsBindableInputEvent(eventId))
        return;
    EnableInput(TRUE);
    Refresh();
    // The words keep their target id, so a child's input reaches the same target. A repeated
    // binding returns above and does not get here, so a child linked later does not receive it
    // that way.
    ForEachChild(LINK_BINDINGS, [&](GameObject* child) { child->AddEventBinding(eventId, words); });
}

void GameObject::BindEvent(DWORD eventId, DWORD targetId, DWORD messageId, EngineParam param1, EngineParam param2)
{
    AddEventBinding(eventId, ObjectEvent{targetId, messageId, param1, param2});
}

void GameObject::BindEventToSelf(DWORD eventId) { BindEvent(eventId, GetId(), eventId, 0, 0); }

void GameObject::UnbindEvent(DWORD eventId)
{
    std::erase_if(m_bindings, [&](const EventBinding& b) { return b.dwEventId == eventId; });
}

const ObjectEvent* GameObject::FindEventBinding(DWORD eventId) const
{
    for (const EventBinding& b : m_bindings)
        if (b.dwEventId == eventId)
            return &b.words;
    return nullptr;
}

const ObjectEvent* GameObject::FindEventBindingAt(DWORD eventId, DWORD* cursor) const
{
    // With bindings for events A, B, A and *cursor 0, asking for A gives position 0 (cursor 1),
    // then position 2 (cursor 3), then null.
    for (size_t i = *cursor; i < m_bindings.size(); ++i) {
        if (m_bindings[i].dwEventId == eventId) {
            *cursor = static_cast<DWORD>(i + 1);
            return &m_bindings[i].words;
        }
    }
    return nullptr;
}

DWORD GameObject::OnEvent(const ObjectEvent& event)
{
    const DWORD confine = OBJECT_FLAG_CLIP | OBJECT_FLAG_CONFINE_CURSOR;
    switch (event.dwEventId) {
    case EVENT_LBUTTON_DOWN:
        if ((m_geometry.dwFlags & confine) == confine) {
            // Saved before ClipCursor replaces it, so that the button release can put it back.
            m_bCursorClipSaved = GetClipCursor(&m_rcSavedCursorClip) != FALSE;
            POINT origin{0, 0};
            if (m_pCore)
                ClientToScreen(m_pCore->GetMainWindow(), &origin);
            // ClipCursor takes screen coordinates: with the client area at (200, 100), a clip from
            // x 10 to 50 becomes 210 to 250. The work is done on a copy, so the object's own
            // rectangle stays put.
            RECT clip = m_geometry.rcClip;
            clip.left += origin.x;
            clip.right += origin.x;
            clip.top += origin.y;
            clip.bottom += origin.y;
            ClipCursor(&clip);
        }
        break;
    case EVENT_LBUTTON_UP:
        if ((m_geometry.dwFlags & confine) == confine) {
            // Without a saved confinement the pointer is simply set free.
            ClipCursor(m_bCursorClipSaved ? &m_rcSavedCursorClip : nullptr);
            m_bCursorClipSaved = false;
        }
        break;
    case EVENT_LDRAG:
    case EVENT_DRAG_MOVE:
        // Only the input module's own state copies are read; any other word is ignored.
        if (event.param2 != 0 && m_pObjectModule) {
            if (const InputState* state = m_pObjectModule->FindInputState(event.param2)) {
                MoveBy(state->dx, state->dy);
                Refresh();
            }
        }
        break;
    case EVENT_SHOW:
        Show();
        Refresh();
        break;
    case EVENT_HIDE:
        Hide();
        Refresh();
        break;
    case EVENT_NOTIFY:
    case EVENT_NOTIFY_OTHER:
        // The event owns a byte block made with new[], and its life ends here; an override that
        // handles these events must pass them on or free the block itself.
        delete[] ParamPtr<BYTE>(event.param1);
        break;
    default:
        break;
    }
    return 1;
}

DWORD GameObject::OnActionEnd(const ObjectEvent&) { return 1; }
