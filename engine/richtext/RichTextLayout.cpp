// Line breaking, the bounded line history, resizing and scrolling of the rich text box.
#include "engine/objects/CanvasObject.h"
#include "engine/objects/ObjectModule.h"
#include "engine/objects/ScrollBar.h"
#include "engine/richtext/InlineObject.h"
#include "engine/richtext/RichTextBox.h"
#include "engine/richtext/RichTextEvents.h"
#include "platform/gdi/LineBreak.h"

#include <algorithm>
#include <climits>

namespace {
constexpr COLORREF TEXT_KEY = 0xFF00FF;
constexpr double BAR_DEPTH_ABOVE_BACK = 0.2;
} // namespace

//---- Helpers ----

RichElement* RichTextBox::NextShown(RichElement* e)
{
    // Hidden elements passed over take e's coordinates as they are at this call, because PlaceLine
    // skips them and would leave them unplaced.
    RichElement* n = e->next;
    while (n && !n->IsShown()) {
        n->x = e->x;
        n->y = e->y;
        n->lineTop = e->lineTop;
        n = n->next;
    }
    return n;
}

int32_t RichTextBox::NextLineTop(int32_t y, int32_t h) const
{
    // A spacing of 0 or more is a fraction of the line height, a negative one a number of pixels.
    // For y 100 and h 20, 0.5 gives 130 and -4 gives 124.
    if (m_dLineSpacing >= 0)
        return static_cast<int32_t>(y + (1.0 + m_dLineSpacing) * h);
    return static_cast<int32_t>(y + h - m_dLineSpacing);
}

int32_t RichTextBox::LineGap(int32_t h) const
{
    // The gap alone, by the same rule: 10 pixels and 4 pixels for the two spacings in
    // NextLineTop's example.
    return m_dLineSpacing >= 0 ? static_cast<int32_t>(h * m_dLineSpacing) : static_cast<int32_t>(-m_dLineSpacing);
}

RichElement* RichTextBox::FindElementAtY(int32_t y)
{
    // Elements of a line share their bottom, so the first match is the first shown element of its
    // line. A y in the gap between two lines yields the lower line; a y below the text yields
    // null.
    for (RichElement* e = WalkStart(y); e; e = e->next)
        if (e->IsShown() && e->Bottom() > y)
            return e;
    return nullptr;
}

// m_pViewTop is a shortcut into the list. Code that cuts, hides or moves elements must set it to
// null, as DetachFrom, HideAt and Resize do.
RichElement* RichTextBox::WalkStart(int32_t y) const
{
    // Lines follow each other without overlap, so no element before the first one of a
    // line above y can hold y.
    return m_pViewTop && m_pViewTop->lineTop <= y ? m_pViewTop : m_pHead;
}

RichElement* RichTextBox::LastOfLine(RichElement* element)
{
    if (!element)
        return nullptr;
    // Hidden elements count as well, since they carry the lineTop given to them by NextShown.
    while (element->next && element->next->lineTop == element->lineTop)
        element = element->next;
    return element;
}

bool RichTextBox::IsInList(const RichElement* element) const
{
    // Compares addresses without reading through the argument, so a pointer to an element already
    // freed may be asked about. An address used again by a new element would match.
    if (!element)
        return false;
    for (const RichElement* e = m_pHead; e; e = e->next)
        if (e == element)
            return true;
    return false;
}

bool RichTextBox::ComesBefore(const RichElement* a, const RichElement* b) const
{
    if (a == b)
        return false;
    // Whichever of the two is met first decides. A null b acts as the end of the text: every a in
    // the list comes before it.
    for (const RichElement* e = m_pHead; e; e = e->next) {
        if (e == a)
            return true;
        if (e == b)
            return false;
    }
    return false;
}

RichElement* RichTextBox::ElementAt(int32_t index)
{
    // Indexes start at 0 and include hidden elements, so the bound relies on an up-to-date
    // m_nElementCount.
    if (index < 0 || index >= m_nElementCount)
        return nullptr;
    RichElement* e = m_pHead;
    for (int32_t i = 0; e && i < index; ++i)
        e = e->next;
    return e;
}

