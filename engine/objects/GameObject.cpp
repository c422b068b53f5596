/*
 * Implements the scene object: its geometry and flags, its list of children and its link to the
 * object module. A change is applied to the object itself and then handed to the children whose
 * link has the matching bit, and they pass it on in the same way, so a whole tree follows its
 * root. Ownership is recorded on both sides, as a link in the owner's list and a pointer in the
 * child, and AddChild, RemoveChild and SetOwner keep the two in step. Work that needs the object
 * module, such as refreshing or finding the top depth, is skipped while the object is not
 * registered.
 */
#include "engine/objects/GameObject.h"

#include "engine/core/GameCore.h"
#include "engine/core/Geometry.h"
#include "engine/modules/paint/Sprite.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/ObjectModule.h"
#include "engine/objects/RectOps.h"

#include <algorithm>
#include <cmath>
#include <cstring>

GameObject::GameObject()
    : m_geometry{POSITION_UNPLACED, POSITION_UNPLACED, 0.0, 0.0, 1.0, 0.0, 0.0, 0, 0, 0, RECT{0, 0, 0, 0}}
{
}

GameObject::~GameObject() { DetachFromScene(); }

void GameObject::DetachFromScene()
{
    m_bindings.clear();
    m_pszName.reset();
    // Takes the object out of its owner's list, so the owner keeps no pointer to it. The call is
    // qualified because this also runs in the destructor, where overrides of derived classes no
    // longer apply.
    GameObject::SetOwner(nullptr);
    // Taken out first: a deleted child must find no list of ours to leave.
    std::vector<ChildLink> children;
    children.swap(m_children);
    const bool registered = IsRegistered();
    for (const ChildLink& link : children) {
        link.pChild->ClearOwner();
        // Children linked with LINK_DELETE go with their owner, through the object module; the
        // others live on without an owner.
        if ((link.dwFlags & LINK_DELETE) && registered)
            m_pCore->SendMessage(MODULE_ID_OBJECT, OBJECT_MSG_DELETE, ParamOf(link.pChild), 0);
    }
    m_pObjectModule = nullptr;
}

//---- Life cycle ----

DWORD GameObject::Attach(GameCore* core, DWORD id)
{
    m_pCore = core;
    // The module is looked up once and kept. Without a core, or without a module of the expected
    // type, the pointer stays null.
    m_pObjectModule = core ? dynamic_cast<ObjectModule*>(core->FindModule(MODULE_ID_OBJECT)) : nullptr;
    m_dwId = id;
    return id;
}

void GameObject::AddToScene(GameObject* object)
{
    if (IsRegistered())
        m_pObjectModule->AddObject(object, this);
}

void GameObject::Create() {}

DWORD GameObject::GetType() { return 1; }

//---- Placement ----

void GameObject::MoveTo(double x, double y) { MoveBy(x - m_geometry.x, y - m_geometry.y); }

// Moves are passed on as distances, so children keep their offsets: an owner moved from 100 to 150
// takes a child from 110 to 160. MoveTo comes through here as well.
void GameObject::MoveBy(double dx, double dy)
{
    m_geometry.x += dx;
    m_geometry.y += dy;
    const DWORD clipMoves = OBJECT_FLAG_CLIP_FOLLOWS | OBJECT_FLAG_CLIP;
    // The clip rectangle travels along only if it is in use and also set to follow.
    if ((m_geometry.dwFlags & clipMoves) == clipMoves) {
        RECT& clip = m_geometry.rcClip;
        clip.left = static_cast<LONG>(clip.left + dx);
        clip.right = static_cast<LONG>(clip.right + dx);
        clip.top = static_cast<LONG>(clip.top + dy);
        clip.bottom = static_cast<LONG>(clip.bottom + dy);
    }
    ForEachChild(LINK_POSITION, [&](GameObject* child) { child->MoveBy(dx, dy); });
}

// Children receive the same absolute size, whereas Resize scales them in proportion.
void GameObject::SetSize(double width, double height)
{
    m_geometry.width = width;
    m_geometry.height = height;
    ForEachChild(LINK_SIZE, [&](GameObject* child) { child->SetSize(width, height); });
}

