#include "framework/panels/FramedField.h"

#include <algorithm>
#include <memory>

#include "engine/objects/CanvasObject.h"
#include "framework/panels/EditBox.h"

namespace {

constexpr COLORREF EDIT_BACK = 0xDCF0E6;
constexpr int EDIT_INSET = 4;

} // namespace

bool CFramedField::CreateField(const ImageRef& frame, int nEditRoom)
{
    const int nWidth = frame.record ? frame.width : 0;
    const int nHeight = frame.record ? frame.height : 0;
    CanvasObject* pBack = CreateCanvas(nWidth, nHeight, KEY_COLOR_MAGENTA);
    m_pFace = CreateCanvas(nWidth, nHeight, KEY_COLOR_MAGENTA);
    if (!pBack || !m_pFace)
        return false;
    pBack->Show();
    pBack->Refresh();
    SetTarget(pBack, LINK_PART);
    m_pFace->DrawImage(&frame, 0, 0, -1, -1, 0.0, 1.0);
    m_pFace->SetDepth(GetDepth() + 0.1);
    m_pFace->Refresh();
    pBack->AddChild(m_pFace, FIELD_PART_LINKS);

    m_pEdit = new CEditBox;
    AddToScene(m_pEdit);
    if (!m_pEdit->IsRegistered()) {
        delete m_pEdit;
        m_pEdit = nullptr;
        return false;
    }
    m_pEdit->Create(std::max(nWidth - nEditRoom, 1), std::max(nHeight - EDIT_INSET, 1), EDIT_BOX_STYLE);
    m_pEdit->SetBackColor(EDIT_BACK);
    m_pEdit->SetTextColor(0);
    m_pEdit->SetDepth(GetDepth() + 0.2);
    m_pEdit->TakeFocus();
    m_pEdit->Refresh();
    pBack->AddChild(m_pEdit, FIELD_PART_LINKS);
    return true;
}

void CFramedField::SetMaxLength(int nLength)
{
    if (m_pEdit)
        m_pEdit->SetMaxLength(nLength);
}

void CFramedField::FocusEdit()
{
    if (m_pEdit)
        m_pEdit->TakeFocus();
}

void CFramedField::SelectEdit()
{
    if (m_pEdit)
        m_pEdit->SelectAll();
}

void CFramedField::ClearEdit()
{
    if (m_pEdit)
        m_pEdit->Clear();
}

void CFramedField::AppendEdit(const char* lpszText)
{
    if (!m_pEdit)
        return;
    m_pEdit->AddText(lpszText);
    m_pEdit->TakeFocus();
}

std::string CFramedField::EditText()
{
    if (!m_pEdit)
        return std::string();
    const std::unique_ptr<char[]> text(m_pEdit->GetPlainText());
    return std::string(text.get());
}
