/*
 * Turns the rich text box into an input field. Key and character events are caught in OnEvent
 * before the base class sees them; both first drop a shown hint, then edit the element list
 * through the inherited operations. Enter in a single-line box, or each edit under
 * RICH_SUBMIT_ALWAYS, builds the plain text and sends it to the submit target. Lengths are counted
 * in bytes of that plain text, so GetTextLength, GetPlainText and the length limit have to agree.
 */
#include "engine/richtext/RichEditBox.h"

#include "engine/modules/input/InputState.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/WidgetSupport.h"
#include "engine/richtext/KeyboardProbe.h"

#include <cstring>

namespace {
constexpr DWORD EDIT_STYLE = RICH_KEEP_IN_VIEW | RICH_SELECTABLE | RICH_EDITABLE | RICH_IMMEDIATE;
constexpr DWORD EDIT_CREATE_ARG = 512;
constexpr const char* OBJECT_TEXT = "[控件]";
// The bytes that GetTextLength counts and GetPlainText copies for each object; it must match
// OBJECT_TEXT or the buffer and its content drift apart.
constexpr int32_t OBJECT_TEXT_LENGTH = 6;

enum : DWORD {
    KEY_BACK = 8,
    KEY_TAB = 9,
    KEY_ENTER = 13,
    KEY_ESCAPE = 27,
    KEY_LEFT = 37,
    KEY_UP = 38,
    KEY_RIGHT = 39,
    KEY_DOWN = 40,
    KEY_DELETE = 46,
    KEY_V = 86,
};
} // namespace

void RichEditBox::Create(int32_t width, int32_t height, DWORD style)
{
    RichTextBox::Create(width, height, style | EDIT_STYLE, EDIT_CREATE_ARG);
    // Comes after the base Create, which may have set a size from the property sheet, so the
    // field's height decides the final size.
    SetFontSize(height - 2);
    SetFocusable(1);
    BindEvent(EVENT_CHAR, GetId(), EVENT_CHAR, 0, 0);
    Repaint();
}

void RichEditBox::SetSubmitTarget(DWORD objectId, DWORD eventId, BOOL hideOnSubmit)
{
    m_dwSubmitTarget = objectId;
    m_dwSubmitEvent = eventId;
    m_bHideOnSubmit = hideOnSubmit;
}

DWORD RichEditBox::OnEvent(const ObjectEvent& event)
{
    if (event.dwEventId == EVENT_KEY_DOWN) {
        OnKeyDown(EventInputState(*this, event));
        return 1;
    }
    if (event.dwEventId == EVENT_CHAR) {
        OnChar(EventInputState(*this, event));
        return 1;
    }
    return RichTextBox::OnEvent(event);
}

DWORD RichEditBox::ReadObjectTag(const std::string&) { return 0; }

void RichEditBox::AddText(const char* text)
{
    // A full box still takes text that replaces its selection (RichTextBox::AddText).
    if (m_nMaxLength > 0 && GetTextLength() >= m_nMaxLength && !HasSelection()) {
        OnLengthLimit();
        return;
    }
    RichTextBox::AddText(text);
    if (m_nMaxLength <= 0)
        return;
    // Drops one element at a time from the end, each worth 1, 2 or 6 bytes. With a limit of 5,
    // four single bytes and one double-byte character make 6, so that whole character goes and 4
    // bytes remain.
    while (GetTextLength() > m_nMaxLength && m_pLast)
        DeleteRange(m_pLast, nullptr);
    Repaint();
}

void RichEditBox::OnMouseDown(int32_t x, int32_t y)
{
    // The base places the caret first; clearing the hint afterwards resets it to the start of the
    // empty text.
    RichTextBox::OnMouseDown(x, y);
    ClearHint();
}

void RichEditBox::ClearHint()
{
    if (!m_bHintShown)
        return;
    Clear();
    m_bHintShown = false;
}

void RichEditBox::OnChar(const InputState* state)
{
    if (!state)
        return;
    ClearHint();
    // The low byte of dwChar comes first and the next one is the second half of a double-byte
    // character. For a single-byte character it is 0 and ends the string early.
    const char typed[3] = {static_cast<char>(state->dwChar & 0xFF), static_cast<char>((state->dwChar >> 8) & 0xFF), 0};
    if (!typed[0])
        return;
    // Each character is added alone, so a typed "<" or "#" has nothing to pair with.
    AddText(typed);
    if (m_dwStyle & RICH_SUBMIT_ALWAYS)
        Submit();
}

void RichEditBox::OnKeyDown(const InputState* state)
{
    if (!state)
        return;
    ClearHint();
    // Must outlive both calls below, as each may ask IsControlKeyDown and should get the state
    // recorded with this key.
    const KeyEventScope keyEvent(state);
    // Keys that OnEditKey does not take, such as Ctrl+C, go on to the base class.
    if (!OnEditKey(state->dwKeyDown, state->dwKeyFlags))
        OnKey(state->dwKeyDown, state->dwKeyFlags);
}

DWORD RichEditBox::OnEditKey(DWORD key, DWORD)
{
    switch (key) {
    case KEY_BACK:
        Backspace();
        if (m_dwStyle & RICH_SUBMIT_ALWAYS)
            Submit();
        return 1;
    case KEY_TAB:
        FocusNext();
        return 1;
    case KEY_ENTER:
        OnEnter();
        return 1;
    case KEY_ESCAPE:
        ReleaseFocus();
        return 1;
    case KEY_LEFT:
        CaretLeft();
        return 1;
    case KEY_UP:
        // Up and Down recall sent lines only in a single-line box with a history; an empty history
        // would make RecallHistory divide by zero.
        if (IsSingleLine() && (m_dwStyle & RICH_HISTORY) && !m_history.empty())
            RecallHistory(true);
        else
            CaretUp();
        return 1;
    case KEY_RIGHT:
        CaretRight();
        return 1;
    case KEY_DOWN:
        if (IsSingleLine() && (m_dwStyle & RICH_HISTORY) && !m_history.empty())
            RecallHistory(false);
        else
            CaretDown();
        return 1;
    case KEY_DELETE:
        DeleteForward();
        if (m_dwStyle & RICH_SUBMIT_ALWAYS)
            Submit();
        return 1;
    case KEY_V:
        // A plain V is left to the base class here; its letter arrives separately as EVENT_CHAR.
        if (!IsControlKeyDown())
            return 0;
        Paste();
        return 1;
    default:
        return 0;
    }
}