//---- Layout ----

void RichTextBox::PlaceLine(RichElement* start, RichElement* stop, int32_t x, int32_t lineTop, int32_t lineHeight)
{
    for (RichElement* e = start; e && e != stop; e = e->next) {
        if (!e->IsShown())
            continue;
        e->x = x;
        e->lineTop = lineTop;
        // Elements of different height stand on a common bottom. With lineTop 40 and line height
        // 20, an element 12 high gets y 48 and ends at 60.
        e->y = lineTop + lineHeight - e->height;
        x += e->Advance();
    }
}

namespace {

uint32_t BreakKeyOf(const RichElement* e)
{
    // Line breaks and objects have no character to look up and get the key 0.
    if (e->flags & ELEMENT_DOUBLE_BYTE)
        return LineBreakKey(e->text, 2);
    return e->flags & ELEMENT_SINGLE_BYTE ? LineBreakKey(e->text, 1) : 0;
}

// The summed advance and the tallest height of the shown elements from start up to stop.
int32_t AdvanceOf(const RichElement* start, const RichElement* stop)
{
    int32_t x = 0;
    for (const RichElement* e = start; e && e != stop; e = e->next)
        x += e->IsShown() ? e->Advance() : 0;
    return x;
}

int32_t TallestOf(const RichElement* start, const RichElement* stop)
{
    int32_t height = 0;
    for (const RichElement* e = start; e && e != stop; e = e->next)
        height = e->IsShown() ? std::max<int32_t>(height, e->height) : height;
    return height;
}

} // namespace

RichElement* RichTextBox::LineEndBefore(RichElement* start, RichElement* next)
{
    // Returns the element that is to start the next line. If the rule allows a break before next,
    // that is next itself. Otherwise it is the last allowed place, and what follows it moves down
    // together with next. With no allowed place the text is split at the view's edge.
    LineBreakRule rule;
    RichElement* place = nullptr;
    for (RichElement* e = start; e && e != next; e = e->next) {
        if (!e->IsShown())
            continue;
        // A break before start is not considered: it would leave an empty line and move everything
        // on unchanged.
        if (e != start && rule.AllowsBreakBefore(BreakKeyOf(e)))
            place = e;
        rule.Add(BreakKeyOf(e));
    }
    return rule.AllowsBreakBefore(BreakKeyOf(next)) || !place ? next : place;
}

