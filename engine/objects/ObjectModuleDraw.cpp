/*
 * Keeps the objects that can be seen in a list sorted by layer, depth and id, gathers the
 * rectangles that need repainting, and turns both into frames for the painter. A refresh compares
 * an object's live geometry with the copy in its record, marks the places to repaint and relists
 * the object where needed; a change of the view rebuilds the list from m_creation. BuildFrame then
 * walks the list and empties the rectangles. Rebuilding, refreshing, hit testing and frame
 * building hold m_drawLock while they use the list; the insert, remove and dirty helpers take no
 * lock themselves.
 */
#include "engine/objects/ObjectModule.h"

#include "engine/core/GameCore.h"
#include "engine/core/Geometry.h"
#include "engine/modules/paint/PaintModule.h"
#include "engine/modules/paint/RenderFrame.h"
#include "engine/modules/paint/RenderFrameRelease.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/RectOps.h"
#include "platform/display/DisplayWindows.h"
#include "platform/win/ThreadRole.h"

#include <cmath>
#include <new>

namespace {

bool IsDrawable(const GeometryBlock& block) { return block.dwShown != 0 && !(block.dwFlags & OBJECT_FLAG_NOT_DRAWN); }

// RectMeetsGeometry against each rectangle, with the cheap answers first: an unturned
// object's test is its bound rectangle's intersection, so that rectangle is made once; a
// turned one is tested only against rectangles that meet the square around its centre
// which holds everything the exact test can accept.
bool MeetsAnyDirtyRect(const GeometryBlock& g, const std::vector<RECT>& dirty, const RECT& dirtyBounds)
{
    if (g.angle == 0.0) {
        const RECT bound = GetGeometryBoundRect(g);
        if (!RectsMeet(bound, dirtyBounds))
            return false;
        for (const RECT& rect : dirty)
            if (RectsMeet(bound, rect))
                return true;
        return false;
    }
    // Half the diagonal times the root of two, plus 3 units of slack that also cover the casts'
    // rounding toward zero. An object of 100 by 100 has a half diagonal of about 70.7, so its
    // reach is about 103.
    const double reach = std::sqrt(g.width * g.width + g.height * g.height) * 0.5 * 1.4142136 + 3.0;
    const RECT square{static_cast<LONG>(g.x - reach), static_cast<LONG>(g.y - reach),
                      static_cast<LONG>(g.x + reach) + 1, static_cast<LONG>(g.y + reach) + 1};
    if (!RectsMeet(square, dirtyBounds))
        return false;
    // The square only filters: a rectangle that meets it must still pass the exact test, which is
    // the costlier one.
    for (const RECT& rect : dirty)
        if (RectsMeet(square, rect) && RectMeetsGeometry(rect, g))
            return true;
    return false;
}

} // namespace

// The bound rectangle, cut to the object's clip rectangle when the clip flag is set. An object
// wholly outside its clip gives an empty rectangle at the origin, not its unclipped bounds.
RECT ObjectModule::ScreenRect(const GeometryBlock& block)
{
    RECT screen = GetGeometryBoundRect(block);
    if ((block.dwFlags & OBJECT_FLAG_CLIP) && !IntersectRects(screen, block.rcClip, &screen))
        return RECT{0, 0, 0, 0};
    return screen;
}

// On success `screen` holds the part of the object inside the view, which RebuildDrawList marks
// dirty.
bool ObjectModule::IsListable(const GeometryBlock& block, RECT* screen) const
{
    return IsDrawable(block) && IntersectRects(ScreenRect(block), m_rcView, screen);
}

void ObjectModule::AddDirtyRect(const RECT& rect)
{
    ++m_qwSceneChanges;
    m_dirty.Add(rect, m_rcView);
}

//---- Draw list ----

void ObjectModule::InsertIntoDrawList(ObjectRecord* record)
{
    ++m_qwSceneChanges;
    record->dwInDrawList = 1;
    GameObject* object = record->pObject;
    const DWORD layer = object->GetLayer();
    const double depth = object->GetDepth();
    const DWORD id = object->GetId();
    // Listed objects are compared by the layer and depth they were listed with: one whose
    // depth changed since and that waits for its own refresh must not split the order.
    auto at = m_drawList.begin();
    for (; at != m_drawList.end(); ++at) {
        const GeometryBlock& listed = (*at)->geometry;
        if (listed.dwLayer > layer)
            break;
        if (listed.dwLayer < layer)
            continue;
        if (listed.depth > depth || (listed.depth == depth && (*at)->pObject->GetId() > id))
            break;
    }
    record->drawPos = m_drawList.insert(at, record);
}

