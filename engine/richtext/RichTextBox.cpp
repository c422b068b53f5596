/*
 * Shows rich text on two canvases, a background and a text canvas above it, and keeps the content
 * as a linked list of elements taken from a pool. Create makes the canvases, and SetStyle then
 * binds events and adds the selection, caret and scroll bars that the style asks for. New content
 * is appended as elements, laid out and repainted. Events from the canvases and bars come back to
 * OnEvent, which passes them to the selection, scrolling and link operations. m_objectMap ties
 * elements to scene objects, so freeing an element also deletes its object.
 */
#include "engine/richtext/RichTextBox.h"

#include "engine/modules/input/InputState.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/ScrollBar.h"
#include "engine/objects/WidgetSupport.h"
#include "engine/richtext/HyperLink.h"
#include "engine/richtext/InlineObject.h"
#include "engine/richtext/KeyboardProbe.h"
#include "engine/richtext/RichTextEvents.h"

#include <cmath>
#include <cstring>

namespace {
constexpr DWORD ELEMENTS_PER_CHUNK = 1024;
constexpr DWORD LINK_TEXT_CANVAS = 0x1980A3;
// Separate links for the text canvas and the bars, both hung on the back canvas.
constexpr DWORD LINK_SCROLL_BAR = 0x190A3;
// Deleted with the text canvas like the box's other parts, and the caret on it with it.
constexpr DWORD LINK_SELECTION_CANVAS = 0x19C0A2 | LINK_DELETE;
constexpr COLORREF BACK_KEY = 0xFFFFFF;
constexpr COLORREF TEXT_KEY = 0xFF00FF;
constexpr int32_t PROP_FONT_SIZE = 5;
constexpr int32_t PROP_VBAR_FIRST = 22;
constexpr int32_t PROP_HBAR_FIRST = 27;
constexpr int32_t CACHE_TOP_NONE = 0x0F000000;
} // namespace

RichTextBox::RichTextBox() { m_pool.Init(sizeof(RichElement), ELEMENTS_PER_CHUNK); }

// Gives back the memory of all elements at once, without visiting them one by one.
RichTextBox::~RichTextBox() { m_pool.Destroy(); }

//---- Creation and style ----

void RichTextBox::Create(int32_t width, int32_t height, DWORD style, DWORD n)
{
    m_nWidth = width;
    m_nHeight = height;
    GameObject::Resize(width, height);
    m_pBack = CreateCanvas(width, height, BACK_KEY);
    m_pText = CreateCanvas(width, height, TEXT_KEY);
    if (!m_pBack || !m_pText)
        return;
    // A small step above the background; the selection canvas and inline objects are placed
    // another 0.01 above the text.
    m_pText->SetDepth(m_pBack->GetDepth() + 0.01);
    SetTarget(m_pBack, LINK_PART);
    m_pBack->AddChild(m_pText, LINK_TEXT_CANVAS);
    m_dwCreateArg = n;
    // Needs both canvases: SetStyle binds the mouse events on the text canvas and hangs the
    // selection and scroll bars on them.
    SetStyle(style);
    Resize(width, height);
    m_nFaceCount = 0;
    AddFace("宋体");
    AddFace("黑体");
    AddFace("幼圆");
    // A missing or zero property keeps the size the box already has.
    const int32_t size = GetIntProperty(PROP_FONT_SIZE);
    if (size > 0)
        m_nFontSize = size;
    Clear();
}