void GameObject::SetDepth(double depth) { AddDepth(depth - m_geometry.depth); }

void GameObject::AddDepth(double delta)
{
    // The cap applies to each object separately, while children are handed the full delta.
    m_geometry.depth = std::min(m_geometry.depth + delta, DEPTH_MAX);
    ForEachChild(LINK_DEPTH, [&](GameObject* child) { child->AddDepth(delta); });
}

void GameObject::BringToFront()
{
    // Goes one step above the highest depth in the object's own layer; the layer itself does not
    // change.
    if (IsRegistered())
        SetDepth(m_pObjectModule->GetTopDepth(m_geometry.dwLayer) + 1.0);
}

void GameObject::Show()
{
    m_geometry.dwShown = 1;
    // The loop goes by index because a child's Show may change the list, which would invalidate
    // iterators.
    for (size_t i = 0; i < m_children.size(); ++i) {
        ChildLink& link = m_children[i];
        GameObject* child = link.pChild;
        if (link.dwFlags & LINK_SHOW) {
            child->Show();
        } else if ((link.dwFlags & (LINK_REMEMBER_SHOWN | LINK_HIDDEN_BY_OWNER)) ==
                   (LINK_REMEMBER_SHOWN | LINK_HIDDEN_BY_OWNER)) {
            // The mark is cleared before the call, since a change to the list during it could
            // leave the link reference dangling.
            link.dwFlags &= ~LINK_HIDDEN_BY_OWNER;
            child->Show();
        }
    }
}

void GameObject::Hide()
{
    m_geometry.dwShown = 0;
    for (size_t i = 0; i < m_children.size(); ++i) {
        ChildLink& link = m_children[i];
        GameObject* child = link.pChild;
        if (link.dwFlags & LINK_HIDE) {
            child->Hide();
        } else if ((link.dwFlags & LINK_REMEMBER_SHOWN) && child->IsShown() == 1) {
            // Remembers that the owner did the hiding, so Show brings back this child but not one
            // that was already hidden by itself.
            link.dwFlags |= LINK_HIDDEN_BY_OWNER;
            child->Hide();
        }
    }
}

void GameObject::SetAlpha(double alpha)
{
    // The value is handed down as it is and replaces a child's own alpha; it is not multiplied.
    m_geometry.alpha = alpha;
    ForEachChild(LINK_ALPHA, [&](GameObject* child) { child->SetAlpha(alpha); });
}

void GameObject::SetAngle(double angle) { AddAngle(angle - m_geometry.angle); }

void GameObject::AddAngle(double delta)
{
    m_geometry.angle += delta;
    const double cx = m_geometry.x;
    const double cy = m_geometry.y;
    // Children circle this object's centre and also turn by the same angle themselves.
    ForEachChild(LINK_ROTATE, [&](GameObject* child) { child->RotateAbout(cx, cy, delta); });
}

void GameObject::RotateAbout(double cx, double cy, double delta)
{
    double x = m_geometry.x;
    double y = m_geometry.y;
    if (delta != 0.0) {
        const double a = delta * DegreesToRadians;
        const double dx = x - cx;
        // The vertical difference is reversed because y grows downwards. A positive angle turns
        // counter-clockwise on screen: (10, 0) turned by 90 about (0, 0) ends at (0, -10).
        const double dy = cy - y;
        x = cx + dx * std::cos(a) - dy * std::sin(a);
        y = cy - (dy * std::cos(a) + dx * std::sin(a));
    }
    // The move comes first, because AddAngle turns this object's own children about its position,
    // which must already be the new one.
    MoveTo(x, y);
    AddAngle(delta);
}

void GameObject::ScaleSizeBy(double fx, double fy)
{
    m_geometry.width *= fx;
    m_geometry.height *= fy;
    ForEachChild(LINK_SCALE, [&](GameObject* child) { child->ScaleSizeBy(fx, fy); });
}