POINT RichTextBox::LayoutRun(int32_t x, int32_t y, RichElement* first, int32_t count)
{
    // Places a run from the pen position x, y and returns the pen for the next run. In a view 100
    // wide, three elements of advance 40 and height 16 without line spacing go to x 0, x 40 and,
    // if a break is allowed there, x 0 on the line at 16. The result is {40, 16}, and
    // m_nLineHeight keeps the open line's height.
    if (first && !first->IsShown())
        first = NextShown(first);
    if (!first)
        return POINT{x, y};
    if (IsSingleLine()) {
        // A single line does not wrap: x grows past the view, and the loop runs to the end of the
        // list whatever count says.
        for (RichElement* e = first; e; e = e->next) {
            if (!e->IsShown())
                continue;
            e->x = x;
            x += e->Advance();
            e->y = std::max(0, e->lineTop - e->height + m_nViewHeight - 1);
            e->lineTop = y;
        }
        m_nContentWidth = std::max(m_nContentWidth, x);
        m_nLineHeight = m_nViewHeight;
        return POINT{x, y};
    }
    // Sums are compared as unsigned values, so a negative one reads as too wide.
    const auto view = static_cast<uint32_t>(m_nViewWidth);
    int32_t lineHeight = m_nLineHeight;
    const int32_t startHeight = m_nLineHeight;
    // A pen that is not at 0 means an earlier run left its line open, with its height in
    // m_nLineHeight.
    bool continues = x != 0;
    int32_t lineX = x;
    RichElement* lineStart = first;
    // A continued line whose height grew is placed again from its own first element.
    auto regrow = [&]() {
        // If the open line was 12 high and this run brings 20, the earlier elements must move down
        // by 8 to stay on the common bottom. The change of lineStart and lineX takes effect in the
        // PlaceLine call that follows.
        if (!continues || lineHeight <= startHeight)
            return;
        for (RichElement* e = m_pHead; e && e != first; e = e->next)
            if (e->IsShown() && e->lineTop == y) {
                lineStart = e;
                lineX = 0;
                break;
            }
        m_ptCacheBound = POINT{0, y - 1};
    };
    RichElement* e = first;
    for (int32_t i = 0; e && i < count; ++i) {
        const int32_t w = e->Advance();
        RichElement* n = nullptr;
        // The look-ahead further down closes full lines in advance, so this catches mainly the
        // first element of a run and elements wider than the view.
        if (static_cast<uint32_t>(x + w) > view) {
            // It does not fit on the line this run continues.
            if (x != 0 || continues) {
                ++m_nLineCount;
                y = NextLineTop(y, lineHeight);
            }
            x = 0;
            lineX = 0;
            lineHeight = 0;
            continues = false;
            lineStart = e;
            if (static_cast<uint32_t>(w) > view) {
                // Wider than the view: a line of its own at x 0, the next one below it.
                PlaceLine(e, e->next, 0, y, e->height);
                ++m_nLineCount;
                y += e->height;
                lineStart = n = NextShown(e);
                e = n;
                continue;
            }
        }
        bool ended = false;
        x += w;
        lineHeight = std::max<int32_t>(lineHeight, e->height);
        ended = e->IsLineBreak();
        n = NextShown(e);
        // Looks one element ahead. With x at 90 and a view of 100, a next advance of 10 stays on
        // the line and one of 11 ends it.
        if (n && i + 1 < count && !ended && static_cast<uint32_t>(x + n->Advance()) <= view) {
            e = n;
            continue;
        }
        // The last element leaves its line open for the next run, unless it breaks it.
        if (ended || (n && static_cast<uint32_t>(x + n->Advance()) > view)) {
            // What the rule keeps with n starts the next line with it.
            RichElement* end = ended ? n : LineEndBefore(lineStart, n);
            // Elements moved to the next line no longer count for this one's height. On a
            // continued line the old height remains the minimum, since the elements of earlier
            // runs are not between lineStart and end.
            if (end != n)
                lineHeight = std::max(continues ? startHeight : 0, TallestOf(lineStart, end));
            regrow();
            PlaceLine(lineStart, end, lineX, y, lineHeight);
            ++m_nLineCount;
            y = NextLineTop(y, lineHeight);
            // The elements carried over open the new line: if they are 25 wide, n follows at x 25.
            // When nothing is carried, end equals n and both sums are 0.
            x = AdvanceOf(end, n);
            lineX = 0;
            lineHeight = TallestOf(end, n);
            lineStart = end;
            continues = false;
            if (end != n && static_cast<uint32_t>(x + n->Advance()) > view) {
                // Too long for any line with n: n starts the line after.
                PlaceLine(end, n, 0, y, lineHeight);
                ++m_nLineCount;
                y = NextLineTop(y, lineHeight);
                x = 0;
                lineHeight = 0;
                lineStart = n;
            }
        }
        e = n;
    }
    // What is left is an open line. It is placed now but not counted, and its height is kept so
    // that the next run can continue it.
    if (lineStart && lineStart != e) {
        regrow();
        PlaceLine(lineStart, e, lineX, y, lineHeight);
        m_nContentWidth = std::max(m_nContentWidth, x);
        m_nLineHeight = lineHeight;
        return POINT{x, y};
    }
    // The last line was closed, so the next run starts a fresh one at x 0.
    m_nLineHeight = 0;
    return POINT{0, y};
}