void RichTextBox::SetStyle(DWORD style)
{
    m_dwStyle = style;
    SetFocusable(1);
    if (m_pText)
        m_pText->BindEvent(EVENT_MOUSE_MOVE, GetId(), EVENT_MOUSE_MOVE, 0, 0);
    // These are bound on the box itself, while the mouse events of the text are bound on its
    // canvas and forwarded to the box's id.
    for (DWORD id : {EVENT_FOCUS_LOST, EVENT_WHEEL_AWAY, EVENT_WHEEL_TOWARDS})
        BindEvent(id, GetId(), id, 0, 0);
    if (style & RICH_SELECTABLE) {
        EnableSelection(true);
        // Made once and kept, so that a later SetStyle does not stack a second selection canvas on
        // the text.
        if (!m_pSelection && m_pText) {
            m_pSelection = CreateCanvas(10, 10, TEXT_KEY);
            if (m_pSelection) {
                m_pSelection->SetDepth(m_pText->GetDepth() + 0.01);
                m_pSelection->SetColor(RICH_SELECTION_COLOR, 1.0);
                m_pSelection->Show();
                m_pSelection->AddFlags(OBJECT_FLAG_INVERT);
                m_pText->AddChild(m_pSelection, LINK_SELECTION_CANVAS);
            }
        }
        // The caret sits on the selection canvas, so it can only be made after it. An editable
        // style without RICH_SELECTABLE therefore gets no caret here.
        if (style & RICH_EDITABLE)
            CreateCaret();
    }
    if (style & RICH_SCROLLBARS) {
        CreateScrollBar();
        UpdateScrollBars();
    } else {
        // The pointers are cleared together with the deletion, since CreateScrollBar takes a
        // non-null pointer to mean that the bar exists.
        for (ScrollBar** bar : {&m_pVBar, &m_pHBar}) {
            if (*bar)
                DeleteObject(*bar, FALSE);
            *bar = nullptr;
        }
        m_bVBarShown = m_bHBarShown = false;
    }
    if (style & RICH_EXTRA) {
        CreateExtra();
    } else if (m_pExtra) {
        DeleteObject(m_pExtra, FALSE);
        m_pExtra = nullptr;
    }
}

void RichTextBox::EnableSelection(bool on)
{
    if (on) {
        if (m_pText)
            for (DWORD id : {EVENT_LBUTTON_DOWN, EVENT_LBUTTON_UP, EVENT_LDRAG, EVENT_LDOUBLE_CLICK})
                m_pText->BindEvent(id, GetId(), id, 0, 0);
        // The keyboard goes to the box and not to its canvas, so this binding is made on the box.
        BindEvent(EVENT_KEY_DOWN, GetId(), EVENT_KEY_DOWN, 0, 0);
        m_dwStyle |= RICH_SELECTABLE;
    } else {
        if (m_pText)
            for (DWORD id : {EVENT_LBUTTON_DOWN, EVENT_LDRAG, EVENT_LDOUBLE_CLICK})
                m_pText->UnbindEvent(id);
        UnbindEvent(EVENT_KEY_DOWN);
        m_dwStyle &= ~RICH_SELECTABLE;
    }
}

void RichTextBox::EnableLinks(bool on)
{
    if (on)
        m_dwStyle |= RICH_LINKS;
    else
        m_dwStyle &= ~RICH_LINKS;
}

void RichTextBox::CreateScrollBar()
{
    // A horizontal bar is made only for a single-line box that has none yet. In all other cases
    // the vertical bar is made, unless it already exists.
    const bool horizontal = (m_dwStyle & RICH_SINGLE_LINE) && !m_pHBar;
    if (!horizontal && m_pVBar)
        return;
    if (!m_pBack)
        return;
    const int32_t first = horizontal ? PROP_HBAR_FIRST : PROP_VBAR_FIRST;
    // The five skin names are consecutive properties: track, thumb, thumb icon and the two
    // buttons. The vertical thumb is 22 + 1 = 23 and the horizontal one 27 + 1 = 28.
    auto skin = [&](int32_t offset) {
        const char* name = GetStringProperty(first + offset);
        return GetImageRef(name ? name : "", 0);
    };
    auto* bar = new ScrollBar();
    AddToScene(bar);
    // A bar that did not get into the scene has no other owner, so it is deleted here.
    if (!bar->IsRegistered()) {
        delete bar;
        return;
    }
    const ImageRef back = skin(0);
    // Only the thickness comes from the track image; the length of 100 is a starting value.
    if (horizontal)
        bar->Create(GetId(), 100, back.height, 0, 0);
    else
        bar->Create(GetId(), back.width, 100, 1, 0);
    m_pBack->AddChild(bar, LINK_SCROLL_BAR);
    bar->SetTrackImage(back);
    bar->SetThumbImage(skin(1));
    bar->SetThumbIcon(skin(2));
    if (horizontal) {
        bar->CreateLeftButton(skin(3));
        bar->CreateRightButton(skin(4));
        m_pHBar = bar;
    } else {
        bar->CreateUpButton(skin(3));
        bar->CreateDownButton(skin(4));
        m_pVBar = bar;
    }
    // Starts hidden; SetStyle calls UpdateScrollBars straight after creating it.
    bar->Hide();
    bar->Refresh();
}