void GameObject::Resize(double width, double height)
{
    width = std::max(width, 0.0);
    height = std::max(height, 0.0);
    const double oldWidth = m_geometry.width;
    const double oldHeight = m_geometry.height;
    // Growing from 100 to 150 makes a scaled child of 40 into 60. From a zero width or height no
    // ratio exists, so the children take the new size itself.
    if (oldWidth != 0.0 && oldHeight != 0.0)
        ForEachChild(LINK_SCALE, [&](GameObject* child) { child->ScaleSizeBy(width / oldWidth, height / oldHeight); });
    else
        ForEachChild(LINK_SCALE, [&](GameObject* child) { child->Resize(width, height); });
    m_geometry.width = width;
    m_geometry.height = height;
}

void GameObject::SetClipRect(RECT clip)
{
    m_geometry.rcClip = clip;
    AddFlags(OBJECT_FLAG_CLIP);
    ForEachChild(LINK_CLIP, [&](GameObject* child) { child->SetClipRect(clip); });
}

void GameObject::SetDrawn(BOOL drawn)
{
    // Drawing is switched separately from visibility: IsShown keeps its answer, and the children
    // are not touched.
    if (drawn)
        m_geometry.dwFlags &= ~OBJECT_FLAG_NOT_DRAWN;
    else
        m_geometry.dwFlags |= OBJECT_FLAG_NOT_DRAWN;
    Refresh();
}

// Replaces everything at once, flags and layer included, without telling the children.
void GameObject::SetGeometry(const GeometryBlock& block) { m_geometry = block; }

void GameObject::SetContext(GameObject* object)
{
    m_pContext = object;
    if (object && object != this)
        object->OnContextSet(this);
}

//---- Children ----

ChildLink* GameObject::FindLink(DWORD id)
{
    // The returned pointer goes into the list and holds only until a child is added or removed.
    for (ChildLink& link : m_children)
        if (link.pChild->GetId() == id)
            return &link;
    return nullptr;
}

DWORD GameObject::AddChild(GameObject* child, DWORD linkFlags)
{
    if (!child || child == this)
        return 0;
    // An existing child just gets the new link flags. The result is 0 here, as for null or the
    // object itself; otherwise it is the new number of children.
    if (HasChild(child->GetId())) {
        SetChildLinkFlags(child->GetId(), linkFlags);
        return 0;
    }
    // Takes the child away from a former owner first, so that it is never in two lists.
    child->SetOwner(this);
    // A child joining an owner in the top layer is raised too, or it could lie behind that owner.
    if ((m_geometry.dwFlags & OBJECT_FLAG_TOP) && m_geometry.dwLayer == LAYER_TOP)
        child->BringToTop();
    m_children.push_back(ChildLink{child, linkFlags});
    return static_cast<DWORD>(m_children.size());
}

DWORD GameObject::GetChildLinkFlags(DWORD id)
{
    const ChildLink* link = FindLink(id);
    return link ? link->dwFlags : 0;
}

void GameObject::SetChildLinkFlags(DWORD id, DWORD linkFlags)
{
    if (ChildLink* link = FindLink(id))
        link->dwFlags = linkFlags;
}

void GameObject::RemoveChild(DWORD id)
{
    for (size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i].pChild->GetId() == id) {
            GameObject* child = m_children[i].pChild;
            m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(i));
            // ClearOwner just drops the pointer. SetOwner would call back into RemoveChild.
            child->ClearOwner();
            return;
        }
    }
}

BOOL GameObject::HasChild(DWORD id) { return FindLink(id) ? TRUE : FALSE; }

BOOL GameObject::ContainsObject(DWORD id)
{
    if (GetId() == id)
        return TRUE;
    for (size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i].pChild->ContainsObject(id))
            return TRUE;
    return FALSE;
}

void GameObject::ClearChildren()
{
    std::vector<ChildLink> children;
    // The links are dropped without deleting anything, even children linked with LINK_DELETE.
    children.swap(m_children);
    for (const ChildLink& link : children)
        link.pChild->ClearOwner();
}

void GameObject::ClearOwner() { m_pOwner = nullptr; }