void RichTextBox::LayoutPending()
{
    if (!m_pPendFirst)
        return;
    // The pending run is moved into locals and the members are cleared first, so it cannot be laid
    // out twice.
    RichElement* run = m_pPendFirst;
    RichElement* runLast = m_pPendLast;
    const int32_t runCount = m_nPendCount;
    m_pPendFirst = m_pPendLast = nullptr;
    m_nPendCount = 0;
    // With A B C, the caret before C and X pending, C is cut off, X is appended and then C again.
    // That gives A B X C with the caret still before C.
    if (m_pCaretElement && m_nElementCount > 0) {
        // An insertion before the caret: the tail is cut off and laid out again after it.
        RichElement* tail = m_pCaretElement;
        DetachFrom(tail);
        AppendRun(run);
        AppendRun(tail);
        m_pCaretElement = tail;
        return;
    }
    if (m_pLast)
        m_pLast->next = run;
    else
        m_pHead = run;
    // Appending at the end lays out only the new run; the elements before it are touched only if
    // they share its first line.
    const POINT end = LayoutRun(m_nCursorX, m_nCursorY, run, runCount);
    m_nCursorX = end.x;
    m_nCursorY = end.y;
    m_nElementCount += runCount;
    m_pLast = runLast;
    m_nContentHeight = m_pLast->Bottom() - m_nContentTop;
    TrimAndScroll();
}

void RichTextBox::DropFirstLine(bool* dropped)
{
    *dropped = false;
    if (!m_pHead)
        return;
    // Elements of one line end at the same bottom, so that value tells the first line from the
    // rest.
    const int32_t bottom = m_pHead->Bottom();
    RichElement* rest = m_pHead;
    while (rest && rest->Bottom() == bottom)
        rest = rest->next;
    if (!rest)
        return; // one line only
    int32_t freed = 0;
    while (m_pHead != rest) {
        RichElement* e = m_pHead;
        m_pHead = e->next;
        FreeElement(e);
        ++freed;
    }
    m_nElementCount -= freed;
    m_nContentHeight -= bottom - m_nContentTop;
    // The remaining elements keep their coordinates; the origin moves instead. Dropping a 16 pixel
    // line raises the content top from 0 to 16, so vertical positions are to be read relative to
    // m_nContentTop.
    m_nContentTop = bottom;
    m_nScrollY = std::max(m_nScrollY, m_nContentTop);
    --m_nLineCount;
    *dropped = true;
}

void RichTextBox::TrimAndScroll()
{
    // Stops when no line can go (a single line is kept even when the limit is lower).
    bool dropped = true;
    // The limit is applied before the height is measured, because dropping lines moves the content
    // top.
    while (m_nLineCount > m_nMaxLines && dropped)
        DropFirstLine(&dropped);
    m_nContentHeight = m_pLast ? std::max(0, m_pLast->Bottom() - m_nContentTop) : 0;
    if (m_nContentHeight > m_nViewHeight && m_pLast) {
        if (IsEditable()) {
            const int32_t h = m_pLast->LineHeight();
            m_nContentHeight += std::max(m_nBottomMargin, NextLineTop(0, h));
        } else {
            m_nContentHeight += m_nBottomMargin;
        }
    }
    // Text that fits the view completely has nothing to scroll.
    if (m_nContentHeight < m_nViewHeight)
        m_nScrollY = m_nContentTop;
}

void RichTextBox::AfterLayout()
{
    if ((m_dwStyle & RICH_AUTO_HEIGHT) && m_pText) {
        // Resize calls this method again. The recursion ends once the view is as high as the
        // content.
        if (GetScreenHeight() - GetHeight() > m_nContentHeight && m_nContentHeight != m_nViewHeight) {
            const double top = m_pText->GetTop();
            Resize(m_nViewWidth, m_nContentHeight);
            // Resize keeps the centre, so growing from 100 to 140 would lift the top by 20. Moving
            // by the difference puts the top back, and the view rectangle has to follow.
            m_pText->MoveBy(0, top - m_pText->GetTop());
            UpdateViewRect();
            Refresh();
        }
    }
    if (!(m_dwStyle & RICH_KEEP_IN_VIEW))
        return;
    if (!IsSingleLine()) {
        // A null caret element means the end of the text. Otherwise the box scrolls only if the
        // caret's line reaches outside the view.
        if (!m_pCaretElement)
            ScrollToEnd();
        else if (m_pCaretElement->lineTop + m_pCaretElement->height >= m_nScrollY + m_nViewHeight ||
                 m_pCaretElement->lineTop < m_nScrollY)
            ScrollTo(m_pCaretElement->lineTop);
        return;
    }
    // Two pixels stay free behind the right edge. With r at 150 and a view of 100 the scroll
    // becomes 52, which shows the edge at 98.
    const int32_t r = m_pCaretElement ? m_pCaretElement->x + m_pCaretElement->width : m_nContentWidth;
    if (r - m_nScrollX >= m_nViewWidth)
        m_nScrollX = r - m_nViewWidth + 2;
}