void RichTextBox::SetTextColor(COLORREF color)
{
    m_crText = color;
    // The caret is a drawn canvas, so a new colour shows only after its rectangle is filled again.
    if (m_pCaret) {
        m_pCaret->SetColor(color, 1.0);
        m_pCaret->DrawRect(0, 0, m_pCaret->GetCanvasWidth(), m_pCaret->GetCanvasHeight(), TRUE, 0);
    }
}

void RichTextBox::SetFontSize(int32_t size) { m_nFontSize = size; }

// Stored as zero or a negative number whatever the sign given: 4 and -4 both become -4.0.
void RichTextBox::SetLineSpacing(int32_t pixels) { m_dLineSpacing = -std::abs(static_cast<double>(pixels)); }

void RichTextBox::SetTextOffset(int32_t x, int32_t y)
{
    m_nOffsetX = x;
    m_nOffsetY = y;
    // The view size stays the same; the call is made so that the new offset is applied.
    Resize(m_nViewWidth, m_nViewHeight);
}

void RichTextBox::UpdateViewRect()
{
    if (!m_pText)
        return;
    // The canvas position is its centre, and half sizes round up so that an odd size loses no
    // pixel. A view 101 wide centred at x = 200 gets 51 on each side, from 149 to 251.
    const double halfW = std::ceil(m_nViewWidth / 2.0);
    const double halfH = std::ceil(m_nViewHeight / 2.0);
    m_rcView = RECT{static_cast<LONG>(m_pText->GetX() - halfW), static_cast<LONG>(m_pText->GetY() - halfH),
                    static_cast<LONG>(m_pText->GetX() + halfW), static_cast<LONG>(m_pText->GetY() + halfH)};
    m_pText->SetClipRect(m_rcView);
    // Shown objects hold their own copy of the clip, so each one needs the new rectangle or it
    // would be cut at the old place. An inline object takes it through SetObjectClip, which
    // subclasses can override.
    for (DWORD id : m_shownObjects)
        if (auto* object = dynamic_cast<InlineObject*>(FindObject(id)))
            object->SetObjectClip(&m_rcView);
        else if (GameObject* other = FindObject(id))
            other->SetClipRect(m_rcView);
}

void RichTextBox::MoveTo(double x, double y)
{
    // The move comes first because UpdateViewRect reads the text canvas's new position.
    Control::MoveTo(x, y);
    UpdateViewRect();
}

void RichTextBox::MoveBy(double dx, double dy)
{
    Control::MoveBy(dx, dy);
    UpdateViewRect();
}

void RichTextBox::SetDraggable(BOOL)
{
    if (m_pBack)
        m_pBack->BindEvent(EVENT_LDRAG, GetId(), EVENT_DRAG_MOVE, 0, 0);
}

void RichTextBox::Invalidate(DWORD) { Repaint(); }

void RichTextBox::SetMaxLines(int32_t count)
{
    m_nMaxLines = count < 0 ? 0 : count;
    TrimAndScroll();
}

void RichTextBox::SetBackSize(int32_t width, int32_t height)
{
    if (!m_pBack)
        return;
    // Create sizes the canvas alone: SetSize would hand the size on to the scroll bar linked to it.
    m_pBack->Create(width, height, BACK_KEY, nullptr);
    PaintBackground();
}