void GameObject::SetOwner(GameObject* owner)
{
    // RemoveChild also clears m_pOwner, so the new owner is assigned after it. The new owner's
    // list is not touched here; AddChild adds the link.
    if (m_pOwner)
        m_pOwner->RemoveChild(GetId());
    m_pOwner = owner;
}

void GameObject::BroadcastEvent(const ObjectEvent& event)
{
    ForEachChild(LINK_BROADCAST, [&](GameObject* child) { child->OnEvent(event); });
}

//---- Name and flags ----

void GameObject::SetName(const char* name)
{
    // A null or empty name leaves the present one in place.
    if (!name || !*name)
        return;
    const size_t length = std::strlen(name);
    m_pszName = std::make_unique<char[]>(length + 1);
    std::memcpy(m_pszName.get(), name, length + 1);
}

void GameObject::EnableInput(BOOL enable)
{
    if (enable)
        m_geometry.dwFlags |= OBJECT_FLAG_INPUT;
    else
        m_geometry.dwFlags &= ~OBJECT_FLAG_INPUT;
    ForEachChild(LINK_INPUT, [&](GameObject* child) { child->EnableInput(enable); });
}

void GameObject::SetDraggable(BOOL draggable)
{
    if (!draggable) {
        UnbindEvent(EVENT_LDRAG);
        return;
    }
    BindEvent(EVENT_LBUTTON_DOWN, GetId(), EVENT_LBUTTON_DOWN, 0, 0);
    BindEvent(EVENT_LBUTTON_UP, GetId(), EVENT_LBUTTON_UP, 0, 0);
    // A left drag comes back to the object itself as EVENT_DRAG_MOVE. The last 0 requests a copy
    // of the input state with it.
    BindEvent(EVENT_LDRAG, GetId(), EVENT_DRAG_MOVE, 0, 0);
}

void GameObject::SetFocusable(BOOL focusable)
{
    if (focusable)
        m_geometry.dwFlags |= OBJECT_FLAG_FOCUSABLE;
    else
        m_geometry.dwFlags &= ~OBJECT_FLAG_FOCUSABLE;
}

void GameObject::SetFlags(DWORD flags) { m_geometry.dwFlags = flags; }
void GameObject::AddFlags(DWORD flags) { m_geometry.dwFlags |= flags; }
void GameObject::RemoveFlags(DWORD flags) { m_geometry.dwFlags &= ~flags; }
void GameObject::SetLayer(DWORD layer) { m_geometry.dwLayer = std::min(layer, LAYER_MAX); }

void GameObject::BringToTop()
{
    m_geometry.dwFlags |= OBJECT_FLAG_TOP;
    m_geometry.dwLayer = LAYER_TOP;
    // Goes to the children whatever their link flags, so no part is left behind in a lower layer.
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children[i].pChild->BringToTop();
}

void GameObject::Refresh()
{
    if (IsRegistered())
        m_pObjectModule->OnMessage(OBJECT_MSG_REFRESH, ParamOf(this), 0);
    ForEachChild(LINK_REFRESH, [](GameObject* child) { child->Refresh(); });
}

//---- Queries ----

GameObject* GameObject::GetContext() { return m_pContext; }
void GameObject::GetGeometry(GeometryBlock* out) { *out = m_geometry; }
DWORD GameObject::GetId() { return m_dwId; }
GameObject* GameObject::GetOwner() { return m_pOwner; }
DWORD GameObject::QueryWord(DWORD) { return 0; }

