#include "engine/objects/UIObject.h"

// The engine's popups and system boards until their own source lands; each says in the run
// log that it did nothing.

void UIObject::MessagePopup(const char*, const ObjectEvent*, const ObjectEvent*, int32_t)
{
    LogUnavailable("MessagePopup");
}

void UIObject::ShowSystemDetails() { LogUnavailable("ShowSystemDetails"); }
void UIObject::ShowSystemNote(BOOL) { LogUnavailable("ShowSystemNote"); }
void UIObject::ShowSystemBoard(const char*, int32_t) { LogUnavailable("ShowSystemBoard"); }

void UIObject::HideSystemBoard() { LogUnavailable("HideSystemBoard"); }

GameObject* UIObject::GetSystemBoard()
{
    LogUnavailable("GetSystemBoard");
    return nullptr;
}

