#include "framework/panels/RequestBoxes.h"

#include <algorithm>
#include <cstdio>

#include "engine/objects/CanvasObject.h"
#include "engine/objects/DrawnTextHeight.h"
#include "engine/objects/PictureObject.h"
#include "engine/richtext/RichEditBox.h"
#include "framework/app/MarkupText.h"
#include "framework/panels/PartLinks.h"

namespace {

constexpr DWORD STYLE_ASKER = 0x15;
constexpr DWORD STYLE_FORCE_QUIT = 0x5;
constexpr COLORREF RULE_DARK = 0xBDD0B4;
constexpr COLORREF RULE_LIGHT = 0xDEEED7;
constexpr COLORREF REASON_BACK = 0xEAF2F2;
constexpr COLORREF REASON_BORDER = 0x5A5151;
constexpr int MIN_NAME_CHARS = 12;

} // namespace

//---- The asker's look ----

void CAskerBox::CreateCloseButton() {}

void CAskerBox::CreateFaceImage(LPCSTR lpszFace)
{
    CSystemInfoBox::CreateFaceImage(lpszFace);
    if (!m_pFace)
        return;
    const ImageRef back = GetImageRef("系统通知框_头像背景", 0);
    PictureObject* pBack = back.record ? CreatePicture(back) : nullptr;
    if (!pBack)
        return;
    pBack->MoveTo(m_pFace->GetX(), m_pFace->GetY());
    pBack->SetDepth(m_pFace->GetDepth() - 0.0000001);
    pBack->Show();
    m_pFace->AddChild(pBack, BOX_PART_LINKS);
}

BOOL CAskerBox::LayoutText(CanvasObject* pCanvas, LPCSTR, int nFont)
{
    // The request line is the name and 10 bytes more: half a character is rounded up, or an
    // odd-length name's line would end on the line below, over the reason.
    m_nTextWidth = std::max((m_nNameLength + 11) / 2, MIN_NAME_CHARS) * nFont;
    m_nTextHeight = GetReasonHeight(pCanvas, m_nTextWidth) + 2 * nFont;
    return TRUE;
}

void CAskerBox::DrawText(CanvasObject* pCanvas, LPCSTR lpszText)
{
    const int nFont = GetFontSize();
    pCanvas->SetColor(0, 1.0);
    pCanvas->SetFont(nFont, 700, "宋体");
    pCanvas->DrawText(0, 0, lpszText);
    const int nRight = m_nTextWidth - 1;
    pCanvas->SetColor(RULE_DARK, 1.0);
    pCanvas->DrawLine(0, nFont + 5, nRight, nFont + 5);
    pCanvas->SetColor(RULE_LIGHT, 1.0);
    pCanvas->DrawLine(0, nFont + 6, nRight, nFont + 6);
    DrawReason(pCanvas, nFont);
    pCanvas->Refresh();
}

LPCSTR CAskerBox::GetTemplateName() { return "系统通知框模板"; }

std::string CAskerBox::GetTitleText() { return ""; }

std::string CAskerBox::FormatAsker(LPCSTR lpszFormat, LPCSTR lpszName)
{
    const std::string strName = CanvasText(lpszName ? lpszName : "");
    m_nNameLength = static_cast<int>(strName.size());
    char szText[512];
    std::snprintf(szText, sizeof szText, lpszFormat, strName.c_str());
    return szText;
}

//---- Watch request ----

void CWatchRequestBox::Show(LPCSTR lpszName, LPCSTR lpszFace, const ObjectEvent* pAccept, const ObjectEvent* pRefuse)
{
    const std::string strText = FormatAsker("<c=255>%s<c=0> 请求看牌!", lpszName);
    Create(strText.c_str(), pAccept, pRefuse, 0, STYLE_ASKER, lpszFace, "同意", "拒绝");
}

//---- Leave request of another player ----