BOOL GameObject::HitTest(LONG x, LONG y)
{
    const GeometryBlock& g = m_geometry;
    // The clip rectangle does not turn with the object, so it is tested with the original point.
    if ((g.dwFlags & OBJECT_FLAG_CLIP) && !PointInRect(g.rcClip, x, y))
        return FALSE;
    POINT p{x, y};
    // Turning the point about the centre lets a rotated object be tested as an upright box.
    if (g.angle != 0.0)
        p = RotatePoint(x, y, static_cast<LONG>(g.x), static_cast<LONG>(g.y), g.angle, 0);
    // Offsets from the left and top edges, plus half a pixel: with x = 100 and width 20, the point
    // 95 gives u = 5.5.
    const double u = p.x - g.x + (g.width + 1.0) * 0.5;
    const double v = p.y - g.y + (g.height + 1.0) * 0.5;
    if (g.dwFlags & OBJECT_FLAG_PIXEL_HIT) {
        Sprite* sprite = GetSprite();
        if (!sprite)
            return FALSE;
        if (g.angle == 0.0 && !PointInRect(GetGeometryBoundRect(g), x, y))
            return FALSE;
        const int32_t spriteWidth = sprite->GetWidth();
        const int32_t spriteHeight = sprite->GetHeight();
        if (spriteWidth == 0 || spriteHeight == 0)
            return FALSE;
        // Scale from sprite to object: a sprite 10 wide shown 20 wide has fx = 2, so u = 5.5 falls
        // on sprite column 2. An object without size has scale 0 and must leave before the
        // division below.
        const double fx = g.width / spriteWidth;
        const double fy = g.height / spriteHeight;
        if (fx == 0.0 || fy == 0.0)
            return FALSE;
        return sprite->IsOpaqueAt(static_cast<int32_t>(u / fx), static_cast<int32_t>(v / fy)) ? TRUE : FALSE;
    }
    if (g.angle == 0.0)
        return PointInRect(GetGeometryBoundRect(g), x, y) ? TRUE : FALSE;
    return (u >= 0.0 && u < g.width && v >= 0.0 && v <= g.height) ? TRUE : FALSE;
}

DWORD GameObject::IsShown() { return m_geometry.dwShown; }
BOOL GameObject::IsDrawn() { return (m_geometry.dwFlags & OBJECT_FLAG_NOT_DRAWN) ? FALSE : TRUE; }
BOOL GameObject::IsInputEnabled() { return (m_geometry.dwFlags & OBJECT_FLAG_INPUT) ? TRUE : FALSE; }
BOOL GameObject::IsHitTransparent() { return (m_geometry.dwFlags & OBJECT_FLAG_HIT_TRANSPARENT) ? TRUE : FALSE; }

BOOL GameObject::HasFocusWithin()
{
    if (m_geometry.dwFlags & OBJECT_FLAG_FOCUSED)
        return TRUE;
    for (size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i].pChild->HasFocusWithin())
            return TRUE;
    return FALSE;
}

BOOL GameObject::IsFocusable() { return (m_geometry.dwFlags & OBJECT_FLAG_FOCUSABLE) ? TRUE : FALSE; }
double GameObject::GetX() { return m_geometry.x; }
double GameObject::GetY() { return m_geometry.y; }
double GameObject::GetDepth() { return m_geometry.depth; }
// A tiny step in front, far smaller than the 0.01 that separates a dialog's parts from its frame.
double GameObject::GetDepthAbove() { return m_geometry.depth + 1e-7; }
double GameObject::GetWidth() { return m_geometry.width; }
double GameObject::GetHeight() { return m_geometry.height; }
double GameObject::GetAlpha() { return m_geometry.alpha; }
double GameObject::GetAngle() { return m_geometry.angle; }

RECT* GameObject::GetClipRect(RECT* out)
{
    *out = m_geometry.rcClip;
    return out;
}

DWORD GameObject::GetFlags() { return m_geometry.dwFlags; }
DWORD GameObject::GetLayer() { return m_geometry.dwLayer; }
// The position is the centre, so x = 100 and width 20 span 90 to 110.
double GameObject::GetLeft() { return m_geometry.x - m_geometry.width * 0.5; }
double GameObject::GetRight() { return m_geometry.x + m_geometry.width * 0.5; }
double GameObject::GetTop() { return m_geometry.y - m_geometry.height * 0.5; }
double GameObject::GetBottom() { return m_geometry.y + m_geometry.height * 0.5; }
// The base has no picture, so a pixel-exact hit test fails unless a derived class supplies one.
Sprite* GameObject::GetSprite() { return nullptr; }
void GameObject::OnContextSet(GameObject*) {}
