/*
 * Lets a control stand for one target object by passing calls on to it. Child, input, flag and
 * layer calls go to the target whenever it is live; geometry, visibility and similar queries go
 * there only if the target's link carries the matching bits. In all other cases the base class
 * answers for the control itself. SetTarget makes the link, and each call checks it anew through
 * LiveTarget.
 */
#include "engine/objects/Control.h"

#include "engine/objects/EngineEvents.h"

GameObject* Control::LiveTarget() const
{
    if (!m_pTarget)
        return nullptr;
    // Compares pointers only and does not touch the target, so a target that is no longer among
    // the children is never called. The base then takes over.
    for (const ChildLink& link : GetChildLinks()) {
        if (link.pChild == m_pTarget)
            return m_pTarget;
    }
    return nullptr;
}

GameObject* Control::TargetLinkedWith(DWORD bits)
{
    GameObject* target = LiveTarget();
    // All the bits must be present: a link with only LINK_SIZE fails a query for size and
    // position. The base version is named because this class's own override would ask the target
    // first.
    if (target && (GameObject::GetChildLinkFlags(target->GetId()) & bits) == bits)
        return target;
    return nullptr;
}

//---- Go to the target whenever there is one ----

DWORD Control::AddChild(GameObject* child, DWORD linkFlags)
{
    if (GameObject* target = LiveTarget())
        return target->AddChild(child, linkFlags);
    return GameObject::AddChild(child, linkFlags);
}

DWORD Control::GetChildLinkFlags(DWORD id)
{
    GameObject* target = LiveTarget();
    // An id that is not among the target's children, such as the target's own, is looked up in the
    // control's links.
    if (target && target->HasChild(id))
        return target->GetChildLinkFlags(id);
    return GameObject::GetChildLinkFlags(id);
}

void Control::SetChildLinkFlags(DWORD id, DWORD linkFlags)
{
    if (GameObject* target = LiveTarget())
        target->SetChildLinkFlags(id, linkFlags);
    else
        GameObject::SetChildLinkFlags(id, linkFlags);
}

void Control::RemoveChild(DWORD id)
{
    GameObject* target = LiveTarget();
    // Children added through AddChild live in the target, so other ids are removed there.
    if (target && target->GetId() != id) {
        target->RemoveChild(id);
        return;
    }
    // The target itself leaving (deleted, or taken by another owner) must not stay linked.
    if (target)
        m_pTarget = nullptr;
    GameObject::RemoveChild(id);
}

void Control::ClearChildren()
{
    // Empties the target but keeps it linked to the control.
    if (GameObject* target = LiveTarget())
        target->ClearChildren();
    else
        GameObject::ClearChildren();
}

void Control::EnableInput(BOOL enable)
{
    if (GameObject* target = LiveTarget())
        target->EnableInput(enable);
    else
        GameObject::EnableInput(enable);
}

void Control::SetDraggable(BOOL draggable)
{
    if (GameObject* target = LiveTarget())
        target->SetDraggable(draggable);
    else
        GameObject::SetDraggable(draggable);
}

void Control::SetFlags(DWORD flags)
{
    if (GameObject* target = LiveTarget())
        target->SetFlags(flags);
    else
        GameObject::SetFlags(flags);
}

void Control::AddFlags(DWORD flags)
{
    if (GameObject* target = LiveTarget())
        target->AddFlags(flags);
    else
        GameObject::AddFlags(flags);
}

void Control::RemoveFlags(DWORD flags)
{
    if (GameObject* target = LiveTarget())
        target->RemoveFlags(flags);
    else
        GameObject::RemoveFlags(flags);
}

void Control::SetLayer(DWORD layer)
{
    if (GameObject* target = LiveTarget())
        target->SetLayer(layer);
    else
        GameObject::SetLayer(layer);
}

void Control::BringToTop()
{
    if (GameObject* target = LiveTarget())
        target->BringToTop();
    else
        GameObject::BringToTop();
}

BOOL Control::IsInputEnabled()
{
    // Asks the same object that EnableInput changes, so the answer matches the last setting.
    GameObject* target = LiveTarget();
    return target ? target->IsInputEnabled() : GameObject::IsInputEnabled();
}

BOOL Control::HasFocusWithin()
{
    GameObject* target = LiveTarget();
    return target ? target->HasFocusWithin() : GameObject::HasFocusWithin();
}

DWORD Control::GetFlags()
{
    GameObject* target = LiveTarget();
    return target ? target->GetFlags() : GameObject::GetFlags();
}

DWORD Control::GetLayer()
{
    GameObject* target = LiveTarget();
    return target ? target->GetLayer() : GameObject::GetLayer();
}

//---- Go to the target when its link has the bits ----

