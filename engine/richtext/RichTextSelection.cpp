// Hit tests, mouse selection, the clipboard and links of the rich text box.
#include "engine/core/GameCore.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/WidgetSupport.h"
#include "engine/richtext/HyperLink.h"
#include "engine/richtext/InlineObject.h"
#include "engine/richtext/KeyboardProbe.h"
#include "engine/richtext/RichTextBox.h"
#include "engine/util/EngineLog.h"
#include "platform/display/Clipboard.h"
#include "platform/display/DisplayWindows.h"
#include "platform/shell/Shell.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr DWORD KEY_C = 0x43;
} // namespace

//---- Hit tests ----

void RichTextBox::ScreenToText(POINT* point)
{
    if (!m_pText)
        return;
    // Text coordinates count from the start of the whole text, not of the view: with the text
    // object at 100, a scroll of 30 and a screen x of 150, x becomes 80.
    point->x = static_cast<LONG>(point->x - m_pText->GetLeft() + m_nScrollX);
    point->y = static_cast<LONG>(point->y - m_pText->GetTop() + m_nScrollY);
}

RichElement* RichTextBox::FindElementAtPoint(int32_t x, int32_t y)
{
    for (RichElement* e = WalkStart(y); e; e = e->next) {
        if (!e->IsShown())
            continue;
        // The cell takes in the spacing to the right and the line gap below, and starts at the
        // line's top rather than the element's own. The half-open ranges keep neighbours from both
        // matching.
        if (e->x <= x && x < e->x + e->Advance() && e->lineTop <= y && y < e->Bottom() + LineGap(e->LineHeight()))
            return e;
    }
    return nullptr;
}

// Decides which side of an element is nearer. With x 10, width 12 and advance 14, points 10 to 16
// give the element itself and 17 to 23 the next shown one. A true result with a null hit is valid:
// the point is behind the last shown element.
bool RichTextBox::HalfHit(RichElement* e, int32_t x, int32_t y, RichElement*& hit) const
{
    if (!(e->lineTop <= y && y < e->Bottom() + LineGap(e->LineHeight())))
        return false;
    if (e->x <= x && x <= e->x + e->width / 2)
        hit = e;
    else if (e->x + e->width / 2 < x && x < e->x + e->Advance())
        hit = NextShown(e);
    else
        return false;
    return true;
}

RichElement* RichTextBox::FindCaretElement(int32_t x, int32_t y)
{
    for (RichElement* e = WalkStart(y); e; e = e->next) {
        if (!e->IsShown())
            continue;
        if (RichElement* hit = nullptr; HalfHit(e, x, y, hit))
            return hit;
        // No half was hit, so the caret goes to the line's break, which is the line's end. Null,
        // after the loop, stands for the end of the text.
        if (!IsSingleLine() && e->IsLineBreak() && e->Bottom() > y)
            return e;
    }
    return nullptr;
}

// Finds the exclusive end of a selection. Beside a line it differs from FindCaretElement: it gives
// the first element of the next line, so the line break in between is part of the selection.
RichElement* RichTextBox::FindSelectionEnd(int32_t x, int32_t y)
{
    for (RichElement* e = WalkStart(y); e; e = e->next) {
        if (!e->IsShown())
            continue;
        if (RichElement* hit = nullptr; HalfHit(e, x, y, hit))
            return hit;
        RichElement* n = NextShown(e);
        if (n && n->lineTop > y)
            return n;
    }
    return nullptr;
}

//---- Selection ----

void RichTextBox::SelectRange(RichElement* first, RichElement* end)
{
    if (!first)
        return;
    if (first == end) {
        // Nothing lies between the two: no selection rather than an empty one that an edit
        // would read as one element.
        ClearSelection();
        return;
    }
    HideCaret();
    // The range runs from first up to but not including end; a null end means the end of the text.
    // It is stored before the m_pSelection check, so it holds even with no canvas to paint on.
    m_pSelFirst = first;
    m_pSelEnd = end;
    if (!m_pSelection)
        return;
    m_pSelection->Show();
    m_pSelection->Clear();
    for (RichElement* e = first; e && e != end; e = e->next) {
        if (!e->IsShown())
            continue;
        const int32_t left = e->x - m_nScrollX;
        const int32_t top = e->lineTop - m_nScrollY;
        const int32_t right = left + e->Advance();
        const int32_t bottom = e->Bottom() - m_nScrollY + LineGap(e->LineHeight());
        if (right > left && bottom > top)
            m_pSelection->DrawRect(left, top, right - 1, bottom - 1, TRUE, 0);
    }
    m_pSelection->Refresh();
}

