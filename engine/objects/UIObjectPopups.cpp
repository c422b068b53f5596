/*
 * Passes the popup and system board services on to the SystemPopups functions, with this object as
 * their first argument and the other arguments unchanged. UIObjectPopupStubs.cpp defines the same
 * methods, so a program can link only one of the two.
 */
#include "engine/objects/UIObject.h"

#include "engine/objects/SystemPopups.h"

// The engine's popups and system boards, built by SystemPopups from ordinary objects.

void UIObject::MessagePopup(const char* text, const ObjectEvent* okEvent, const ObjectEvent* cancelEvent,
                            int32_t seconds)
{
    PopupMessage(*this, text, okEvent, cancelEvent, seconds);
}

void UIObject::ShowSystemDetails() { PopupSystemDetails(*this); }
void UIObject::ShowSystemNote(BOOL show) { PopupSystemNote(*this, show); }
void UIObject::ShowSystemBoard(const char* text, int32_t seconds) { PopupSystemBoard(*this, text, seconds); }
void UIObject::HideSystemBoard() { PopupHideSystemBoard(*this); }
GameObject* UIObject::GetSystemBoard() { return PopupGetSystemBoard(*this); }
