#pragma once
// CEditBox: the one-line field of the safe-box dialogs. The engine's edit box with typing
// limited to decimal digits (and switched off without the typing flag), inserted text
// optionally bold, and a focus that does not raise the box to the front.

#include <cstdint>

#include "engine/richtext/RichEditBox.h"

constexpr DWORD EDIT_FLAG_TYPING = 0x1; // typing allowed, digits only
constexpr DWORD EDIT_FLAG_BOLD = 0x2;   // inserted text is bold
constexpr DWORD EDIT_BOX_STYLE = 0x42000;

class CEditBox : public RichEditBox {
public:
    CEditBox() = default;
    ~CEditBox() override = default;

    // Bold when the flag says so; the engine's edit box refuses it at the maximum length and
    // cuts it back beyond.
    void AddText(const char* lpszText) override;
    // Only a typed single-byte digit gets through, and only with the typing flag: the
    // character decides, not the key that made it (Shift+1 gives "!").
    void OnChar(const InputState* pState) override;
    // Editing keys only with the typing flag.
    void OnKeyDown(const InputState* pState) override;
    // The focus, the caret at the insertion point and a pending clear; not brought to the front.
    void TakeFocus() override;

    void SetEditFlags(DWORD dwFlags) { m_dwEditFlags = dwFlags; }
    DWORD GetEditFlags() const { return m_dwEditFlags; }

private:
    DWORD m_dwEditFlags = 7;
};