void RichTextBox::ClearSelection()
{
    if (m_pSelection) {
        m_pSelection->Hide();
        m_pSelection->Clear();
        m_pSelection->Refresh();
    }
    m_pSelFirst = m_pSelEnd = nullptr;
    // Ends a drag as well, so OnMouseDown and OnDoubleClick set m_bDragging only after calling
    // this.
    m_bDragging = false;
}

void RichTextBox::SelectBetweenPoints()
{
    if (!m_bDragging)
        return;
    RichElement* a = FindCaretElement(m_ptDragStart.x, m_ptDragStart.y);
    RichElement* b = FindSelectionEnd(m_ptDragEnd.x, m_ptDragEnd.y);
    if (!a && !b)
        return;
    // The player may drag backwards, so the earlier element becomes the first. A null b is the end
    // of the text and comes last whatever a is.
    if (ComesBefore(a, b) || !b)
        SelectRange(a, b);
    else
        SelectRange(b, a);
}

void RichTextBox::SelectAll()
{
    if (m_pHead)
        SelectRange(m_pHead, nullptr);
}

// Walks from the head and starts a new word after each line break or single-byte space, until one
// comes at or after the target. In "ab cd" a click on d restarts at c and reaches the end of the
// text, so c and d are selected.
void RichTextBox::SelectWordAt(int32_t x, int32_t y)
{
    RichElement* target = FindElementAtPoint(x, y);
    if (!target)
        return;
    RichElement* word = nullptr;
    RichElement* delimiter = nullptr;
    bool passed = false;
    for (RichElement* e = m_pHead; e; e = e->next) {
        if (!word) {
            word = e;
            m_ptDragStart = POINT{e->x, e->y};
        }
        if (e == target)
            passed = true;
        if (e->IsLineBreak() || ((e->flags & ELEMENT_SINGLE_BYTE) && e->text[0] == ' ')) {
            delimiter = e;
            if (passed) {
                SelectRange(word, delimiter);
                return;
            }
            word = nullptr;
        }
        m_ptDragEnd = POINT{e->x + e->Advance(), e->y};
    }
    // The last word runs to the end of the text.
    if (passed && word)
        SelectRange(word, nullptr);
}

std::string RichTextBox::GetSelectionText()
{
    std::string text;
    for (RichElement* e = m_pSelFirst; e && e != m_pSelEnd; e = e->next) {
        if (!e->IsShown())
            continue;
        if (e->IsObject()) {
            if (auto* object = dynamic_cast<InlineObject*>(FindObjectOf(e)))
                text += object->GetDescription();
        } else {
            text.append(e->text, (e->flags & ELEMENT_DOUBLE_BYTE) ? 2 : 1);
        }
    }
    return text;
}

void RichTextBox::CopySelection()
{
    if ((m_dwStyle & RICH_MASKED) || m_bDragging)
        return;
    // What is copied is what the player sees highlighted.
    const std::string text = GetSelectionText();
    if (text.empty())
        return;
    HGLOBAL block = GlobalAlloc(GMEM_ZEROINIT, text.size() + 1);
    if (!block)
        return;
    if (auto* bytes = static_cast<char*>(GlobalLock(block))) {
        std::memcpy(bytes, text.data(), text.size());
        GlobalUnlock(block);
    }
    // Until SetClipboardData succeeds the block belongs to this method, and each failure frees it;
    // after that the system owns it and it must not be freed.
    if (!OpenClipboard(GetCore() ? GetCore()->GetMainWindow() : HWND{})) {
        GlobalFree(block);
        return;
    }
    EmptyClipboard();
    if (!SetClipboardData(CF_TEXT, block))
        GlobalFree(block);
    CloseClipboard();
}

