#pragma once

#include "engine/objects/UIObject.h"
#include "platform/win/Messages.h"

// The base of the scene objects that fill the engine window (the root scene and the
// framework's layers). Carries a layout rectangle and the hooks that the engine window and
// the framework call on the root.
class WindowObject : public UIObject {
public:
    WindowObject() = default;
    ~WindowObject() override = default;

    //---- Own operations, in slot order ----

    // Places the children for the current layout rectangle. Empty here; the engine
    // window calls it after creating its root and after each resize.
    virtual void Layout();
    // A start-up hook for derived scenes. Empty here.
    virtual void Startup();
    // Every WM_COPYDATA the engine window receives. Empty here; the result is not used.
    virtual void OnCopyData(const COPYDATASTRUCT* data);
    // Stores the rectangle, then Layout (also when it is the same one).
    virtual void SetRect(const RECT& rect);
    virtual void GetRect(RECT* out);

    //---- Core lock ----

    // Enter and leave the core's module lock (recursive), so that no engine frame runs
    // in between; nothing without a core.
    void LockCore();
    void UnlockCore();

private:
    RECT m_rcLayout{};
};