void RichTextBox::SetBackColor(COLORREF color)
{
    // Colour and image exclude each other, so setting one clears the other's style bit.
    m_dwStyle = (m_dwStyle & ~RICH_BACK_IMAGE) | RICH_BACK_COLOR;
    m_crBack = color;
    PaintBackground();
}

void RichTextBox::SetBackImage(const char* name)
{
    // Replaces a colour left by SetBackColor, because PaintBackground uses m_crBack as the key
    // colour in both modes.
    m_crBack = TEXT_KEY;
    m_dwStyle = (m_dwStyle & ~RICH_BACK_COLOR) | RICH_BACK_IMAGE;
    m_strBackImage = name ? name : "";
    PaintBackground();
}

void RichTextBox::DrawBackImage(ImageRef ref, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (m_pBack)
        m_pBack->DrawImage(&ref, x, y, width, height, 0.0, 1.0);
}

void RichTextBox::PaintBackground()
{
    if (!m_pBack)
        return;
    // The key colour is set before Clear, and the image is drawn onto the cleared canvas.
    m_pBack->SetKeyColor(m_crBack);
    m_pBack->Clear();
    if (m_dwStyle & RICH_BACK_IMAGE)
        DrawBackImage(GetImageRef(m_strBackImage.c_str(), 0), 0, 0, 0, 0);
    m_pBack->Refresh();
}

double RichTextBox::GetObjectDepth() { return m_pText ? m_pText->GetDepth() + 0.01 : GetDepth(); }

void RichTextBox::AddFace(const char* name)
{
    // Names beyond the table's capacity are ignored without notice.
    if (!name || m_nFaceCount >= RICH_FACE_COUNT)
        return;
    std::strncpy(m_faces[m_nFaceCount], name, RICH_FACE_BYTES - 1);
    // strncpy writes no terminator when the name fills the buffer, so it is added by hand.
    m_faces[m_nFaceCount][RICH_FACE_BYTES - 1] = '\0';
    ++m_nFaceCount;
}

//---- Adding text and objects ----

void RichTextBox::AddOwnedText(char* text)
{
    // Takes over a buffer made with new[]. A null pointer is harmless, as AddText returns at once
    // and delete[] ignores it. AddText is virtual, so an edit box still applies its length limit.
    AddText(text);
    delete[] text;
}

void RichTextBox::AddText(const char* text)
{
    if (!text || !*text)
        return;
    // Typed text replaces the selection; a line arriving in a read-only box leaves it.
    if (IsEditable() && m_pSelFirst) {
        DeleteForward();
        ClearSelection();
    } else if (!IsEditable()) {
        // Forgets an old caret position, so that arriving lines are not inserted in the middle of
        // the text.
        m_pCaretElement = nullptr;
    }
    AppendMarkup(text);
    AfterLayout();
    Repaint();
}

void RichTextBox::AddObject(GameObject* object)
{
    if (!object)
        return;
    // Sent before the element is made, so an object that handles the request can resize itself
    // first. In a 200 x 100 view, a 300 x 50 object is too wide and receives 200 and 100.
    if (object->GetWidth() > m_nViewWidth || object->GetHeight() > m_nViewHeight)
        SendEvent(ObjectEvent{object->GetId(), EVENT_FIT_TO_VIEW, static_cast<EngineParam>(m_nViewWidth),
                              static_cast<EngineParam>(m_nViewHeight)});
    // Typed text replaces the selection; a line arriving in a read-only box leaves it.
    if (IsEditable() && m_pSelFirst) {
        DeleteForward();
        ClearSelection();
    } else if (!IsEditable()) {
        m_pCaretElement = nullptr;
    }
    // The pending run starts empty, so LayoutPending places only this object. If no element could
    // be made, the run stays empty.
    m_pPendFirst = m_pPendLast = nullptr;
    m_nPendCount = 0;
    if (RichElement* element = AddObjectElement(object))
        AppendElement(element);
    LayoutPending();
    AfterLayout();
    Repaint();
}