void ObjectModule::RemoveFromDrawList(ObjectRecord* record)
{
    // drawPos may be stale while the flag is 0, so the flag must be tested before the erase. It
    // also lets RefreshObject call this for an unlisted record.
    if (!record->dwInDrawList)
        return;
    ++m_qwSceneChanges;
    m_drawList.erase(record->drawPos);
    record->dwInDrawList = 0;
}

void ObjectModule::RebuildDrawList()
{
    EngineLockGuard guard(m_drawLock);
    // Clearing the list invalidates every stored drawPos, so the flags are reset first; otherwise
    // a later removal would erase through a dead iterator.
    for (ObjectRecord* record : m_drawList)
        record->dwInDrawList = 0;
    m_drawList.clear();
    for (ObjectRecord* record : m_creation) {
        // The copy is renewed even for objects that end up unlisted, so the next refresh compares
        // with the current state.
        record->pObject->GetGeometry(&record->geometry);
        RECT screen;
        if (IsListable(record->geometry, &screen)) {
            InsertIntoDrawList(record);
            AddDirtyRect(screen);
        }
    }
}

// Call after an object has changed in place or in looks. An object without a record, or one whose
// id belongs to another object's record, is ignored.
void ObjectModule::RefreshObject(GameObject* object)
{
    if (!object)
        return;
    ObjectRecord* record = FindRecord(object->GetId());
    if (!record || record->pObject != object)
        return;
    EngineLockGuard guard(m_drawLock);
    GeometryBlock current;
    object->GetGeometry(&current);
    const RECT screen = ScreenRect(current);
    // When the geometry changed, the old place must be repainted too. It is read from the record,
    // so this has to come before the copy is overwritten.
    if (!GeometryEquals(current, record->geometry))
        AddDirtyRect(ScreenRect(record->geometry));
    // Marked even when the geometry is equal, because the picture itself may have changed.
    AddDirtyRect(screen);
    // Taken before the copy is replaced; afterwards both sides would be the same and a depth
    // change would never move the entry.
    const bool samePlace = record->geometry.dwLayer == current.dwLayer && record->geometry.depth == current.depth;
    record->geometry = current;
    RECT visible;
    if (!IsListable(current, &visible)) {
        RemoveFromDrawList(record);
    } else if (!record->dwInDrawList || !samePlace) {
        // A listed object whose layer and depth are unchanged keeps its place.
        RemoveFromDrawList(record);
        InsertIntoDrawList(record);
    }
}

//---- View ----

void ObjectModule::SetViewSize(int32_t width, int32_t height)
{
    // The half is rounded up, so an odd size puts the extra unit left of the centre: with centre
    // 400, a width of 800 gives 0 to 800 and 801 gives -1 to 800.
    m_rcView.left = m_nViewCenterX - (width + 1) / 2;
    m_rcView.right = m_rcView.left + width;
    m_rcView.top = m_nViewCenterY - (height + 1) / 2;
    m_rcView.bottom = m_rcView.top + height;
    RebuildDrawList();
}

void ObjectModule::SetViewCentre(int32_t x, int32_t y)
{
    // The edges move by the same step as the centre, which keeps the size; the step must be taken
    // before the old centre is overwritten.
    const int32_t dx = x - m_nViewCenterX;
    const int32_t dy = y - m_nViewCenterY;
    m_nViewCenterX = x;
    m_nViewCenterY = y;
    m_rcView.left += dx;
    m_rcView.right += dx;
    m_rcView.top += dy;
    m_rcView.bottom += dy;
    RebuildDrawList();
}

RECT* ObjectModule::GetViewRect(RECT* out) const
{
    *out = m_rcView;
    return out;
}

void ObjectModule::RedrawAll()
{
    {
        // The lock covers just the marking and is released before BuildFrame, which takes it
        // itself. While redraws are held the rectangle stays in m_dirty.
        EngineLockGuard guard(m_drawLock);
        AddDirtyRect(m_rcView);
    }
    if (!m_bRedrawsHeld)
        BuildFrame();
}

void ObjectModule::SetFullFrameMode(DWORD flag) { m_dwFullFrame = flag; }

//---- Queries ----

GameObject* ObjectModule::HitTest(int32_t x, int32_t y)
{
    CHECK_THREAD_ROLE(Ui);
    // The point arrives relative to the view's corner and is moved into scene coordinates, which
    // the objects use.
    x += m_rcView.left;
    y += m_rcView.top;
    EngineLockGuard guard(m_drawLock);
    DWORD bestLayer = 0;
    // The floor applies to layer 0 alone: an object there must lie above it, while one in a higher
    // layer wins at any depth.
    double bestDepth = m_dHitDepthFloor;
    GameObject* hit = nullptr;
    for (ObjectRecord* record : m_drawList) {
        GameObject* object = record->pObject;
        // A control answers GetFlags with its target's flags; its own 0x80 says the target takes the hits.
        if (!object->IsInputEnabled() || object->IsHitTransparent() || !object->HitTest(x, y))
            continue;
        const DWORD layer = object->GetLayer();
        const double depth = object->GetDepth();
        // The comparison is strict, so of two objects with equal layer and depth the one met first
        // is kept.
        if (layer > bestLayer || (layer == bestLayer && depth > bestDepth)) {
            bestLayer = layer;
            bestDepth = depth;
            hit = object;
        }
    }
    return hit;
}

