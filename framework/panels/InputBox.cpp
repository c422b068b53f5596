#include "framework/panels/InputBox.h"

#include <algorithm>

#include "engine/objects/CanvasObject.h"
#include "framework/panels/EditBox.h"
#include "framework/panels/FramePart.h"

namespace {

constexpr int EDIT_INSET = 4;
constexpr int RIM = 2;
constexpr int PLAIN_EDIT_HEIGHT = 14;

} // namespace

void CInputBox::Create()
{
    if (CreateField(GetImageRef(FIELD_IMAGE, 0), EDIT_INSET))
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
    CanvasObject* pFace = GetFace();
    CEditBox* pEdit = GetEditBox();
    if (!pBack || !pFace)
        return;
    const ImageRef frame = GetImageRef(FIELD_IMAGE, 0);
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
    pFace->ResizeBuffer(W, H);
    pFace->Resize(W, H);
    pFace->Clear();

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
            DrawFramePart(pFace, frame, FramePiece{sourceX[col], sourceY[row], sourceW[col], sourceH[row]},
                          FramePiece{targetX[col], targetY[row], targetW[col], targetH[row]});

    const double dLeft = GetLeft();
    const double dTop = GetTop();
    pFace->MoveTo(dLeft + W / 2.0, dTop + H / 2.0);
    pFace->Show();
    pFace->Refresh();
    if (pEdit) {
        const int nEditHeight = (pEdit->GetFlags() & OBJECT_FLAG_PIXEL_HIT) ? H - EDIT_INSET : PLAIN_EDIT_HEIGHT;
        pEdit->GameObject::Resize(W - EDIT_INSET, nEditHeight);
        pEdit->Resize(W - EDIT_INSET, nEditHeight);
        // The edit box's own rule (height - 2) for the new height, so digits fit the line.
        pEdit->SetFontSize(nEditHeight - 2);
        pEdit->MoveTo(pFace->GetX(), pFace->GetY());
        pEdit->Show();
        pEdit->Refresh();
    }
    FillInterior();
}

void CInputBox::FillInterior()
{
    if (GetEditBox() && GetFace() && GetEditBox()->GetBackCanvas())
        FillRect(RIM, RIM, GetFace()->GetCanvasWidth() - RIM, GetFace()->GetCanvasHeight() - RIM,
                 GetEditBox()->GetBackCanvas()->GetKeyColor());
}

void CInputBox::SetFocus() { FocusEdit(); }

void CInputBox::Clear() { ClearEdit(); }

void CInputBox::SetText(const char* lpszText) { AppendEdit(lpszText); }

std::string CInputBox::GetText() { return EditText(); }

void CInputBox::FillRect(int nLeft, int nTop, int nRight, int nBottom, COLORREF crFill)
{
    if (!GetFace() || crFill == KEY_COLOR_MAGENTA)
        return;
    for (int y = nTop; y < nBottom; ++y)
        for (int x = nLeft; x < nRight; ++x)
            GetFace()->SetPixel(x, y, crFill);
    GetFace()->Refresh();
}

void CInputBox::SetEditFlags(DWORD dwFlags)
{
    if (GetEditBox())
        GetEditBox()->SetEditFlags(dwFlags);
}

DWORD CInputBox::GetEditFlags() const { return GetEditBox() ? GetEditBox()->GetEditFlags() : 0; }
