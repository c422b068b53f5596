#pragma once

#include "engine/objects/UIObject.h"

// The base of every widget: usually an invisible object standing for a visible one, its
// target (a picture or canvas), which is linked to it as a child and follows its moves,
// size, depth and visibility. The control answers geometry, flag and child queries with
// the target's values, so that code holding the control sees the drawn object. With no
// target every operation works on the control itself.
class Control : public UIObject {
public:
    Control() = default;
    ~Control() override = default;

    DWORD GetType() override { return 4; }

    //---- Go to the target whenever there is one ----

    DWORD AddChild(GameObject* child, DWORD linkFlags) override;
    // The target's, for a child the target has; else the control's own.
    DWORD GetChildLinkFlags(DWORD id) override;
    void SetChildLinkFlags(DWORD id, DWORD linkFlags) override;
    // The target's, except for the target itself: then the target leaves the control.
    void RemoveChild(DWORD id) override;
    void ClearChildren() override;
    void EnableInput(BOOL enable) override;
    void SetDraggable(BOOL draggable) override;
    void SetFlags(DWORD flags) override;
    void AddFlags(DWORD flags) override;
    void RemoveFlags(DWORD flags) override;
    void SetLayer(DWORD layer) override;
    void BringToTop() override;
    BOOL IsInputEnabled() override;
    BOOL HasFocusWithin() override;
    DWORD GetFlags() override;
    DWORD GetLayer() override;

    //---- Go to the target when its link has the bits ----

    BOOL HitTest(LONG x, LONG y) override; // LINK_SIZE | LINK_POSITION
    DWORD IsShown() override;              // LINK_SHOW | LINK_HIDE
    double GetX() override;                // LINK_POSITION
    double GetY() override;                // LINK_POSITION
    double GetDepth() override;            // LINK_DEPTH
    double GetDepthAbove() override;       // LINK_DEPTH
    double GetWidth() override;            // LINK_SIZE
    double GetHeight() override;           // LINK_SIZE
    double GetAlpha() override;            // LINK_ALPHA
    double GetAngle() override;            // LINK_ROTATE
    RECT* GetClipRect(RECT* out) override; // LINK_CLIP
    double GetLeft() override;             // LINK_SCALE | LINK_POSITION
    double GetTop() override;              // LINK_SCALE | LINK_POSITION
    double GetRight() override;            // LINK_SIZE | LINK_POSITION
    double GetBottom() override;           // LINK_SIZE | LINK_POSITION

    //---- Own operations, in slot order ----

    // Unlinks the old target (it stays alive, ownerless), links `object` as a child with
    // linkFlags | LINK_BINDINGS, makes the control hit-transparent (also for a null
    // object) and refreshes. Controls link their targets with LINK_PART.
    virtual void SetTarget(GameObject* object, DWORD linkFlags);
    // EnableInput, Refresh, then the control's own OnEvent with EVENT_CONTROL_ENABLED or
    // EVENT_CONTROL_DISABLED.
    virtual void Enable(BOOL enable);
    // The target, or the control itself when it has none; never null.
    virtual GameObject* GetTarget();

private:
    // The target while it is still linked to the control, else null.
    GameObject* LiveTarget() const;
    // The target when its link to the control has all the bits, else null.
    GameObject* TargetLinkedWith(DWORD bits);

    GameObject* m_pTarget = nullptr;
};
