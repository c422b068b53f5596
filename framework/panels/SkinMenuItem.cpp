#include "framework/panels/SkinMenuItem.h"

#include "engine/objects/CanvasObject.h"
#include "engine/objects/WidgetMath.h"
#include "engine/objects/WidgetSupport.h"

namespace {

constexpr COLORREF PRESSED_TEXT = 0xFFFFFF;
constexpr int ICON_SIZE_MAX = 24;
constexpr double DISABLED_ALPHA = 0.3;

} // namespace

void CSkinMenuItem::DrawCaption(COLORREF crColour)
{
    CanvasObject* pCanvas = GetCanvas();
    pCanvas->SetColor(crColour, 1.0);
    const int nTop = WholePart(pCanvas->GetHeight() * 0.5 - GetFontSize() / 2);
    // One line, cut with dots before the item's margin: a longer one has no room below.
    const int nRoom = pCanvas->GetCanvasWidth() - m_nTextIndent - m_nMargin;
    pCanvas->DrawText(m_nTextIndent, nTop, pCanvas->CutTextToWidth(Caption().c_str(), nRoom).c_str());
}

void CSkinMenuItem::Draw(DWORD dwState)
{
    CanvasObject* pCanvas = GetCanvas();
    if (!pCanvas)
        return;
    switch (dwState) {
    case TEXT_BUTTON_NORMAL:
        pCanvas->SetKeyColor(m_crNormal);
        pCanvas->Clear();
        pCanvas->SetAlpha(1.0);
        pCanvas->SetSpacing(m_bBold ? 1 : 0, -1);
        pCanvas->SetFont(GetFontSize(), m_bBold ? 600 : 400, WIDGET_FONT_FACE);
        DrawCaption(m_crText);
        break;
    case TEXT_BUTTON_HOVER:
        pCanvas->SetKeyColor(m_crHover);
        pCanvas->Clear();
        pCanvas->SetAlpha(1.0);
        DrawCaption(m_crText);
        break;
    case TEXT_BUTTON_PRESSED:
        pCanvas->SetAlpha(1.0);
        if (m_crPressed == 0) {
            pCanvas->InvertRect(0, 0, pCanvas->GetCanvasWidth() - 1, pCanvas->GetCanvasHeight() - 1);
        } else {
            pCanvas->SetKeyColor(m_crPressed);
            pCanvas->Clear();
            DrawCaption(PRESSED_TEXT);
        }
        break;
    case TEXT_BUTTON_DISABLED:
        pCanvas->Clear();
        pCanvas->SetFont(GetFontSize(), 400, WIDGET_FONT_FACE);
        pCanvas->SetAlpha(DISABLED_ALPHA);
        DrawCaption(m_crText);
        break;
    default:
        break;
    }
    const int nWidth = pCanvas->GetCanvasWidth();
    const int nHeight = pCanvas->GetCanvasHeight();
    if (m_bSeparator) {
        pCanvas->SetColor(m_crSeparatorDark, 1.0);
        pCanvas->DrawLine(m_nMargin, nHeight - 2, nWidth - m_nMargin, nHeight - 2);
        pCanvas->SetColor(m_crSeparatorLight, 1.0);
        pCanvas->DrawLine(m_nMargin, nHeight - 1, nWidth - m_nMargin, nHeight - 1);
        pCanvas->SetColor(m_crText, 1.0);
    }
    if (m_Icon.record && m_Icon.height > 0) {
        const int nSize = GetIconSize();
        pCanvas->DrawImage(&m_Icon, (m_nTextIndent - nSize) / 2, WholePart((nHeight - nSize) * 0.5), nSize, nSize, 0.0,
                           1.0);
    }
    pCanvas->Refresh();
}

void CSkinMenuItem::SetTextColor(COLORREF crText)
{
    m_crText = crText;
    if (CanvasObject* pCanvas = GetCanvas())
        pCanvas->SetColor(crText, 1.0);
    Draw(TEXT_BUTTON_NORMAL);
}

void CSkinMenuItem::SetIcon(ImageRef icon) { m_Icon = icon; }

void CSkinMenuItem::SetSeparator(BOOL bSeparator)
{
    m_bSeparator = bSeparator;
    Draw(TEXT_BUTTON_NORMAL);
}

int CSkinMenuItem::SetTextIndent(int nIndent)
{
    if (nIndent > 0)
        m_nTextIndent = nIndent;
    return m_nTextIndent;
}

void CSkinMenuItem::SetBold(BOOL bBold) { m_bBold = bBold; }

void CSkinMenuItem::SetBackColours(COLORREF crNormal, COLORREF crHover, COLORREF crPressed)
{
    m_crNormal = crNormal;
    m_crHover = crHover;
    m_crPressed = crPressed;
}

void CSkinMenuItem::SetSeparatorColours(COLORREF crDark, COLORREF crLight)
{
    m_crSeparatorDark = crDark;
    m_crSeparatorLight = crLight;
}

void CSkinMenuItem::SetMargin(int nMargin) { m_nMargin = nMargin; }

int CSkinMenuItem::GetIconSize()
{
    return m_Icon.height >= 1 && m_Icon.height < ICON_SIZE_MAX ? m_Icon.height : ICON_SIZE_MAX;
}