void RichTextBox::Resize(int32_t width, int32_t height)
{
    if (!m_pText || width < 1 || height < 1)
        return;
    const double cx = GetX();
    const double cy = GetY();
    int32_t viewW = width;
    int32_t viewH = height;
    double textX = cx + m_nOffsetX;
    double textY = cy + m_nOffsetY;
    if ((m_dwStyle & RICH_SCROLLBARS) && m_pVBar && m_bVBarShown) {
        // The bar takes its width out of the box. For a width of 200 and a bar of 16 the text gets
        // 184 and its centre moves 8 to the left, while the bar's centre lies 92 to the right of
        // the box's centre.
        const double bar = m_pVBar->GetWidth();
        viewW = static_cast<int32_t>(width - bar);
        textX -= bar / 2;
        m_pVBar->MoveTo(textX + viewW / 2.0 + bar / 2, textY);
        m_pVBar->Resize(bar, height);
    } else if ((m_dwStyle & RICH_SCROLLBARS) && m_pHBar && m_bHBarShown) {
        const double bar = m_pHBar->GetHeight();
        viewH = static_cast<int32_t>(height - bar);
        textX = cx;
        textY = cy - bar / 2;
        m_pHBar->MoveTo(textX, textY + viewH / 2.0 + bar / 2);
        m_pHBar->Resize(width, bar);
    }
    // A bar may use up the whole box; the view size, the canvases and the cache are then left as
    // they were.
    if (viewW < 1 || viewH < 1)
        return;
    m_nViewWidth = viewW;
    m_nViewHeight = viewH;
    ObjectModule* objects = GetObjectModule();
    FontRenderer* renderer = objects ? objects->GetFontRenderer() : nullptr;
    // Create sizes the canvases alone: SetSize would hand the view's size on to the
    // pictures and the caret linked to them.
    m_pText->Create(viewW, viewH, TEXT_KEY, renderer);
    m_pText->MoveTo(textX, textY);
    TextStyle style{};
    m_pText->GetStyle(&style);
    style.bWrap = FALSE; // each element is drawn alone at its own place
    m_pText->SetStyle(&style);
    m_pText->Clear();
    if (m_pSelection) {
        m_pSelection->Create(viewW, viewH, TEXT_KEY, renderer);
        m_pSelection->SetColor(RICH_SELECTION_COLOR, 1.0);
        m_pSelection->MoveTo(textX, textY);
        m_pSelection->Clear();
    }
    // Objects adapt to the new view before the layout, because their widths decide where lines
    // break.
    RefreshObjectElements();
    UpdateViewRect();
    m_cache.clear();
    // One entry for each pixel of the view. The cast makes the product a size_t, so it is not
    // computed in 32-bit int.
    m_cache.resize(static_cast<size_t>(viewW) * viewH);
    m_nCacheTop = 0x0F000000;
    m_pViewTop = nullptr;
    if (m_pHead) {
        // The element at the top of the view is looked up by the old coordinates. After the layout
        // its new y becomes the scroll position, so the same text stays in sight.
        RichElement* top = FindElementAtY(m_nScrollY);
        m_nCursorX = 0;
        m_nCursorY = m_nContentTop;
        m_nLineCount = 0;
        m_nLineHeight = 0;
        // The whole list is laid out from the content top, with line count and line height reset
        // so that nothing of the old layout is added in.
        const POINT end = LayoutRun(0, m_nContentTop, m_pHead, INT_MAX);
        m_nCursorX = end.x;
        m_nCursorY = end.y;
        if (top)
            m_nScrollY = top->y;
        m_nContentHeight = m_pLast->Bottom() - m_nContentTop;
        m_nContentWidth = IsSingleLine() ? std::max(m_nContentWidth, m_pLast->x + m_pLast->width) : m_nViewWidth;
        // Trimming comes first, as AfterLayout relies on the final content height.
        TrimAndScroll();
        AfterLayout();
    } else {
        m_nContentWidth = m_nContentHeight = 0;
        m_nScrollY = m_nContentTop;
    }
    UpdateViewRect();
    Redraw(false);
}

