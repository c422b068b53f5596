#include "framework/panels/EditBox.h"

#include <string>

#include "engine/modules/input/InputState.h"

void CEditBox::AddText(const char* lpszText)
{
    const char* pszText = lpszText ? lpszText : "";
    if (m_dwEditFlags & EDIT_FLAG_BOLD)
        RichEditBox::AddText(("<e=b>" + std::string(pszText) + "<>").c_str());
    else
        RichEditBox::AddText(pszText);
}

void CEditBox::OnChar(const InputState* pState)
{
    if (!pState || !(m_dwEditFlags & EDIT_FLAG_TYPING))
        return;
    const DWORD dwChar = pState->dwChar;
    if (dwChar < '0' || dwChar > '9')
        return;
    RichEditBox::OnChar(pState);
}

void CEditBox::OnKeyDown(const InputState* pState)
{
    if (m_dwEditFlags & EDIT_FLAG_TYPING)
        RichEditBox::OnKeyDown(pState);
}

void CEditBox::TakeFocus()
{
    SetFocusObject(GetId());
    SetCaret(GetCaretElement());
    ClearHint();
}
