// The caret, its composition window and the editing operations of the rich text box.
#include "engine/core/GameCore.h"
#include "engine/objects/CanvasObject.h"
#include "engine/richtext/InlineObject.h"
#include "engine/richtext/RichTextBox.h"
#include "platform/display/Ime.h"

#include <algorithm>

namespace {
constexpr DWORD LINK_CARET = 0x1C0A3;
constexpr DWORD CARET_BLINK_MS = 500;
} // namespace

//---- Caret ----

void RichTextBox::CreateCaret()
{
    // Does nothing when the caret exists already, so repeated calls are harmless. Without a
    // selection canvas there is nothing to link the caret to.
    if (m_pCaret || !m_pSelection)
        return;
    m_pCaret = CreateCanvas(1, 10, 0);
    if (!m_pCaret)
        return;
    m_pCaret->SetDepth(m_pSelection->GetDepth() + 0.01);
    m_pCaret->SetClipRect(m_rcView);
    m_pSelection->AddChild(m_pCaret, LINK_CARET);
    m_pCaret->Hide();
}

bool RichTextBox::IsCaretShown() const { return m_pCaret && m_pCaret->IsShown(); }

void RichTextBox::SetCaret(RichElement* e)
{
    // Stands the caret in front of e; null means behind the last element. The position is stored
    // even without a caret canvas, because LayoutPending inserts at m_pCaretElement.
    m_pCaretElement = e;
    if (!m_pCaret || !m_pText)
        return;
    const int32_t left = static_cast<int32_t>(m_pText->GetLeft());
    const int32_t top = static_cast<int32_t>(m_pText->GetTop());
    int32_t x, h, bottom;
    if (e) {
        // Layout coordinates turn into canvas positions by adding the text canvas corner and
        // taking off the scroll. With top 100, lineTop 40, scroll 20 and height 16, bottom is 136.
        x = left + e->x - m_nScrollX;
        h = e->LineHeight();
        bottom = top + e->lineTop - m_nScrollY + h;
    } else if (const RichElement* k = m_pLast) {
        h = k->LineHeight();
        // Behind a final line break the caret belongs on the line below, which has no element yet.
        // A 16 pixel break at lineTop 40 puts it from 56 to 72.
        if (k->IsLineBreak() && !IsSingleLine()) {
            x = left + 1;
            bottom = top + k->lineTop - m_nScrollY + k->height + h;
        } else {
            x = left + k->x + k->width - m_nScrollX;
            bottom = top + k->lineTop - m_nScrollY + h;
        }
    } else {
        x = left + 1;
        h = IsSingleLine() ? m_nViewHeight : m_nFontSize;
        bottom = top + h;
    }
    // An element's line can measure 0, and a canvas needs at least one row.
    h = std::clamp(h, 1, 4096);
    if (m_pCaret->GetCanvasHeight() != h)
        m_pCaret->Create(1, h, 0, nullptr);
    m_pCaret->SetSize(1, h);
    for (int32_t row = 0; row < h; ++row)
        m_pCaret->SetPixel(0, row, m_crText);
    m_pCaret->SetClipRect(m_rcView);
    m_pCaret->Show();
    // MoveTo takes the centre, so half the height comes off the bottom: 136 and 16 give 128.
    m_pCaret->MoveTo(x + 1, bottom - h / 2);
    m_pCaret->Refresh();
    // The old blink is ended first, so that pulses do not pile up as the caret moves.
    StopObjectActions(m_pCaret->GetId());
    AlphaPulse(m_pCaret, 1.0, -1, CARET_BLINK_MS, 1.0, 0.0, nullptr);
    // The input method shows what is being composed next to the caret.
    const HWND window = GetCore() ? GetCore()->GetMainWindow() : HWND{};
    // The context is null when the window has none; one that was obtained must be released again.
    if (HIMC context = ImmGetContext(window)) {
        COMPOSITIONFORM form{};
        form.dwStyle = CFS_POINT;
        form.ptCurrentPos = POINT{static_cast<LONG>(m_pCaret->GetLeft()), static_cast<LONG>(m_pCaret->GetTop())};
        ImmSetCompositionWindow(context, &form);
        ImmReleaseContext(window, context);
    }
}

