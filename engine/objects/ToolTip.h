#pragma once

#include "engine/objects/Control.h"

#include <vector>

class CanvasObject;

// The engine's hover tip: a framed text box that fades in just above its target object while
// the mouse is over it and hides when the mouse leaves. A control whose target is a canvas;
// one tip serves one target object, through two bindings it installs on that object.
class ToolTip : public Control {
public:
    ToolTip() = default;
    ~ToolTip() override = default;

    // Makes the canvas (run once the tip is registered).
    void Create() override;
    // EVENT_SHOW (param1: the target object) places and fades the tip in; EVENT_HIDE hides
    // it at once; both return 1. A show whose target is gone only fades the tip in.
    DWORD OnEvent(const ObjectEvent& event) override;

    //---- Own operations, in slot order ----

    // Sizes the canvas for the text and redraws it.
    virtual void SetText(const char* text, int32_t maxWidth);
    // Nothing for a null target.
    virtual void AttachTo(GameObject* target, const char* text, int32_t maxWidth);
    // From opacity 0 when hidden, else from the current one; hides again after reaching full
    // opacity when `hideAfter` is set.
    virtual void FadeIn(double step, BOOL hideAfter);
    // Stops the tip's timed actions, hides and refreshes it. (Named apart from
    // GameObject::Hide, which the hide-after step calls.)
    virtual void HideTip();
    virtual void DrawBackground();
    // Above the target, kept inside the surface's left, right and top edges.
    virtual void PlaceNear(GameObject* target);
    // Resizes the canvas for the text; the inner margin, 3.
    virtual int32_t FitToText(const char* text, int32_t maxWidth);
    virtual CanvasObject* GetCanvas();

private:
    // The attached target whose pointer a show event carries, while it still exists; a
    // target deleted since the event was raised gives null.
    GameObject* AttachedTarget(EngineParam word);

    CanvasObject* m_pCanvas = nullptr;
    std::vector<DWORD> m_targets; // ids of the objects the tip is attached to
};
