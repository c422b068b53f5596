#include "framework/panels/InputBox.h"

#include <algorithm>
#include <memory>

#include "engine/objects/CanvasObject.h"
#include "framework/panels/EditBox.h"
#include "framework/panels/FramePart.h"

namespace {

constexpr const char* BACK_IMAGE = "InputBoxBkg";
constexpr COLORREF KEY_COLOR = 0xFF00FF;
constexpr COLORREF EDIT_BACK = 0xDCF0E6;
constexpr DWORD LINK_FIELD_PART = 0x1980A2;
constexpr int EDIT_INSET = 4;
constexpr int RIM = 2;
constexpr int PLAIN_EDIT_HEIGHT = 14;

} // namespace

void CInputBox::Create()
{
    const ImageRef frame = GetImageRef(BACK_IMAGE, 0);
    const int nWidth = frame.record ? frame.width : 0;
    const int nHeight = frame.record ? frame.height : 0;
    CanvasObject* pBack = CreateCanvas(nWidth, nHeight, KEY_COLOR);
    m_pFace = CreateCanvas(nWidth, nHeight, KEY_COLOR);
    if (!pBack || !m_pFace)
        return;
    pBack->Show();
    pBack->Refresh();
    SetTarget(pBack, LINK_PART);
    m_pFace->DrawImage(&frame, 0, 0, -1, -1, 0.0, 1.0);
    m_pFace->SetDepth(GetDepth() + 0.1);
    m_pFace->Refresh();
    pBack->AddChild(m_pFace, LINK_FIELD_PART);

    m_pEdit = new CEditBox;
    AddToScene(m_pEdit);
    if (!m_pEdit->IsRegistered()) {
        delete m_pEdit;
        m_pEdit = nullptr;
        return;
    }
    m_pEdit->Create(std::max(nWidth - EDIT_INSET, 1), std::max(nHeight - EDIT_INSET, 1), EDIT_BOX_STYLE);
    m_pEdit->SetBackColor(EDIT_BACK);
    m_pEdit->SetTextColor(0);
    m_pEdit->SetDepth(GetDepth() + 0.2);
    m_pEdit->TakeFocus();
    m_pEdit->Refresh();
    pBack->AddChild(m_pEdit, LINK_FIELD_PART);
    FillInterior();
}

void CInputBox::SetSize(int nWidth, int nHeight)
{
    if (nWidth < 0 || nHeight < 0)
        return;
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    Layout();
}

void CInputBox::SetWidth(int nWidth)
{
    if (nWidth < 0)
        return;
    m_nWidth = nWidth;
    Layout();
}

void CInputBox::SetHeight(int nHeight)
{
    if (nHeight < 0)
        return;
    m_nHeight = nHeight;
    Layout();
}

void CInputBox::Layout()
{
    auto* pBack = dynamic_cast<CanvasObject*>(GetTarget());
    if (!pBack || !m_pFace)
        return;
    const ImageRef frame = GetImageRef(BACK_IMAGE, 0);
    const int iw = frame.record ? frame.width : 0;
    const int ih = frame.record ? frame.height : 0;
    if (m_nWidth == 0)
        m_nWidth = iw;
    if (m_nHeight == 0)
        m_nHeight = ih;
    const int W = m_nWidth;
    const int H = m_nHeight;
    pBack->ResizeBuffer(W, H);
    pBack->Resize(W, H);
    pBack->Clear();
    pBack->Refresh();
    m_pFace->ResizeBuffer(W, H);
    m_pFace->Resize(W, H);
    m_pFace->Clear();

    // Nine cells: corners at their own size, edges stretched along, the centre both ways.
    const int cw = std::min(W, iw) / 3;
    const int ch = std::min(H, ih) / 3;
    const int sourceX[3] = {0, cw, iw - cw};
    const int sourceW[3] = {cw, iw - 2 * cw, cw};
    const int sourceY[3] = {0, ch, ih - ch};
    const int sourceH[3] = {ch, ih - 2 * ch, ch};
    const int targetX[3] = {0, cw, W - cw};
    const int targetW[3] = {cw, W - 2 * cw, cw};
    const int targetY[3] = {0, ch, H - ch};
    const int targetH[3] = {ch, H - 2 * ch, ch};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            DrawFramePart(m_pFace, frame, FramePiece{sourceX[col], sourceY[row], sourceW[col], sourceH[row]},
                          FramePiece{targetX[col], targetY[row], targetW[col], targetH[row]});

    const double dLeft = GetLeft();
    const double dTop = GetTop();
    m_pFace->MoveTo(dLeft + W / 2.0, dTop + H / 2.0);
    m_pFace->Show();
    m_pFace->Refresh();
    if (m_pEdit) {
        const int nEditHeight = (m_pEdit->GetFlags() & OBJECT_FLAG_PIXEL_HIT) ? H - EDIT_INSET : PLAIN_EDIT_HEIGHT;
        m_pEdit->GameObject::Resize(W - EDIT_INSET, nEditHeight);
        m_pEdit->Resize(W - EDIT_INSET, nEditHeight);
        // The edit box's own rule (height - 2) for the new height, so digits fit the line.
        m_pEdit->SetFontSize(nEditHeight - 2);
        m_pEdit->MoveTo(m_pFace->GetX(), m_pFace->GetY());
        m_pEdit->Show();
        m_pEdit->Refresh();
    }
    FillInterior();
}

void CInputBox::FillInterior()
{
    if (m_pEdit && m_pFace && m_pEdit->GetBackCanvas())
        FillRect(RIM, RIM, m_pFace->GetCanvasWidth() - RIM, m_pFace->GetCanvasHeight() - RIM,
                 m_pEdit->GetBackCanvas()->GetKeyColor());
}

void CInputBox::SetFocus()
{
    if (m_pEdit)
        m_pEdit->TakeFocus();
}

void CInputBox::Clear()
{
    if (m_pEdit)
        m_pEdit->Clear();
}

void CInputBox::SetText(const char* lpszText)
{
    if (!m_pEdit)
        return;
    m_pEdit->AddText(lpszText);
    m_pEdit->TakeFocus();
}

std::string CInputBox::GetText()
{
    if (!m_pEdit)
        return std::string();
    const std::unique_ptr<char[]> text(m_pEdit->GetPlainText());
    return std::string(text.get());
}

void CInputBox::FillRect(int nLeft, int nTop, int nRight, int nBottom, COLORREF crFill)
{
    if (!m_pFace || crFill == KEY_COLOR)
        return;
    for (int y = nTop; y < nBottom; ++y)
        for (int x = nLeft; x < nRight; ++x)
            m_pFace->SetPixel(x, y, crFill);
    m_pFace->Refresh();
}

void CInputBox::SetMaxLength(int nLength)
{
    if (m_pEdit)
        m_pEdit->SetMaxLength(nLength);
}

void CInputBox::SetEditFlags(DWORD dwFlags)
{
    if (m_pEdit)
        m_pEdit->SetEditFlags(dwFlags);
}

DWORD CInputBox::GetEditFlags() const { return m_pEdit ? m_pEdit->GetEditFlags() : 0; }