void RichEditBox::RecallHistory(bool back)
{
    Clear();
    const auto count = static_cast<int32_t>(m_history.size());
    // Wraps at both ends. With 3 lines, going back from index 0 gives (0 + 3 - 1) % 3 = 2, and
    // going forward from 2 gives 0.
    m_nHistoryIndex = back ? (m_nHistoryIndex + count - 1) % count : (m_nHistoryIndex + 1) % count;
    // A copy: AddText may not read from the history while it changes.
    const std::string line = m_history[static_cast<size_t>(m_nHistoryIndex)];
    AddText(line.c_str());
    // With the whole line selected, the next typed character replaces it.
    SelectAll();
}

void RichEditBox::OnEnter()
{
    // Without a full submit target, or in a multi-line box, Enter is an ordinary line break.
    if (IsSingleLine() && m_dwSubmitTarget && m_dwSubmitEvent) {
        Submit();
        if (m_bHideOnSubmit) {
            Hide();
            Refresh();
        }
        return;
    }
    AddText("\r\n");
}

void RichEditBox::Submit()
{
    // A fresh buffer for each submit. AddHistory makes its own copy, so it has to run before the
    // buffer is handed over.
    char* text = GetPlainText();
    if (m_dwStyle & RICH_HISTORY)
        AddHistory(text);
    // The receiver owns the text; when nobody receives it, it comes back here.
    if (!SendEvent(ObjectEvent{m_dwSubmitTarget, m_dwSubmitEvent, ParamOf(text), ParamOf(this)}) &&
        !FindObject(m_dwSubmitTarget))
        delete[] text;
}

void RichEditBox::AddHistory(const char* text)
{
    if (!(m_dwStyle & RICH_HISTORY) || !text)
        return;
    m_history.emplace_back(text);
    m_nHistoryIndex = static_cast<int32_t>(m_history.size()) - 1;
}

void RichEditBox::Paste()
{
    PasteFromClipboard();
    if (m_dwStyle & RICH_SUBMIT_ALWAYS)
        Submit();
}

void RichEditBox::FocusNext()
{
    if (m_pNextField)
        m_pNextField->TakeFocus();
}

void RichEditBox::ReleaseFocus() { SetFocusObject(0); }

int32_t RichEditBox::GetTextLength()
{
    int32_t length = 0;
    for (const RichElement* e = m_pHead; e; e = e->next) {
        if (e->flags & ELEMENT_DOUBLE_BYTE)
            length += 2;
        else if (e->flags & ELEMENT_SINGLE_BYTE)
            length += 1;
        else
            length += OBJECT_TEXT_LENGTH;
    }
    return length;
}

char* RichEditBox::GetPlainText()
{
    const int32_t length = GetTextLength();
    // The loop below takes the same branches as GetTextLength, so it fills exactly this length and
    // the extra byte holds the terminator.
    char* text = new char[static_cast<size_t>(length) + 1]();
    char* out = text;
    for (const RichElement* e = m_pHead; e; e = e->next) {
        if (e->flags & ELEMENT_DOUBLE_BYTE) {
            *out++ = e->text[0];
            *out++ = e->text[1];
        } else if (e->flags & ELEMENT_SINGLE_BYTE) {
            *out++ = e->text[0];
        } else {
            std::memcpy(out, OBJECT_TEXT, OBJECT_TEXT_LENGTH);
            out += OBJECT_TEXT_LENGTH;
        }
    }
    *out = '\0';
    return text;
}

void RichEditBox::SetPassword(BOOL on)
{
    if (on)
        m_dwStyle |= RICH_MASKED;
    else
        m_dwStyle &= ~RICH_MASKED;
}

void RichEditBox::SetNextField(RichEditBox* box) { m_pNextField = box; }

void RichEditBox::TakeFocus()
{
    BringToFront();
    SetFocusObject(GetId());
    // Shows the caret at its stored element; if a hint is then cleared, the caret moves to the
    // empty text.
    SetCaret(m_pCaretElement);
    ClearHint();
}

void RichEditBox::DisableEditing()
{
    m_dwStyle &= ~RICH_SELECTABLE;
    UnbindEvent(EVENT_CHAR);
    UnbindEvent(EVENT_KEY_DOWN);
}

void RichEditBox::EnableEditing()
{
    m_dwStyle |= RICH_SELECTABLE;
    BindEvent(EVENT_CHAR, GetId(), EVENT_CHAR, 0, 0);
    BindEvent(EVENT_KEY_DOWN, GetId(), EVENT_KEY_DOWN, 0, 0);
}

void RichEditBox::ShowHint(const char* text, COLORREF color)
{
    Clear();
    // The colour is changed only for the hint's own elements and put back at the end, so typed
    // text keeps the earlier colour.
    const COLORREF previous = m_pText ? m_pText->GetColor() : GetTextColor();
    SetTextColor(color);
    // Goes through the length limit like typed text, so a hint longer than the maximum is cut. The
    // flag is set afterwards because only a hint already in place may be cleared.
    AddText(text);
    m_bHintShown = true;
    SetTextColor(previous);
}