void RichTextBox::HideCaret()
{
    if (!m_pCaret)
        return;
    // m_pCaretElement is left alone, so the position outlives the hiding.
    StopObjectActions(m_pCaret->GetId());
    m_pCaret->Hide();
    m_pCaret->Refresh();
}

//---- Caret movement ----

void RichTextBox::CaretLeft()
{
    if (m_bDragging)
        return;
    // The selection runs from m_pSelFirst up to, but not including, m_pSelEnd. The first key press
    // only collapses it to its start.
    if (m_pSelFirst && m_pSelFirst != m_pSelEnd) {
        RichElement* first = m_pSelFirst;
        ClearSelection();
        SetCaret(first);
        return;
    }
    if (!IsCaretShown() || !m_pHead || m_pCaretElement == m_pHead)
        return;
    // From the end of the text, where m_pCaretElement is null, this gives the last element.
    RichElement* p = PreviousElement(m_pCaretElement);
    if (!p)
        return;
    m_pCaretElement = p;
    if (p->x < m_nScrollX) {
        m_nScrollX = p->x;
        Repaint();
    } else if (p->y < m_nScrollY) {
        ScrollUp();
    } else {
        SetCaret(p);
    }
}

void RichTextBox::CaretRight()
{
    if (m_bDragging)
        return;
    if (m_pSelFirst && m_pSelFirst != m_pSelEnd) {
        // The end is exclusive, so the caret lands right behind the selected text; null stands for
        // the end of the text.
        RichElement* end = m_pSelEnd;
        ClearSelection();
        SetCaret(end);
        return;
    }
    if (!IsCaretShown() || !m_pCaretElement)
        return;
    RichElement* n = m_pCaretElement->next;
    m_pCaretElement = n;
    if (!n) {
        ScrollToEnd();
        SetCaret(nullptr);
        return;
    }
    if (!IsSingleLine()) {
        if (n->Bottom() > m_nScrollY + m_nViewHeight)
            ScrollDown();
        else
            SetCaret(n);
        return;
    }
    const int32_t r = n->x + n->width;
    if (r + 2 > m_nViewWidth + m_nScrollX) {
        m_nScrollX = std::max(0, r - m_nViewWidth - 1);
        Repaint();
    } else {
        SetCaret(n);
    }
}

void RichTextBox::CaretUp()
{
    if (!m_pHead || m_bDragging)
        return;
    // Unlike CaretLeft, this goes on after collapsing the selection and moves up from its start.
    if (m_pSelFirst && m_pSelFirst != m_pSelEnd) {
        RichElement* first = m_pSelFirst;
        ClearSelection();
        SetCaret(first);
    }
    if (!IsCaretShown())
        return;
    POINT target;
    const RichElement* k = m_pLast;
    if (!m_pCaretElement && k->IsLineBreak()) {
        // The caret stands on the empty line below the break: up is the break's line.
        target = POINT{0, k->lineTop};
    } else {
        // From the end of a line of text the caret goes to the line above, as from inside it.
        const int32_t lineTop = m_pCaretElement ? m_pCaretElement->lineTop : k->lineTop;
        const int32_t x = m_pCaretElement ? m_pCaretElement->x : k->x + k->width;
        if (lineTop <= m_pHead->lineTop)
            return;
        // Climbs row by row until another line answers. With lines at 0 to 16 and from 20, rows 19
        // to 16 still yield the lower line, so y stops at 15, the last row of the upper one.
        const RichElement* line = FindElementAtY(lineTop);
        int32_t y = lineTop;
        while (y > m_nContentTop) {
            --y;
            if (FindElementAtY(y) != line)
                break;
        }
        target = POINT{x, y};
    }
    RichElement* t = FindCaretElement(target.x, target.y);
    if (!t)
        t = LastOfLine(FindElementAtY(target.y));
    if (!t)
        return;
    // ScrollUp moves a limited distance. If the target line is still above the view afterwards,
    // SetCaret is left out.
    if (t->lineTop < m_nScrollY)
        ScrollUp();
    if (t->lineTop >= m_nScrollY)
        SetCaret(t);
}