//---- Freeing ----

void RichTextBox::ForgetElement(RichElement* element)
{
    // Drops the pointers the box holds to an element about to go. The caret moves on to the
    // following element, or to null after the last one, which is why this must run while
    // element->next is still valid.
    if (element == m_pViewTop)
        m_pViewTop = nullptr;
    if (element == m_pCaretElement)
        m_pCaretElement = element->next;
    // Losing either boundary ends the whole selection, since its range can no longer be walked.
    if (m_pSelFirst && (element == m_pSelFirst || element == m_pSelEnd))
        ClearSelection();
}

void RichTextBox::FreeElement(RichElement* element)
{
    if (!element)
        return;
    // Comes first, while the element's links can still be read; the pool takes the element back at
    // the very end.
    ForgetElement(element);
    if (element->IsObject()) {
        // Found by id and not through a kept pointer, so an object that has already gone is simply
        // skipped.
        if (GameObject* object = FindObjectOf(element))
            DeleteObject(object, FALSE);
        m_objectMap.erase(element);
    }
    // The link object is filed in the map under the first element of its link, so it goes when
    // that element does. Freeing a later character leaves the link in place.
    if ((element->flags & ELEMENT_LINK_FIRST) && (element->flags & ELEMENT_LINK)) {
        auto entry = m_objectMap.find(element);
        if (entry != m_objectMap.end()) {
            // Without this the box would go on treating a deleted link as the one under the mouse.
            if (entry->second == m_dwHoverLink)
                m_dwHoverLink = 0;
            if (GameObject* link = FindObject(entry->second))
                DeleteObject(link, FALSE);
            m_objectMap.erase(entry);
        }
    }
    m_pool.Free(element);
}

void RichTextBox::Clear()
{
    BeginRedraw();
    ClearSelection();
    // Has to run before the pool is reset, because it reads the object ids from the elements.
    for (RichElement* e = m_pHead; e; e = e->next)
        if (e->IsObject())
            if (GameObject* object = FindObjectOf(e))
                DeleteObject(object, FALSE);
    // The map also holds the link objects, which are filed under their first element.
    for (const auto& entry : m_objectMap)
        if (GameObject* object = FindObject(entry.second))
            DeleteObject(object, FALSE);
    m_objectMap.clear();
    m_nCursorX = m_nCursorY = 0;
    m_nContentTop = m_nScrollX = m_nScrollY = 0;
    m_nContentWidth = m_nContentHeight = 0;
    m_nLineHeight = m_nLineCount = m_nElementCount = 0;
    m_nCacheTop = CACHE_TOP_NONE;
    m_pHead = m_pLast = m_pCaretElement = m_pViewTop = nullptr;
    m_pPendFirst = m_pPendLast = nullptr;
    m_nPendCount = 0;
    m_dwHoverLink = 0;
    // Keeps the first two faces and frees the other slots, so the next AddFace writes slot 2.
    // Create ends with Clear, so a new box starts this way too.
    if (m_nFaceCount > 2)
        m_nFaceCount = 2;
    if (m_pText) {
        m_pText->Clear();
        m_pText->Refresh();
    }
    // Takes back all elements in one step, which is valid only now that no member points to one.
    m_pool.Reset();
    UpdateScrollBars();
    // A visible caret is put back at the start of the empty text.
    if (IsCaretShown())
        SetCaret(nullptr);
}

GameObject* RichTextBox::FindObjectOf(const RichElement* element)
{
    return element && element->dwObjectId ? FindObject(element->dwObjectId) : nullptr;
}

void RichTextBox::OnFocusLost()
{
    // The text position is given up with the focus, not just the drawn caret.
    m_pCaretElement = nullptr;
    HideCaret();
    if (m_dwStyle & RICH_HIDE_ON_BLUR) {
        Hide();
        Refresh();
    }
}