void ObjectModule::SetHitDepthFloor(double depth)
{
    ++m_qwSceneChanges;
    m_dHitDepthFloor = depth;
}

double ObjectModule::GetTopDepth(DWORD layer)
{
    // A layer that is empty or has no depth above 0 gives 0.
    double top = 0.0;
    for (ObjectRecord* record : m_creation) {
        GameObject* object = record->pObject;
        if (object->GetLayer() == layer && object->GetDepth() > top)
            top = object->GetDepth();
    }
    return top;
}

int32_t ObjectModule::GetDrawIndex(DWORD id)
{
    int32_t index = -1;
    for (ObjectRecord* record : m_drawList) {
        if (record->pObject->GetId() == id)
            return index;
        ++index;
    }
    return index;
}

// Checks the listed copies, not the live objects. Depth may fall where the layer rises; the id
// order among equal depths is not checked, and an empty list counts as sorted.
int ObjectModule::IsDrawListSorted()
{
    DWORD layer = 0;
    double depth = -9999999.0;
    for (ObjectRecord* record : m_drawList) {
        const GeometryBlock& g = record->geometry;
        if (g.dwLayer < layer || (g.dwLayer == layer && g.depth < depth))
            return 0;
        layer = g.dwLayer;
        depth = g.depth;
    }
    return 1;
}

//---- Frames ----

void ObjectModule::BuildFrame()
{
    if (m_dirty.Empty() || !m_bPoolsReady || !GetCore())
        return;
    // Nothing is drawn while the window is minimised; the rectangles wait.
    if (IsIconic(GetCore()->GetMainWindow()))
        return;
    auto* frame = new RenderFrame{m_nViewCenterX, m_nViewCenterY, &m_drawPool, nullptr, 0, nullptr};
    {
        EngineLockGuard guard(m_drawLock);
        const std::vector<RECT>& dirty = m_dirty.Rects();
        const bool full = m_dwFullFrame != 0;
        RECT dirtyBounds = dirty.front();
        for (const RECT& rect : dirty)
            dirtyBounds = UnionRects(dirtyBounds, rect);
        if (full) {
            // Full mode replaces the rectangles by one of the view's size, yet a frame is still
            // built only when something is dirty.
            frame->pDirtyRects =
                new RECT[1]{RECT{0, 0, m_rcView.right - m_rcView.left, m_rcView.bottom - m_rcView.top}};
            frame->dirtyCount = 1;
        } else {
            frame->pDirtyRects = new RECT[dirty.size()];
            frame->dirtyCount = static_cast<int32_t>(dirty.size());
            // The painter gets rectangles relative to the view: with the view's left edge at 100,
            // a span of 150 to 200 becomes 50 to 100.
            for (size_t i = 0; i < dirty.size(); ++i)
                frame->pDirtyRects[i] = RECT{dirty[i].left - m_rcView.left, dirty[i].top - m_rcView.top,
                                             dirty[i].right - m_rcView.left, dirty[i].bottom - m_rcView.top};
        }
        // `tail` points at the link to fill next, first the frame's head and then each record's
        // pNext, so records keep the draw list's order without a special case for the first.
        DrawRecord** tail = &frame->pFirst;
        for (ObjectRecord* record : m_drawList) {
            GameObject* object = record->pObject;
            Sprite* sprite = object->GetSprite();
            if (!sprite)
                continue;
            GeometryBlock g;
            object->GetGeometry(&g);
            if (!full && !MeetsAnyDirtyRect(g, dirty, dirtyBounds))
                continue;
            void* item = m_drawPool.Alloc(sizeof(DrawRecord));
            if (!item)
                break;
            // Shifted only after the dirty test, which compares scene coordinates.
            g.x -= m_rcView.left;
            g.y -= m_rcView.top;
            *tail = new (item) DrawRecord{g, sprite, nullptr};
            tail = &(*tail)->pNext;
        }
        m_dirty.Clear();
    }
    if (FindModule(MODULE_ID_PAINT))
        SendCoreMessage(MODULE_ID_PAINT, PAINT_MSG_RENDER_FRAME, ParamOf(frame), 0);
    else
        ReleaseRenderFrame(frame); // no painter to take it
}
