// Repainting the visible part of the rich text box into its text canvas, with the glyph
// cache that lets a redraw copy glyphs that were already on screen.
#include "engine/objects/CanvasObject.h"
#include "engine/richtext/InlineObject.h"
#include "engine/richtext/RichTextBox.h"
#include "engine/richtext/RichTextEvents.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {
constexpr DWORD REPAINT_DELAY_MS = 5;
constexpr DWORD LINK_TEXT_CANVAS = 0x1980A3;
} // namespace

// Merges bursts of requests into one delayed redraw: the first schedules an event and sets the
// pending flag, later ones return at once until Redraw clears it. Immediate boxes draw before this
// returns and schedule nothing.
void RichTextBox::Repaint()
{
    if (m_bRepaintPending)
        return;
    if (m_dwStyle & RICH_IMMEDIATE) {
        Redraw(true);
        return;
    }
    const ObjectEvent redraw{GetId(), EVENT_RICH_REDRAW, 0, 0};
    // Without the object module nothing can be drawn, and nothing stays pending.
    m_bRepaintPending = Wait(REPAINT_DELAY_MS, &redraw) != 0;
}

// Undoes the previous redraw's object placement before anything new is drawn. Objects are looked
// up by id, so one deleted since then is skipped; DrawElement fills the emptied list again.
void RichTextBox::BeginRedraw()
{
    if (!m_pText)
        return;
    m_pText->Clear();
    for (DWORD id : m_shownObjects) {
        if (GameObject* object = FindObject(id)) {
            object->Hide();
            object->Refresh();
            m_pText->RemoveChild(id);
        }
    }
    m_shownObjects.clear();
    m_pText->Refresh();
}

void RichTextBox::Redraw(bool useCache)
{
    // Cleared before the canvas check, since a flag left set would make Repaint ignore every later
    // request.
    m_bRepaintPending = false;
    if (!m_pText)
        return;
    if (IsEditable())
        useCache = false;
    m_dwRedrawTime = Now();
    if (m_pCaret && m_pCaret->IsShown())
        SetCaret(m_pCaretElement);
    const size_t viewPixels = static_cast<size_t>(m_nViewWidth) * m_nViewHeight;
    // Old pixels help only if the old and new views overlap. With a view 200 high, scrolling from
    // 100 to 250 leaves rows 250 to 299 in common; scrolling to 300 leaves none. The copy must
    // come before BeginRedraw, which clears the canvas.
    if (useCache && std::abs(m_nScrollY - m_nCacheTop) < m_nViewHeight && m_cache.size() == viewPixels &&
        m_pText->GetPixels() && m_pText->GetCanvasWidth() == m_nViewWidth &&
        m_pText->GetCanvasHeight() == m_nViewHeight)
        std::memcpy(m_cache.data(), m_pText->GetPixels(), viewPixels * 4);
    else
        useCache = false;
    BeginRedraw();
    RichElement* last = nullptr;
    m_pViewTop = FindElementAtY(m_nScrollY);
    for (RichElement* e = m_pViewTop; e; e = e->next) {
        last = e;
        if (e->y >= m_nScrollY + m_nViewHeight)
            break;
        // An element outside the view sideways is skipped without ending the walk, because later
        // lines may still reach into view.
        if (e->IsShown() && e->x + e->width >= m_nScrollX && e->x < m_nScrollX + m_nViewWidth)
            DrawElement(e, useCache);
    }
    // Marks how far this pass got, for the next redraw's cache test. If the last element is at
    // (40, 60), text later added at (48, 60) lies past the mark and is drawn afresh.
    m_ptCacheBound = last ? POINT{last->x, last->y} : POINT{0, 0};
    m_pText->Refresh();
    Refresh();
    // Updated only after the walk, because DrawElement still needs the old top to find rows in the
    // cache.
    m_nCacheTop = m_nScrollY;
    if (m_bDragging && m_pSelFirst)
        SelectRange(m_pSelFirst, m_pSelEnd);
    UpdateScrollBars();
}

void RichTextBox::DrawElement(RichElement* e, bool useCache)
{
    if (e->flags & (ELEMENT_NOT_DRAWN | ELEMENT_HIDDEN))
        return;
    if (e->IsObject()) {
        GameObject* object = FindObjectOf(e);
        if (!object)
            return;
        auto* inlineObject = dynamic_cast<InlineObject*>(object);
        if (inlineObject)
            inlineObject->SetObjectClip(&m_rcView);
        else
            object->SetClipRect(m_rcView);
        if (IsShown()) {
            if (inlineObject)
                inlineObject->ShowObject(m_dwRedrawTime);
            else
                object->Show();
        }
        object->SetDepth(m_pText->GetDepth() + 0.001);
        // The target is the middle of the element's box, with halves rounded up: a width of 15
        // adds 8.
        object->MoveTo(static_cast<int32_t>(m_pText->GetLeft()) + e->x - m_nScrollX + (e->width + 1) / 2,
                       static_cast<int32_t>(m_pText->GetTop()) + e->y - m_nScrollY + (e->height + 1) / 2);
        object->Refresh();
        m_pText->AddChild(object, LINK_TEXT_CANVAS);
        m_shownObjects.push_back(object->GetId());
        return;
    }
    if (e->IsLineBreak())
        return;
    const int32_t h = e->height;
    // A glyph is copied only if its full height lies inside both the old and the new view and it
    // is not past the last pass's mark.
    const bool cached = useCache && m_nCacheTop <= e->y && e->y + h < m_nCacheTop + m_nViewHeight &&
                        m_nScrollY <= e->y && e->y + h < m_nScrollY + m_nViewHeight &&
                        (e->y < m_ptCacheBound.y || (e->y == m_ptCacheBound.y && e->x <= m_ptCacheBound.x));
    if (cached) {
        const int32_t left = std::max(0, e->x);
        const int32_t right = std::min(m_nViewWidth, e->x + e->width);
        auto* pixels = reinterpret_cast<DWORD*>(m_pText->GetPixels());
        for (int32_t row = 0; row < h && right > left; ++row) {
            // With the cache top at 100 and the scroll at 110, a glyph at y 120 is read from cache
            // row 20 and written to canvas row 10.
            const size_t from = static_cast<size_t>(e->y - m_nCacheTop + row) * m_nViewWidth + left;
            const size_t to = static_cast<size_t>(e->y - m_nScrollY + row) * m_nViewWidth + left;
            std::memcpy(pixels + to, m_cache.data() + from, static_cast<size_t>(right - left) * 4);
        }
        return;
    }
    m_pText->SetItalic((e->flags & ELEMENT_ITALIC) != 0);
    m_pText->SetFont(e->height, (e->flags & ELEMENT_BOLD) ? 700 : 400, e->face ? e->face : "");
    m_pText->SetUnderline((e->flags & ELEMENT_UNDERLINE) != 0);
    m_pText->SetColor(e->color, 1.0);
    const bool masked = (m_dwStyle & RICH_MASKED) != 0;
    // A double-byte character is masked by two asterisks, one for each byte.
    const char* text = masked ? ((e->flags & ELEMENT_DOUBLE_BYTE) ? "**" : "*") : e->text;
    m_pText->DrawText(e->x - m_nScrollX, e->y - m_nScrollY, text);
}