void RichTextBox::PasteFromClipboard()
{
    if (!OpenClipboard(HWND{}))
        return;
    std::string text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const auto* bytes = static_cast<const char*>(GlobalLock(data))) {
            // Another program may have written this data without a terminator, so the block's size
            // bounds the search.
            text.assign(bytes, strnlen(bytes, GlobalSize(data)));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    AddText(text.c_str());
}

//---- Links ----

void RichTextBox::OpenLink(const char* url)
{
    if (!url || !*url)
        return;
    // Links come from other players and the server: the shell opens only web addresses and
    // the folders that the program allowed at start-up.
    const auto result =
        reinterpret_cast<intptr_t>(ShellExecuteA(HWND{}, nullptr, "iexplore", url, nullptr, SW_SHOWNORMAL));
    // ShellExecuteA reports success with a value above 32; 32 or lower is an error code.
    if (result <= 32)
        EngineLog("link not opened (%d): %s", static_cast<int>(result), url);
}

void RichTextBox::OpenLinkText(RichElement* element)
{
    std::string run;
    bool holds = false;
    // Collects each run of neighbouring link characters and opens the one that holds element. The
    // loop also runs once with e null, so a run that ends with the text is still opened.
    for (RichElement* e = m_pHead;; e = e->next) {
        if (e && (e->flags & ELEMENT_LINK_TEXT)) {
            run.append(e->text, (e->flags & ELEMENT_DOUBLE_BYTE) ? 2 : 1);
            holds = holds || e == element;
            continue;
        }
        if (holds) {
            OpenLink(run.c_str());
            return;
        }
        run.clear();
        if (!e)
            return;
    }
}

HyperLink* RichTextBox::FindLinkObject(RichElement* element)
{
    RichElement* start = nullptr;
    bool passed = false;
    // From the view's top line when the link starts there or below, else from the head.
    RichElement* from = element ? WalkStart(element->lineTop) : m_pHead;
    // This pass only tests whether a link start lies between the starting line and element. If
    // none does, the link began further up and the real search below has to start from the head.
    for (RichElement* e = from; e && !passed; e = e->next) {
        if (e->flags & ELEMENT_LINK_FIRST)
            start = e;
        passed = e == element;
    }
    if (!start)
        from = m_pHead;
    passed = false;
    start = nullptr;
    for (RichElement* e = from; e; e = e->next) {
        // The nearest link start at or before element counts. The test comes before passed is set,
        // so element may be the start itself.
        if (!passed && (e->flags & ELEMENT_LINK_FIRST))
            start = e;
        if (e == element)
            passed = true;
        if (passed && (e->flags & ELEMENT_LINK_LAST))
            break;
    }
    if (!passed || !start)
        return nullptr;
    const auto entry = m_objectMap.find(start);
    if (entry == m_objectMap.end())
        return nullptr;
    return dynamic_cast<HyperLink*>(FindObject(entry->second));
}

//---- Mouse and keys ----

void RichTextBox::ShowHandCursor() { ShowWidgetHandCursor(*this, true); }

void RichTextBox::HideHandCursor() { ShowWidgetHandCursor(*this, false); }

void RichTextBox::LeaveHoveredLink(int32_t x, int32_t y)
{
    if (!m_dwHoverLink)
        return;
    if (auto* link = dynamic_cast<HyperLink*>(FindObject(m_dwHoverLink)))
        link->HideHover(x, y);
    m_dwHoverLink = 0;
}

void RichTextBox::OnMouseMove(int32_t x, int32_t y)
{
    POINT point{x, y};
    ScreenToText(&point);
    RichElement* e = FindElementAtPoint(point.x, point.y);
    // There are two kinds of link: characters flagged ELEMENT_LINK_TEXT spell out their own
    // address and need no object, while ELEMENT_LINK ones belong to a HyperLink with hover
    // effects.
    if (e && (e->flags & ELEMENT_LINK_TEXT)) {
        ShowHandCursor();
        LeaveHoveredLink(point.x, point.y);
        return;
    }
    if (e && (e->flags & ELEMENT_LINK)) {
        HyperLink* link = FindLinkObject(e);
        if (!link)
            return;
        if (link->GetId() != m_dwHoverLink) {
            LeaveHoveredLink(point.x, point.y);
            link->ShowHover(point.x, point.y);
        }
        link->ShowLinkCursor(point.x, point.y);
        m_dwHoverLink = link->GetId();
        return;
    }
    HideHandCursor();
    LeaveHoveredLink(point.x, point.y);
}