void RichTextBox::CaretDown()
{
    if (!m_pHead || m_bDragging)
        return;
    if (m_pSelFirst && m_pSelFirst != m_pSelEnd) {
        RichElement* end = m_pSelEnd;
        ClearSelection();
        SetCaret(end);
    }
    if (!IsCaretShown())
        return;
    RichElement* c = m_pCaretElement;
    // Finds the first element of the next line. A null c leaves n null too, which the test below
    // treats like the last line.
    RichElement* n = c;
    while (n && n->lineTop == c->lineTop)
        n = n->next;
    if (!c || !n) {
        ScrollToEnd();
        SetCaret(nullptr);
        return;
    }
    RichElement* t = FindCaretElement(c->x, n->lineTop);
    if (!t)
        t = LastOfLine(FindElementAtY(n->lineTop));
    if (!t)
        return;
    if (t->Bottom() >= m_nScrollY + m_nViewHeight)
        ScrollDown();
    SetCaret(t);
}

//---- Deleting ----

void RichTextBox::DeleteRange(RichElement* from, RichElement* to)
{
    // Deletes from up to, but not including, to; a null to deletes through the end. Precondition:
    // from is in this list and to comes after it.
    if (!from)
        return;
    if (to == from)
        to = from->next;
    // For A B C D and the range B to D, A is kept, B and C are freed, D is laid out again behind
    // A, and the caret stands before D.
    RichElement* p = DetachFrom(from);
    AppendRun(FreeRun(from, to));
    m_pCaretElement = p ? p->next : m_pHead;
}

void RichTextBox::DeleteElement(RichElement* element)
{
    if (element)
        DeleteRange(element, element->next);
}

void RichTextBox::DeleteAt(int32_t index) { DeleteElement(ElementAt(index)); }

void RichTextBox::DeleteForward()
{
    if (!m_pHead)
        return;
    if (m_pSelFirst && m_pSelFirst != m_pSelEnd) {
        DeleteRange(m_pSelFirst, m_pSelEnd);
        ClearSelection();
        SetCaret(m_pCaretElement);
        Recount();
        Repaint();
        return;
    }
    if (!IsCaretShown())
        return;
    if (m_pCaretElement)
        DeleteRange(m_pCaretElement, m_pCaretElement->next);
    // AppendRun skips its own Recount when no tail is left, so the totals are brought up to date
    // here.
    Recount();
    Repaint();
}

void RichTextBox::Backspace()
{
    if (!m_pHead)
        return;
    if (m_pSelFirst && m_pSelFirst != m_pSelEnd) {
        DeleteForward();
        return;
    }
    if (!IsCaretShown() || m_pCaretElement == m_pHead)
        return;
    RichElement* p = PreviousElement(m_pCaretElement);
    if (!p)
        return;
    // Scrolls back by the width about to vanish, so 30 less 8 gives 22. It has to come before
    // DeleteRange, which frees p.
    if (m_nScrollX > 0)
        m_nScrollX = std::max(0, m_nScrollX - p->width);
    DeleteRange(p, p->next);
    Recount();
    Repaint();
}

void RichTextBox::RemoveObject(DWORD objectId, BOOL deleteIt)
{
    RichElement* e = m_pHead;
    while (e && !(e->IsObject() && e->dwObjectId == objectId))
        e = e->next;
    // An id of 0 marks an element that has given up its object, so it cannot be searched for.
    if (!e || objectId == 0)
        return;
    // This must precede DeleteRange: m_objectMap is keyed by the element's address, which is no
    // longer valid once e is freed.
    if (!deleteIt) {
        // The object lives on: it leaves the text canvas and the box's lists.
        e->dwObjectId = 0;
        m_objectMap.erase(e);
        m_shownObjects.erase(std::remove(m_shownObjects.begin(), m_shownObjects.end(), objectId), m_shownObjects.end());
        if (m_pText)
            m_pText->RemoveChild(objectId);
    }
    DeleteRange(e, e->next);
}