BOOL Control::HitTest(LONG x, LONG y)
{
    // The area depends on both place and size, so a target tied by only one of them cannot answer
    // for the control.
    GameObject* target = TargetLinkedWith(LINK_SIZE | LINK_POSITION);
    return target ? target->HitTest(x, y) : GameObject::HitTest(x, y);
}

DWORD Control::IsShown()
{
    // Both bits are needed: a target that follows only showing, or only hiding, may differ from
    // the control.
    GameObject* target = TargetLinkedWith(LINK_SHOW | LINK_HIDE);
    return target ? target->IsShown() : GameObject::IsShown();
}

double Control::GetX()
{
    GameObject* target = TargetLinkedWith(LINK_POSITION);
    return target ? target->GetX() : GameObject::GetX();
}

double Control::GetY()
{
    GameObject* target = TargetLinkedWith(LINK_POSITION);
    return target ? target->GetY() : GameObject::GetY();
}

double Control::GetDepth()
{
    GameObject* target = TargetLinkedWith(LINK_DEPTH);
    return target ? target->GetDepth() : GameObject::GetDepth();
}

double Control::GetDepthAbove()
{
    GameObject* target = TargetLinkedWith(LINK_DEPTH);
    return target ? target->GetDepthAbove() : GameObject::GetDepthAbove();
}

double Control::GetWidth()
{
    GameObject* target = TargetLinkedWith(LINK_SIZE);
    return target ? target->GetWidth() : GameObject::GetWidth();
}

double Control::GetHeight()
{
    GameObject* target = TargetLinkedWith(LINK_SIZE);
    return target ? target->GetHeight() : GameObject::GetHeight();
}

double Control::GetAlpha()
{
    GameObject* target = TargetLinkedWith(LINK_ALPHA);
    return target ? target->GetAlpha() : GameObject::GetAlpha();
}

double Control::GetAngle()
{
    GameObject* target = TargetLinkedWith(LINK_ROTATE);
    return target ? target->GetAngle() : GameObject::GetAngle();
}

RECT* Control::GetClipRect(RECT* out)
{
    GameObject* target = TargetLinkedWith(LINK_CLIP);
    return target ? target->GetClipRect(out) : GameObject::GetClipRect(out);
}

double Control::GetLeft()
{
    // The left and top edges require the scale bit besides position, while right and bottom
    // require the size bit.
    GameObject* target = TargetLinkedWith(LINK_SCALE | LINK_POSITION);
    return target ? target->GetLeft() : GameObject::GetLeft();
}

double Control::GetTop()
{
    GameObject* target = TargetLinkedWith(LINK_SCALE | LINK_POSITION);
    return target ? target->GetTop() : GameObject::GetTop();
}

double Control::GetRight()
{
    GameObject* target = TargetLinkedWith(LINK_SIZE | LINK_POSITION);
    return target ? target->GetRight() : GameObject::GetRight();
}

double Control::GetBottom()
{
    GameObject* target = TargetLinkedWith(LINK_SIZE | LINK_POSITION);
    return target ? target->GetBottom() : GameObject::GetBottom();
}

//---- Own operations ----

void Control::SetTarget(GameObject* object, DWORD linkFlags)
{
    // The pointer is cleared before the old target is unlinked, so calls made meanwhile are not
    // passed to it. RemoveChild is named on the base because the link belongs to the control.
    if (GameObject* old = LiveTarget()) {
        m_pTarget = nullptr;
        GameObject::RemoveChild(old->GetId());
    }
    // Also drops a pointer that LiveTarget no longer accepts.
    m_pTarget = nullptr;
    if (object == this) // a control cannot stand for itself
        object = nullptr;
    // Goes straight to the base, as the object must become the control's own child; LINK_BINDINGS
    // is added whatever the caller passes.
    GameObject::AddChild(object, linkFlags | LINK_BINDINGS);
    // Set on the control itself, not on the target, which is why the base version is called.
    GameObject::AddFlags(OBJECT_FLAG_HIT_TRANSPARENT);
    // Assigned last, so any virtual call the base makes while linking still acts on the control.
    m_pTarget = object;
    Refresh();
}

void Control::Enable(BOOL enable)
{
    EnableInput(enable);
    Refresh();
    // Called directly instead of posted, so the control has handled the change before Enable
    // returns, even when the input setting went to the target.
    OnEvent(ObjectEvent{GetId(), enable ? EVENT_CONTROL_ENABLED : EVENT_CONTROL_DISABLED, 0, 0});
}

GameObject* Control::GetTarget()
{
    // Goes one level only: a target that is itself a control is returned as it is. Without a live
    // target the control is returned, so the result is never null.
    GameObject* target = LiveTarget();
    return target ? target : this;
}
