#pragma once

#include "engine/richtext/RichTextBox.h"

#include <string>
#include <vector>

// The engine's editable text field (the chat input line and small input fields): always
// editable and selectable, takes typed characters and editing keys, limits its length,
// shows a hint, masks its characters, passes the focus on with Tab, keeps a history of the
// lines sent and hands its plain text to an owner on Enter.
class RichEditBox : public RichTextBox {
public:
    RichEditBox() = default;
    ~RichEditBox() override = default;

    DWORD OnEvent(const ObjectEvent& event) override;
    // Object tags are never read in an edit box: they show as text.
    DWORD ReadObjectTag(const std::string& body) override;
    // Refused (OnLengthLimit) at the maximum length, unless it replaces a selection; cut from
    // the end beyond it.
    void AddText(const char* text) override;
    void OnMouseDown(int32_t x, int32_t y) override;

    //---- Own operations, in slot order ----

    using RichTextBox::Create;

    virtual void Create(int32_t width, int32_t height, DWORD style);
    virtual void SetSubmitTarget(DWORD objectId, DWORD eventId, BOOL hideOnSubmit);
    // 1 when the key was an editing key.
    virtual DWORD OnEditKey(DWORD key, DWORD flags);
    virtual void OnEnter();
    // Sends {target, event, plain text (new char[], the receiver frees it), this box}
    // synchronously; the box keeps its text.
    virtual void Submit();
    virtual void AddHistory(const char* text);
    virtual void OnChar(const InputState* state);
    virtual void OnKeyDown(const InputState* state);
    virtual void Paste();
    virtual void FocusNext();
    virtual void ReleaseFocus();
    virtual void OnLengthLimit() {}
    // A new buffer (delete[] by the caller): characters as they are, objects as "[控件]".
    virtual char* GetPlainText();
    virtual int32_t GetTextLength();
    virtual void SetPassword(BOOL on);
    virtual void SetNextField(RichEditBox* box);
    virtual void TakeFocus();
    virtual void DisableEditing();
    virtual void EnableEditing();
    virtual void ShowHint(const char* text, COLORREF color);

    // -1 or 0: no limit.
    void SetMaxLength(int32_t length) { m_nMaxLength = length; }
    int32_t GetMaxLength() const { return m_nMaxLength; }
    const std::vector<std::string>& GetHistory() const { return m_history; }
    int32_t GetHistoryIndex() const { return m_nHistoryIndex; }
    bool IsHintShown() const { return m_bHintShown; }

protected:
    // Drops a shown hint, so the box starts empty when the user begins.
    void ClearHint();

private:
    void RecallHistory(bool back);

    bool m_bHintShown = false;
    BOOL m_bHideOnSubmit = FALSE;
    DWORD m_dwSubmitTarget = 0;
    DWORD m_dwSubmitEvent = 0;
    RichEditBox* m_pNextField = nullptr;
    std::vector<std::string> m_history;
    int32_t m_nHistoryIndex = 0;
    int32_t m_nMaxLength = -1;
};
