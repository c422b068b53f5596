/*
 * Keeps the check state and shows it through the picture. The picture receives the press, its
 * bound event brings it to OnEvent, and Toggle then changes frame and state and posts the owner's
 * event.
 */
#include "engine/objects/CheckBox.h"

#include "engine/objects/EngineEvents.h"
#include "engine/objects/PictureObject.h"

DWORD CheckBox::Create(const ImageRef* image, DWORD state)
{
    if (image)
        m_pPicture = CreatePicture(*image);
    if (m_pPicture) {
        m_pPicture->BringToTop();
        m_pPicture->EnableInput(TRUE);
        m_pPicture->Refresh();
        SetTarget(m_pPicture, LINK_PART);
        // Sent under this control's id, since the press lands on the picture and not on the
        // control.
        m_pPicture->BindEvent(EVENT_LBUTTON_DOWN, GetId(), EVENT_LBUTTON_DOWN, 0, 0);
    }
    m_dwState = state;
    if (m_pPicture)
        m_pPicture->SetFrame(state);
    return m_dwState;
}

DWORD CheckBox::OnEvent(const ObjectEvent& event)
{
    if (event.dwEventId == EVENT_LBUTTON_DOWN) {
        Toggle();
        return 1;
    }
    return Control::OnEvent(event);
}

DWORD CheckBox::IsChecked() { return m_dwState; }

void CheckBox::SetChecked(DWORD state)
{
    m_dwState = state;
    // The stored state keeps its value, but the frame is reduced to 0 or 1: state 5 shows frame 1.
    if (m_pPicture)
        m_pPicture->SetFrame(state ? 1 : 0);
    PostEvent(state ? m_checkEvent : m_uncheckEvent);
    if (m_pPicture)
        m_pPicture->Refresh();
}

void CheckBox::SetCheckEvent(const ObjectEvent* event)
{
    if (event)
        m_checkEvent = *event;
}

void CheckBox::SetUncheckEvent(const ObjectEvent* event)
{
    if (event)
        m_uncheckEvent = *event;
}

void CheckBox::Toggle()
{
    if (m_dwState == 1) {
        ShowFrame(0);
        m_dwState = 0;
        PostEvent(m_uncheckEvent);
    } else if (m_dwState == 0) {
        ShowFrame(1);
        // Set before posting, so whoever handles the event reads the new state.
        m_dwState = 1;
        PostEvent(m_checkEvent);
    }
}

void CheckBox::ShowFrame(DWORD frame)
{
    if (!m_pPicture)
        return;
    m_pPicture->SetFrame(frame);
    m_pPicture->Refresh();
}