void CLeaveRequestBox::Show(LPCSTR lpszName, LPCSTR lpszReason, LPCSTR lpszFace, const ObjectEvent* pAgree,
                            const ObjectEvent* pRefuse, int nSeconds)
{
    m_strReason = CanvasText(lpszReason ? lpszReason : "");
    const std::string strText = FormatAsker("<c=255>%s<c=0> 请求退出!", lpszName);
    Create(strText.c_str(), pAgree, pRefuse, nSeconds, STYLE_ASKER, lpszFace, "同意", "拒绝");
}

void CLeaveRequestBox::StartCountdown(int nSeconds)
{
    m_nSeconds = nSeconds;
    if (nSeconds <= 0)
        return;
    const ObjectEvent tick{GetId(), EVENT_INFO_BOX_TICK, 0, 0};
    RepeatEvent(INFO_BOX_TICK_MS, nSeconds + INFO_BOX_EXTRA_TICKS, &tick);
}

int CLeaveRequestBox::GetReasonHeight(CanvasObject* pCanvas, int nWidth)
{
    return pCanvas->MeasureTextHeight(m_strReason.c_str(), nWidth);
}

void CLeaveRequestBox::DrawReason(CanvasObject* pCanvas, int nFont)
{
    pCanvas->SetColor(0, 1.0);
    pCanvas->SetFont(nFont, 400, "宋体");
    pCanvas->DrawText(0, 2 * nFont, m_strReason.c_str());
}

//---- The own request to leave ----

void CForceQuitBox::Show(LPCSTR lpszText, const ObjectEvent* pFirst, const ObjectEvent* pSecond, int nReasonLines)
{
    m_nReasonLines = std::max(nReasonLines, 1);
    Create(lpszText, pFirst, pSecond, 0, STYLE_FORCE_QUIT, nullptr, nullptr, nullptr);
}

void CForceQuitBox::SetReasonLimit(int nMaxLength)
{
    if (m_pReasonBox)
        m_pReasonBox->SetMaxLength(nMaxLength);
}

BOOL CForceQuitBox::LayoutText(CanvasObject* pCanvas, LPCSTR lpszText, int nFont)
{
    m_nTextWidth = GetLineChars() * nFont;
    m_nTextHeight = std::max(GetMinLines() * nFont, MeasureDrawnTextHeight(pCanvas, lpszText, m_nTextWidth)) +
                    m_nReasonLines * nFont + 6;
    return TRUE;
}

void CForceQuitBox::DrawText(CanvasObject* pCanvas, LPCSTR lpszText)
{
    const int nFont = GetFontSize();
    pCanvas->DrawText(0, 0, lpszText);
    pCanvas->Refresh();
    m_pReasonBox = new RichEditBox;
    AddToScene(m_pReasonBox);
    m_pReasonBox->Create(m_nTextWidth + 6, m_nReasonLines * nFont + 6, 0);
    m_pReasonBox->Resize(m_nTextWidth, m_nReasonLines * nFont);
    m_pReasonBox->SetBackColor(REASON_BACK);
    m_pReasonBox->SetFontSize(nFont);
    m_pReasonBox->MoveTo(pCanvas->GetX(), pCanvas->GetBottom() - m_pReasonBox->GetHeight() / 2.0);
    m_pReasonBox->SetTextColor(0);
    if (CanvasObject* pBack = m_pReasonBox->GetBackCanvas())
        pBack->DrawBorder(REASON_BORDER, 1);
    m_pReasonBox->SetDepth(pCanvas->GetDepth());
    AddChild(m_pReasonBox, BOX_PART_LINKS);
}

void CForceQuitBox::OnOk()
{
    if (m_bAnswered)
        return;
    m_bAnswered = true;
    StopObjectActions(GetId());
    char* pszReason = m_pReasonBox ? m_pReasonBox->GetPlainText() : nullptr;
    if (!pszReason)
        pszReason = new char[1]{};
    ObjectEvent event = m_FirstEvent;
    event.param1 = ParamOf(pszReason);
    // The receiver of the event owns the text; with no receiver it is freed here.
    if (event.dwTargetId != 0 && event.dwEventId != 0 && FindObject(event.dwTargetId))
        SendEvent(event);
    else
        delete[] pszReason;
    DeleteObject(this, TRUE);
}
