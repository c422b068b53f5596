#pragma once

#include "engine/core/GeometryBlock.h"
#include "engine/core/ObjectEvent.h"
#include "engine/objects/EventBinding.h"
#include "engine/objects/ObjectFlags.h"

#include <memory>
#include <vector>

class GameCore;
class ObjectModule;
class Sprite;

// One link of an owner's child list.
struct ChildLink {
    class GameObject* pChild; // not owned unless the flags have LINK_DELETE
    DWORD dwFlags;            // LINK_* bits: which of the owner's changes the child follows
};

// The base of everything in the engine's scene. Holds the placement (geometry block),
// visibility and input flags, the owner/children tree with per-child link rules, the event
// bindings, the name and the object id. Objects are made with new, registered with the
// object module (which gives them id, depth and core pointers) and deleted only by it.
// Scene coordinates: x right, y down, position is the centre. UI thread only.
//
// "Children with f" below: for each child link, in list order, whose flags contain f, the
// same operation is called on the child. Unless said, operations neither refresh nor tell
// the object module: callers Refresh after their changes.
class GameObject {
public:
    GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    //---- Life cycle ----

    // Frees the bindings and the name, leaves the owner, and deletes the children linked
    // with LINK_DELETE (through the object module, when registered); other children are
    // left ownerless.
    virtual ~GameObject();
    // Stores the core, finds the object module (1002) and stores the id; returns the id.
    // Called by ObjectModule::AddObject.
    virtual DWORD Attach(GameCore* core, DWORD id);
    // When registered: ObjectModule::AddObject(object, creator = this).
    virtual void AddToScene(GameObject* object);
    // Creation hook, run once the object is registered. Empty.
    virtual void Create();
    // 1 (PictureObject 2, CanvasObject 3, Control 4, CheckBox 6, Button 8).
    virtual DWORD GetType();

    //---- Placement ----

    virtual void MoveTo(double x, double y);
    // Moves the clip rectangle too when OBJECT_FLAG_CLIP_FOLLOWS and OBJECT_FLAG_CLIP are
    // set; children with LINK_POSITION.
    virtual void MoveBy(double dx, double dy);
    // Children with LINK_SIZE.
    virtual void SetSize(double width, double height);
    virtual void SetDepth(double depth);
    // Depth limited to DEPTH_MAX; children with LINK_DEPTH get the same delta.
    virtual void AddDepth(double delta);
    // When registered: depth := the layer's top depth + 1.
    virtual void BringToFront();
    // Children with LINK_SHOW, and those hidden by this object's Hide (LINK_REMEMBER_SHOWN).
    virtual void Show();
    // Children with LINK_HIDE, and shown ones linked with LINK_REMEMBER_SHOWN (marked).
    virtual void Hide();
    // Children with LINK_ALPHA.
    virtual void SetAlpha(double alpha);
    virtual void SetAngle(double angle);
    // Children with LINK_ROTATE orbit this object's centre.
    virtual void AddAngle(double delta);
    // Moves the centre about (cx, cy) by delta degrees and turns the object by delta.
    virtual void RotateAbout(double cx, double cy, double delta);
    // Children with LINK_SCALE.
    virtual void ScaleSizeBy(double fx, double fy);
    // Negative sizes count as 0; children with LINK_SCALE are scaled (or resized when this
    // object had no size). Children with LINK_SIZE do not follow.
    virtual void Resize(double width, double height);
    // Stores the rectangle and sets OBJECT_FLAG_CLIP; children with LINK_CLIP.
    virtual void SetClipRect(RECT clip);
    // Nonzero clears OBJECT_FLAG_NOT_DRAWN, zero sets it; then Refresh.
    virtual void SetDrawn(BOOL drawn);
    virtual void SetGeometry(const GeometryBlock& block);
    // Stores the context object and, when it is another object, calls its OnContextSet(this).
    virtual void SetContext(GameObject* object);

    //---- Children ----

    // 0 for a null child or this object; a linked child only gets the new flags (0);
    // else the child leaves its previous owner, follows BringToTop, and is appended.
    // Returns the new number of children.
    virtual DWORD AddChild(GameObject* child, DWORD linkFlags);
    // 0 when no child has the id.
    virtual DWORD GetChildLinkFlags(DWORD id);
    virtual void SetChildLinkFlags(DWORD id, DWORD linkFlags);
    // The child is made ownerless and unlinked.
    virtual void RemoveChild(DWORD id);
    virtual BOOL HasChild(DWORD id);
    // This object or any descendant.
    virtual BOOL ContainsObject(DWORD id);
    // Every child is made ownerless and unlinked; nothing is deleted.
    virtual void ClearChildren();
    virtual void ClearOwner();
    // Leaves the previous owner's child list first.
    virtual void SetOwner(GameObject* owner);
    // OnEvent of each child with LINK_BROADCAST, synchronously.
    virtual void BroadcastEvent(const ObjectEvent& event);

    //---- Name and flags ----

    // A null or empty text is ignored; else a copy is stored.
    virtual void SetName(const char* name);
    // Children with LINK_INPUT.
    virtual void EnableInput(BOOL enable);
    // Nonzero binds left down, left up and left drag (as EVENT_DRAG_MOVE) to itself; zero
    // removes only the left-drag bindings.
    virtual void SetDraggable(BOOL draggable);
    virtual void SetFocusable(BOOL focusable);
    virtual void SetFlags(DWORD flags);
    virtual void AddFlags(DWORD flags);
    virtual void RemoveFlags(DWORD flags);
    // At most LAYER_MAX.
    virtual void SetLayer(DWORD layer);
    // OBJECT_FLAG_TOP and LAYER_TOP, for this object and every child.
    virtual void BringToTop();
    // When registered: the object module redraws the old and new areas (message 1021, at
    // once); children with LINK_REFRESH.
    virtual void Refresh();

