/*
 * Supplies empty hooks for window-filling scene objects and keeps their layout rectangle, which
 * SetRect stores before calling Layout so that an override can read it through GetRect.
 */
#include "engine/objects/WindowObject.h"

#include "engine/core/GameCore.h"

void WindowObject::Layout() {}

void WindowObject::Startup() {}

void WindowObject::OnCopyData(const COPYDATASTRUCT*) {}

void WindowObject::SetRect(const RECT& rect)
{
    m_rcLayout = rect;
    Layout();
}

void WindowObject::GetRect(RECT* out) { *out = m_rcLayout; }

void WindowObject::LockCore()
{
    if (GameCore* core = GetCore())
        core->Lock();
}

void WindowObject::UnlockCore()
{
    if (GameCore* core = GetCore())
        core->Unlock();
}