DWORD RichTextBox::LoadUrl(const char*, const char*, int32_t, const char*) { return 0; }

//---- Events ----

DWORD RichTextBox::OnEvent(const ObjectEvent& event)
{
    const InputState* state = nullptr;
    // Only for input events is param2 an input state; for others, such as EVENT_RICH_INLINE, it is
    // a plain number. When no state is found, the mouse handlers run with 0, 0.
    if (IsBindableInputEvent(event.dwEventId))
        state = EventInputState(*this, event);
    const int32_t x = state ? state->x : 0;
    const int32_t y = state ? state->y : 0;
    switch (event.dwEventId) {
    case EVENT_MOUSE_MOVE:
        OnMouseMove(x, y);
        return 1;
    case EVENT_LBUTTON_DOWN:
        OnMouseDown(x, y);
        return 1;
    case EVENT_LBUTTON_UP:
        OnMouseUp(x, y);
        return 1;
    case EVENT_LDRAG:
        // Checked again here, so a drag does nothing once the style bit is off, even if the
        // binding is still there.
        if (m_dwStyle & RICH_SELECTABLE)
            OnDrag(x, y);
        return 1;
    case EVENT_LDOUBLE_CLICK:
        OnDoubleClick(x, y);
        return 1;
    case EVENT_WHEEL_AWAY:
        ScrollUp();
        return 1;
    case EVENT_WHEEL_TOWARDS:
        ScrollDown();
        return 1;
    case EVENT_KEY_DOWN:
        if (state) {
            // Lets OnKey read Control as it was when the key was pressed, and ends before the
            // event returns.
            const KeyEventScope keyEvent(state);
            OnKey(state->dwKeyDown, state->dwKeyFlags);
        }
        return 1;
    case EVENT_FOCUS_LOST:
        OnFocusLost();
        return 1;
    case EVENT_SCROLL_CHANGED:
        // The bar counts from 0, while multi-line content starts at m_nContentTop. With a content
        // top of 40, bar position 25 scrolls to 65; a single-line box uses the position as it is.
        if (const auto* position = ParamPtr<const ScrollPosition>(event.param1))
            ScrollTo((IsSingleLine() ? 0 : m_nContentTop) + static_cast<int32_t>(position->position));
        return 0;
    case EVENT_SCROLL_UP:
        ScrollUp();
        return 1;
    case EVENT_SCROLL_DOWN:
        ScrollDown();
        return 1;
    case EVENT_SCROLL_LEFT:
    case EVENT_SCROLL_RIGHT:
        ScrollSideways(event.dwEventId == EVENT_SCROLL_RIGHT);
        return 1;
    case EVENT_NOTIFY:
    case EVENT_RICH_TEXT:
        // The sender gives the buffer away with the event; it must come from new[], as
        // AddOwnedText deletes it.
        AddOwnedText(ParamPtr<char>(event.param1));
        return 1;
    case EVENT_RICH_REDRAW:
        Redraw(true);
        return 1;
    case EVENT_RICH_COPY:
        CopySelection();
        return 1;
    case EVENT_RICH_INLINE:
        OnInlineEvent(static_cast<int32_t>(event.param1), static_cast<int32_t>(event.param2));
        return 1;
    case EVENT_RICH_CLEAR:
        Clear();
        return 1;
    case EVENT_RICH_OPEN_LINK_TEXT:
        // Only an element still in this box's list is read.
        if (RichElement* element = ParamPtr<RichElement>(event.param1); IsInList(element))
            OpenLinkText(element);
        return 0;
    case EVENT_OPEN_LINK: {
        // The heap copy posted by a link or an inline button. It is freed as soon as OpenLink
        // returns, so OpenLink must not keep the pointer.
        char* url = ParamPtr<char>(event.param1);
        OpenLink(url);
        delete[] url;
        return 0;
    }
    default:
        return Control::OnEvent(event);
    }
}