    //---- Events ----

    // The event handler; the base handles cursor confinement, drags (only with the input
    // module's own state copies), EVENT_SHOW, EVENT_HIDE and the heap blocks of
    // EVENT_NOTIFY and EVENT_NOTIFY_OTHER. Returns 1.
    virtual DWORD OnEvent(const ObjectEvent& event);
    // Called with a timed action's completion event when the action is released. Returns 1.
    virtual DWORD OnActionEnd(const ObjectEvent& event);

    //---- Queries ----

    virtual GameObject* GetContext();
    virtual void GetGeometry(GeometryBlock* out);
    virtual DWORD GetId();
    virtual GameObject* GetOwner();
    // 0; nothing in the engine uses it.
    virtual DWORD QueryWord(DWORD value);
    // Whether the scene point (x, y) hits the object: its clip rectangle, its turned
    // rectangle, or with OBJECT_FLAG_PIXEL_HIT an opaque pixel of its sprite.
    virtual BOOL HitTest(LONG x, LONG y);
    virtual DWORD IsShown();
    virtual BOOL IsDrawn();
    virtual BOOL IsInputEnabled();
    virtual BOOL IsHitTransparent();
    // This object or a descendant holds OBJECT_FLAG_FOCUSED.
    virtual BOOL HasFocusWithin();
    virtual BOOL IsFocusable();
    virtual double GetX();
    virtual double GetY();
    virtual double GetDepth();
    // A depth just in front of this object (depth + 1e-7).
    virtual double GetDepthAbove();
    virtual double GetWidth();
    virtual double GetHeight();
    virtual double GetAlpha();
    virtual double GetAngle();
    virtual RECT* GetClipRect(RECT* out);
    virtual DWORD GetFlags();
    virtual DWORD GetLayer();
    virtual double GetLeft();
    virtual double GetRight();
    virtual double GetTop();
    virtual double GetBottom();
    // The picture handle the painter draws, or null (PictureObject and CanvasObject
    // return their own). Owned by the object.
    virtual Sprite* GetSprite();
    // Called by SetContext on the object made the context. Empty.
    virtual void OnContextSet(GameObject* object);

    //---- Non-virtual members ----

    // Object module set and id nonzero.
    BOOL IsRegistered() const { return m_pObjectModule != nullptr && m_dwId != 0; }
    // The stored name, or null.
    const char* GetName() const { return m_pszName.get(); }
    GameCore* GetCore() const { return m_pCore; }
    ObjectModule* GetModule() const { return m_pObjectModule; }
    const std::vector<ChildLink>& GetChildLinks() const { return m_children; }
    const std::vector<EventBinding>& GetEventBindings() const { return m_bindings; }

    // Synchronous delivery (message 1017): the target's OnEvent result; 0 and nothing
    // happens when unregistered or when the target id or event id is 0.
    DWORD SendEvent(const ObjectEvent& event);
    // Queued for the object module's next update (message 1018): 1; 0 under the same
    // conditions as SendEvent.
    DWORD PostEvent(const ObjectEvent& event);
    // Appends a binding unless one with the same event id, target id and message id
    // exists. A bindable input event also enables input, refreshes, and passes the binding
    // on to children with LINK_BINDINGS.
    void AddEventBinding(DWORD eventId, const ObjectEvent& words);
    void BindEvent(DWORD eventId, DWORD targetId, DWORD messageId, EngineParam param1, EngineParam param2);
    void BindEventToSelf(DWORD eventId);
    // Removes every binding with that event id.
    void UnbindEvent(DWORD eventId);
    // The binding words of the first binding with that event id, or null; valid until the
    // bindings change.
    const ObjectEvent* FindEventBinding(DWORD eventId) const;
    // The first binding with that event id at a list position of at least *cursor; on
    // success *cursor becomes its position + 1, else it is left alone.
    const ObjectEvent* FindEventBindingAt(DWORD eventId, DWORD* cursor) const;

    // Called by the object module when it deletes the object: everything the destructor
    // does to the scene (bindings and name freed, owner left, children linked for
    // deletion deleted, others made ownerless) happens now, and the object is no longer
    // registered. The destructor runs it again for links made since, deleting nothing.
    void DetachFromScene();

private:
    // Calls f(child) for each child whose link has any of `flags`, in list order. A child
    // list changed by a call is read again by index, never through a stale iterator.
    template <typename F> void ForEachChild(DWORD flags, F f);
    ChildLink* FindLink(DWORD id);

    GameCore* m_pCore = nullptr;
    ObjectModule* m_pObjectModule = nullptr;
    GeometryBlock m_geometry;
    DWORD m_dwId = 0;
    GameObject* m_pOwner = nullptr;
    GameObject* m_pContext = nullptr;
    std::vector<ChildLink> m_children;
    std::vector<EventBinding> m_bindings;
    std::unique_ptr<char[]> m_pszName;
    RECT m_rcSavedCursorClip{};
    bool m_bCursorClipSaved = false;
};

template <typename F> void GameObject::ForEachChild(DWORD flags, F f)
{
    for (size_t i = 0; i < m_children.size(); ++i) {
        const ChildLink link = m_children[i];
        if (link.dwFlags & flags)
            f(link.pChild);
    }
}