void RichTextBox::ScaleSizeBy(double fx, double fy)
{
    Control::ScaleSizeBy(fx, fy);
    // Text is broken into lines anew for the scaled view instead of being stretched. A side that
    // truncates to 0 makes Resize return without effect.
    Resize(static_cast<int32_t>(m_nViewWidth * fx), static_cast<int32_t>(m_nViewHeight * fy));
}

void RichTextBox::RefreshObjectElements()
{
    for (RichElement* e = m_pHead; e; e = e->next) {
        if (!e->IsObject())
            continue;
        GameObject* object = FindObjectOf(e);
        if (!object)
            continue;
        // The object may change its own size in answer to the event, so its size is read only
        // afterwards.
        SendEvent(ObjectEvent{object->GetId(), EVENT_FIT_TO_VIEW, static_cast<EngineParam>(m_nViewWidth),
                              static_cast<EngineParam>(m_nViewHeight)});
        // The fields hold 16 bits: a width of 70000 is stored as 65535 instead of wrapping round.
        e->width = static_cast<uint16_t>(std::clamp(object->GetWidth(), 0.0, 65535.0));
        e->height = static_cast<uint16_t>(std::clamp(object->GetHeight(), 0.0, 65535.0));
    }
}

void RichTextBox::Recount()
{
    m_nElementCount = 0;
    m_nLineCount = 0;
    m_nContentWidth = 0;
    const RichElement* previous = nullptr;
    for (RichElement* e = m_pHead; e; e = e->next) {
        ++m_nElementCount;
        if (!e->IsShown())
            continue;
        // A new lineTop marks a new line and counts the one before it. Three different lineTops
        // therefore give 2, the last line being left out as LayoutRun leaves out its open line.
        if (!previous || e->lineTop != previous->lineTop) {
            if (previous)
                ++m_nLineCount;
            // Overwritten at each line, so the last shown line decides the content height.
            m_nContentHeight = e->Bottom() - m_nContentTop;
        }
        m_nContentWidth = std::max(m_nContentWidth, e->x + e->Advance());
        previous = e;
    }
    if (!m_pHead)
        m_nContentHeight = 0;
}

//---- Scrolling ----

void RichTextBox::ScrollTo(int32_t position)
{
    // The position is a distance along x in a single-line box and a y coordinate otherwise. Both
    // are held within the content: with content top 32, height 300 and a view of 100, a request
    // for 400 ends at 232.
    if (IsSingleLine()) {
        m_nScrollX = std::max(position, 0);
        if (m_nContentWidth < m_nViewWidth)
            m_nScrollX = 0;
        else if (m_nScrollX + m_nViewWidth > m_nContentWidth)
            m_nScrollX = m_nContentWidth - m_nViewWidth;
    } else {
        m_nScrollY = std::max(position, m_nContentTop);
        if (m_nContentHeight < m_nViewHeight)
            m_nScrollY = m_nContentTop;
        else if (m_nScrollY + m_nViewHeight >= m_nContentTop + m_nContentHeight)
            m_nScrollY = m_nContentTop + m_nContentHeight - m_nViewHeight;
    }
    Repaint();
    // The selection is set again so that it matches the new scroll position.
    if (m_pSelFirst)
        SelectRange(m_pSelFirst, m_pSelEnd);
}

void RichTextBox::ScrollUp()
{
    if (IsSingleLine()) {
        // A single line moves by a whole view width; ScrollTo brings a negative target back to 0.
        if (m_nScrollX > 0)
            ScrollTo(m_nScrollX - m_nViewWidth);
        return;
    }
    if (m_nScrollY <= m_nContentTop)
        return;
    // An empty box has no line to measure.
    const RichElement* top = FindElementAtY(m_nScrollY);
    if (!top)
        return;
    // A step is three lines, measured by the one at the top of the view: 48 pixels for a height of
    // 16.
    ScrollTo(std::max(m_nScrollY - 3 * top->LineHeight(), m_nContentTop));
}

