/*
 * Keeps the list of areas to redraw short by merging a new rectangle into the first stored one
 * that fits.
 */
#include "engine/objects/DirtyRectList.h"

#include "engine/objects/RectOps.h"

void DirtyRectList::Add(const RECT& rect, const RECT& view)
{
    RECT cut;
    if (!IntersectRects(rect, view, &cut))
        return;
    if (m_rects.empty()) {
        m_rects.push_back(cut);
        return;
    }
    for (RECT& e : m_rects) {
        const RECT u = UnionRects(rect, e);
        if (RectsEqual(u, rect)) {
            e = rect;
            return;
        }
        if (RectsEqual(u, e))
            return;
        // The union also takes in any gap: {0,0,10,10} and {0,50,10,60} become {0,0,10,60}.
        if ((rect.left == e.left && rect.right == e.right) || (rect.top == e.top && rect.bottom == e.bottom)) {
            e = u;
            return;
        }
    }
    m_rects.push_back(rect);
}