void RichTextBox::OnMouseDown(int32_t x, int32_t y)
{
    SetFocusObject(GetId());
    POINT point{x, y};
    ScreenToText(&point);
    RichElement* e = FindCaretElement(point.x, point.y);
    if (e && (e->flags & ELEMENT_LINK_TEXT)) {
        OpenLinkText(e);
    } else if (e && (e->flags & ELEMENT_LINK)) {
        if (HyperLink* link = FindLinkObject(e))
            link->Activate(point.x, point.y);
    }
    if (m_dwStyle & RICH_SELECTABLE) {
        if (m_pSelFirst)
            ClearSelection();
        SetCaret(e);
        // Kept in text coordinates, so scrolling during the drag does not move the start.
        m_ptDragStart = m_ptDragEnd = point;
        m_bDragging = true;
    }
}

void RichTextBox::OnMouseUp(int32_t, int32_t) { m_bDragging = false; }

void RichTextBox::OnDrag(int32_t x, int32_t y)
{
    if (!(m_dwStyle & RICH_SELECTABLE) || !m_bDragging)
        return;
    const RECT& view = m_rcView;
    // Above the view the pointer counts as its top left corner and below as its bottom right one,
    // so the selection takes in the whole edge line.
    if (y < view.top) {
        x = view.left;
        y = view.top;
    } else if (y >= view.bottom) {
        x = view.right - 1;
        y = view.bottom - 1;
    } else {
        // The inner max keeps the upper bound from falling below the lower one in an empty view,
        // where std::clamp would be undefined.
        x = std::clamp<int32_t>(x, view.left, std::max<int32_t>(view.left, view.right - 1));
    }
    POINT point{x, y};
    ScreenToText(&point);
    // On the edge rows the text scrolls; m_nScrollY may have changed then, so the point is set to
    // the edge again.
    if (point.y == m_nScrollY) {
        ScrollUp();
        point.y = m_nScrollY;
    } else if (point.y == m_nScrollY + m_nViewHeight - 1) {
        ScrollDown();
        point.y = m_nScrollY + m_nViewHeight - 1;
    }
    if (point.x == m_nScrollX && m_nScrollX > 0) {
        m_nScrollX = std::max(0, m_nScrollX - m_nFontSize / 2);
        Repaint();
    } else if (point.x == m_nScrollX + m_nViewWidth - 1 && m_nContentWidth > m_nScrollX + m_nViewWidth) {
        m_nScrollX = std::min(m_nScrollX + m_nFontSize / 2, m_nContentWidth - m_nViewWidth);
        Repaint();
    }
    m_ptDragEnd = point;
    SelectBetweenPoints();
}

void RichTextBox::OnDoubleClick(int32_t x, int32_t y)
{
    if (!(m_dwStyle & RICH_SELECTABLE))
        return;
    POINT point{x, y};
    ScreenToText(&point);
    if (m_bDragging)
        ClearSelection();
    RichElement* e = FindElementAtPoint(point.x, point.y);
    if (!e)
        return;
    m_bDragging = true;
    if (e->flags & ELEMENT_DOUBLE_BYTE) {
        // A Chinese character is a word of its own, whichever half the first press hit.
        m_ptDragStart = POINT{e->x, e->y};
        m_ptDragEnd = POINT{e->x + e->Advance(), e->y};
        SelectRange(e, e->next);
    } else {
        SelectWordAt(point.x, point.y);
    }
    // Lowered again so that later moves leave the word selected and Ctrl+C works, which is refused
    // during a drag.
    m_bDragging = false;
}

void RichTextBox::OnKey(DWORD key, DWORD)
{
    if (!m_bDragging && key == KEY_C && IsControlKeyDown())
        CopySelection();
}