void RichTextBox::ScrollDown()
{
    if (IsSingleLine()) {
        if (m_nContentWidth >= m_nViewWidth)
            ScrollTo(m_nScrollX + m_nViewWidth);
        return;
    }
    if (m_nContentHeight < m_nViewHeight)
        return;
    const RichElement* top = FindElementAtY(m_nScrollY);
    if (!top)
        return;
    // The last step is cut short so that the view ends with the content.
    ScrollTo(std::min(m_nScrollY + 3 * top->LineHeight(), m_nContentTop + m_nContentHeight - m_nViewHeight));
}

void RichTextBox::ScrollSideways(bool right)
{
    // Only a single-line box scrolls sideways; its ScrollUp and ScrollDown move along x.
    if (!IsSingleLine())
        return;
    if (right)
        ScrollDown();
    else
        ScrollUp();
}

void RichTextBox::ScrollToTop()
{
    // The top is m_nContentTop rather than 0, since it moves down when DropFirstLine removes
    // lines.
    if (m_nScrollY == m_nContentTop)
        return;
    m_nScrollY = m_nContentTop;
    Repaint();
}

void RichTextBox::ScrollToEnd()
{
    if (IsSingleLine()) {
        // Content narrower than the view would give a negative scroll position.
        if (m_nContentWidth < m_nViewWidth)
            return;
        m_nScrollX = m_nContentWidth - m_nViewWidth;
    } else {
        if (m_nContentHeight < m_nViewHeight)
            return;
        m_nScrollY = m_nContentTop + m_nContentHeight - m_nViewHeight;
    }
    Repaint();
}

void RichTextBox::UpdateScrollBars()
{
    if (!(m_dwStyle & RICH_SCROLLBARS) || !m_pBack)
        return;
    // The step handed to the bars is the height in the text canvas's style, or 0 without a canvas.
    const int32_t step = m_pText ? [&] {
        TextStyle style{};
        m_pText->GetStyle(&style);
        return static_cast<int32_t>(style.nHeight);
    }()
                                 : 0;
    auto update = [&](ScrollBar* bar, bool* shown, bool vertical) {
        if (!bar)
            return;
        const int32_t content = vertical ? m_nContentHeight : m_nContentWidth;
        const int32_t view = vertical ? m_nViewHeight : m_nViewWidth;
        const double size = vertical ? bar->GetWidth() : bar->GetHeight();
        // Resize reads the shown flag to decide whether to take off the bar, so the flag is
        // changed before each Resize below. On hiding, the bar's size is added back, as in 184
        // plus 16; on showing, the present 200 is passed and Resize makes it 184.
        if (content <= view) {
            if (*shown) {
                bar->Hide();
                bar->Refresh();
                *shown = false;
                if (vertical)
                    Resize(static_cast<int32_t>(m_nViewWidth + size), m_nViewHeight);
                else
                    Resize(m_nViewWidth, static_cast<int32_t>(m_nViewHeight + size));
            }
        } else if (!*shown) {
            bar->SetDepth(m_pBack->GetDepth() + BAR_DEPTH_ABOVE_BACK);
            bar->Show();
            bar->Refresh();
            *shown = true;
            Resize(m_nViewWidth, m_nViewHeight);
        }
        // The bar counts from 0, so the content top is taken off the vertical position.
        const double position = vertical ? m_nScrollY - m_nContentTop : m_nScrollX;
        const double total = vertical ? m_nContentHeight : m_nContentWidth;
        // The page is the smaller of content and view, so it does not exceed the total: content 60
        // in a view of 100 gives 60.
        const double page =
            total <= (vertical ? m_nViewHeight : m_nViewWidth) ? total : (vertical ? m_nViewHeight : m_nViewWidth);
        bar->SetScroll(position, page, total, step);
    };
    // The vertical bar goes first: showing or hiding it lays the text out again, and the
    // horizontal one then reads the new sizes.
    update(m_pVBar, &m_bVBarShown, true);
    update(m_pHBar, &m_bHBarShown, false);
}