//---- Hiding ----

void RichTextBox::HideAt(int32_t index)
{
    RichElement* e = ElementAt(index);
    if (!e)
        return;
    // Only the flag changes here; the other elements keep their places until the next layout. An
    // embedded object is a canvas child of its own and has to be hidden separately.
    e->flags |= ELEMENT_HIDDEN;
    m_pViewTop = nullptr;
    if (GameObject* object = e->IsObject() ? FindObjectOf(e) : nullptr)
        object->Hide();
}

void RichTextBox::ShowAt(int32_t index)
{
    if (RichElement* e = ElementAt(index))
        e->flags &= ~ELEMENT_HIDDEN;
    m_pViewTop = nullptr;
}

void RichTextBox::ShowAll()
{
    for (RichElement* e = m_pHead; e; e = e->next)
        e->flags &= ~ELEMENT_HIDDEN;
    m_pViewTop = nullptr;
}

//---- Splicing ----

RichElement* RichTextBox::PreviousElement(RichElement* element)
{
    // Null stands for the position behind the last element. The head is returned as its own
    // predecessor, so callers that need a real one must test for it first, as DetachFrom does.
    if (!element)
        return m_pLast;
    if (element == m_pHead)
        return m_pHead;
    for (RichElement* e = m_pHead; e; e = e->next)
        if (e->next == element)
            return e;
    return nullptr;
}

RichElement* RichTextBox::DetachFrom(RichElement* element)
{
    if (!element || !m_pHead)
        return nullptr;
    // The cached view top may lie in the part being cut off.
    m_pViewTop = nullptr;
    RichElement* p = nullptr;
    if (element != m_pHead) {
        p = PreviousElement(element);
        if (!p)
            return nullptr; // not in the list
    }
    // The tail keeps its links and leaves the count as a whole; AppendRun adds back what survives.
    for (RichElement* e = element; e; e = e->next)
        --m_nElementCount;
    if (!p) {
        m_nCursorX = 0;
        m_nCursorY = m_nContentTop;
        m_nLineHeight = 0;
        m_pHead = m_pLast = nullptr;
        return nullptr;
    }
    // The cursor goes to where the element stood, so the next run continues there. The line height
    // covers only what stays on that line, and is 0 if the element began it.
    m_nCursorX = element->x;
    m_nCursorY = element->lineTop;
    m_nLineHeight = p->lineTop == element->lineTop ? p->LineHeight() : 0;
    m_pLast = p;
    p->next = nullptr;
    return p;
}

void RichTextBox::AppendRun(RichElement* first)
{
    if (!first)
        return;
    int32_t length = 1;
    RichElement* last = first;
    while (last->next) {
        last = last->next;
        ++length;
    }
    // The run is linked before LayoutRun, which may walk from m_pHead to reach earlier elements of
    // the same line.
    if (m_pLast)
        m_pLast->next = first;
    else
        m_pHead = first;
    m_pLast = last;
    const POINT end = LayoutRun(m_nCursorX, m_nCursorY, first, length);
    m_nCursorX = end.x;
    m_nCursorY = end.y;
    m_nElementCount += length;
    // LayoutRun adds to the line count even for lines laid out a second time; counting afresh
    // removes the duplicates.
    Recount();
}

RichElement* RichTextBox::FreeRun(RichElement* from, RichElement* to)
{
    RichElement* e = from;
    while (e && e != to) {
        // The link is read before the element is freed. The list's head and last pointers are not
        // updated here, so the run must be detached beforehand.
        RichElement* next = e->next;
        FreeElement(e);
        e = next;
    }
    return e;
}
