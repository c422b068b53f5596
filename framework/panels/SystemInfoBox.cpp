#include "framework/panels/SystemInfoBox.h"

#include <algorithm>
#include <cstdio>

#include "engine/objects/Button.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/DrawnTextHeight.h"
#include "engine/objects/KeyColor.h"
#include "engine/objects/PictureObject.h"
#include "framework/app/GameApp.h"
#include "framework/panels/PartLinks.h"

namespace {

constexpr double PART_DEPTH = 0.02;
constexpr double COUNT_DEPTH = 0.01;
constexpr int BUTTON_GAP = 10;
constexpr int CLOSE_TOP_GAP = 1;
constexpr int CLOSE_RIGHT_GAP = 7;
constexpr int DEFAULT_FONT = 12;
constexpr int32_t PROPERTY_FONT_SIZE = 5;

} // namespace

DWORD CSystemInfoBox::OnEvent(const ObjectEvent& event)
{
    switch (event.dwEventId) {
    case EVENT_INFO_BOX_TICK:
        OnCountdown();
        break;
    case EVENT_INFO_BOX_OK:
        OnOk();
        break;
    case EVENT_INFO_BOX_CANCEL:
        OnCancel();
        break;
    default:
        break;
    }
    return DialogObject::OnEvent(event);
}

void CSystemInfoBox::Create(LPCSTR lpszText, const ObjectEvent* pFirst, const ObjectEvent* pSecond, int nSeconds,
                            DWORD dwStyle, LPCSTR lpszFace, LPCSTR lpszFirstImage, LPCSTR lpszSecondImage)
{
    m_dwStyle = dwStyle;
    const char* pszText = lpszText ? lpszText : "";
    const int nFont = GetFontSize();
    const int nMargin = GetMargin();
    int nFaceWidth = 0;
    if ((dwStyle & INFO_BOX_FACE) && lpszFace && *lpszFace) {
        const ImageRef face = GetImageRef(lpszFace, 0);
        nFaceWidth = face.record ? face.width : 0;
    }

    m_pTextCanvas = CreateCanvas(10, 10, KEY_COLOR_MAGENTA);
    if (!m_pTextCanvas)
        return;
    m_pTextCanvas->SetColor(0, 1.0);
    m_pTextCanvas->SetFont(nFont, 400, "宋体");
    m_pTextCanvas->SetSpacing(0, nFont / 3);
    if (!LayoutText(m_pTextCanvas, pszText, nFont)) {
        m_nTextWidth = GetLineChars() * nFont;
        m_nTextHeight = std::max(MeasureDrawnTextHeight(m_pTextCanvas, pszText, m_nTextWidth), GetMinLines() * nFont);
    }
    m_pTextCanvas->ResizeBuffer(m_nTextWidth, m_nTextHeight);
    m_pTextCanvas->Resize(m_nTextWidth, m_nTextHeight);

    const int nLead = nFaceWidth > 0 ? nMargin / 2 : nMargin;
    const int nClientWidth = m_nTextWidth + nLead + nFaceWidth + nMargin;
    const int nClientHeight = m_nTextHeight + GetButtonHeight() + nFont + 2 * GetSpacing();
    // Frame 0 is the rim, frame 1 the client background that keeps the box opaque.
    const ImageRef templ = GetImageRef(GetTemplateName(), 0);
    const ImageRef background = GetImageRef(GetTemplateName(), 1);
    CreateWithBackground(&templ, &background, nClientWidth, nClientHeight);
    SetTitle(GetTitleText().c_str());

    RECT client{};
    GetClientRect(&client);
    const double dClientLeft = GetLeft() + client.left;
    const double dClientTop = GetTop() + client.top;
    const double dTextLeft = dClientLeft + nFaceWidth + nLead + (nFaceWidth > 0 ? nMargin / 2 : 0);
    const double dTextTop = dClientTop + GetSpacing();
    m_pTextCanvas->MoveTo(dTextLeft + m_nTextWidth / 2.0, dTextTop + m_nTextHeight / 2.0);
    m_pTextCanvas->SetDepth(GetDepth() + COUNT_DEPTH);
    AddChild(m_pTextCanvas, BOX_PART_LINKS);
    m_dTextRight = dTextLeft + m_nTextWidth;
    m_dButtonsY = dTextTop + m_nTextHeight + nFont + GetButtonHeight() / 2.0;

    DrawText(m_pTextCanvas, pszText);
    CreateFaceImage(lpszFace);
    CreateButtons(pFirst, pSecond, lpszFirstImage, lpszSecondImage);
    StartCountdown(nSeconds);
}

void CSystemInfoBox::CreateButtons(const ObjectEvent* pFirst, const ObjectEvent* pSecond, LPCSTR lpszFirstImage,
                                   LPCSTR lpszSecondImage)
{
    const bool bTwo = (m_dwStyle & INFO_BOX_TWO_BUTTONS) != 0;
    m_pOkButton = CreateOkButton(lpszFirstImage);
    if (m_pOkButton) {
        const double dHalf = m_pOkButton->GetWidth() / 2.0 + BUTTON_GAP;
        AttachPart(m_pOkButton, bTwo ? GetX() - dHalf : GetX(), m_dButtonsY);
    }
    if (pFirst)
        m_FirstEvent = *pFirst;
    if (bTwo) {
        m_pCancelButton = CreateCancelButton(lpszSecondImage);
        if (m_pCancelButton)
            AttachPart(m_pCancelButton, GetX() + m_pCancelButton->GetWidth() / 2.0 + BUTTON_GAP, m_dButtonsY);
        if (pSecond)
            m_SecondEvent = *pSecond;
    }
    CreateCloseButton();
}

Button* CSystemInfoBox::CreateOkButton(LPCSTR lpszImage)
{
    return MakeButton(lpszImage, "系统信息框_确定", EVENT_INFO_BOX_OK);
}

Button* CSystemInfoBox::CreateCancelButton(LPCSTR lpszImage)
{
    return MakeButton(lpszImage, "系统信息框_取消", EVENT_INFO_BOX_CANCEL);
}

void CSystemInfoBox::CreateCloseButton()
{
    Button* pClose = MakeButton(nullptr, "系统信息框_关闭",
                                (m_dwStyle & INFO_BOX_TWO_BUTTONS) ? EVENT_INFO_BOX_CANCEL : EVENT_INFO_BOX_OK);
    AttachPart(pClose, GetRight() - CLOSE_RIGHT_GAP - pClose->GetWidth() / 2.0,
               GetTop() + CLOSE_TOP_GAP + pClose->GetHeight() / 2.0);
}

void CSystemInfoBox::StartCountdown(int nSeconds)
{
    m_nSeconds = nSeconds;
    if (nSeconds <= 0)
        return;
    const int nFont = GetFontSize();
    char szDigits[16];
    const int nDigits = std::snprintf(szDigits, sizeof szDigits, "%d", nSeconds);
    m_pCountCanvas = CreateCanvas(std::max(1, nDigits * nFont / 2), nFont, KEY_COLOR_MAGENTA);
    if (m_pCountCanvas) {
        m_pCountCanvas->SetFont(nFont, 400, "宋体");
        m_pCountCanvas->SetColor(0, 1.0);
        m_pCountCanvas->MoveTo(m_dTextRight - m_pCountCanvas->GetWidth(), m_dButtonsY);
        m_pCountCanvas->SetDepth(m_pTextCanvas ? m_pTextCanvas->GetDepth() + COUNT_DEPTH : GetDepth() + PART_DEPTH);
        AddChild(m_pCountCanvas, BOX_PART_LINKS);
        RedrawCount();
    }
    const ObjectEvent tick{GetId(), EVENT_INFO_BOX_TICK, 0, 0};
    RepeatEvent(INFO_BOX_TICK_MS, nSeconds + INFO_BOX_EXTRA_TICKS, &tick);
}

void CSystemInfoBox::CreateFaceImage(LPCSTR lpszFace)
{
    if (!(m_dwStyle & INFO_BOX_FACE) || !lpszFace || !*lpszFace)
        return;
    const ImageRef face = GetImageRef(lpszFace, 0);
    if (!face.record)
        return;
    m_pFace = CreatePicture(face);
    if (!m_pFace)
        return;
    RECT client{};
    GetClientRect(&client);
    const double dLeft = GetLeft() + client.left + GetMargin() / 2;
    const double dTop = GetTop() + client.top + GetSpacing();
    AttachPart(m_pFace, dLeft + m_pFace->GetWidth() / 2.0, dTop + m_pFace->GetHeight() / 2.0);
    if (m_dwStyle & INFO_BOX_FACE_ANIMATED)
        AnimateFrames(m_pFace, 0, -1, 0, 0, nullptr);
}

BOOL CSystemInfoBox::LayoutText(CanvasObject*, LPCSTR, int) { return FALSE; }

void CSystemInfoBox::DrawText(CanvasObject* pCanvas, LPCSTR lpszText)
{
    const int nHeight = MeasureDrawnTextHeight(pCanvas, lpszText, m_nTextWidth);
    pCanvas->DrawText(0, std::max(0, (m_nTextHeight - nHeight) / 2), lpszText);
    pCanvas->Refresh();
}

int CSystemInfoBox::GetButtonHeight()
{
    const ImageRef ok = GetImageRef("系统信息框_确定", 0);
    return ok.record ? ok.height : 0;
}

int CSystemInfoBox::GetTextHeight() { return m_nTextHeight; }

int CSystemInfoBox::GetTextWidth() { return m_nTextWidth; }

int CSystemInfoBox::GetLineChars() { return 17; }

int CSystemInfoBox::GetMinLines() { return 4; }

int CSystemInfoBox::GetFaceWidth() { return m_pFace ? static_cast<int>(m_pFace->GetWidth()) : 0; }

int CSystemInfoBox::GetReservedWord() { return 0; }

int CSystemInfoBox::GetFontSize()
{
    const int nSize = GetIntProperty(PROPERTY_FONT_SIZE);
    return nSize > 0 ? nSize : DEFAULT_FONT;
}

int CSystemInfoBox::GetMargin() { return GetFontSize() * 3 / 2; }

int CSystemInfoBox::GetSpacing() { return GetFontSize(); }

LPCSTR CSystemInfoBox::GetTemplateName() { return "系统信息框模板"; }

std::string CSystemInfoBox::GetTitleText()
{
    auto* pApp = CGameApp::Current();
    return pApp ? pApp->GetTitle() : "";
}

void CSystemInfoBox::OnCountdown()
{
    if (m_bAnswered)
        return;
    --m_nSeconds;
    RedrawCount();
    if (m_nSeconds < 0) {
        if (m_dwStyle & INFO_BOX_COUNTDOWN_CANCELS)
            OnCancel();
        else
            OnOk();
    }
}

void CSystemInfoBox::OnOk()
{
    if (m_bAnswered)
        return;
    if (!m_strLink.empty())
        if (auto* pApp = CGameApp::Current())
            pApp->OpenWebPage(m_strLink.c_str(), m_nLinkMode != 0);
    Answer(m_FirstEvent);
}

void CSystemInfoBox::OnCancel()
{
    if (m_bAnswered)
        return;
    Answer(m_SecondEvent);
}

void CSystemInfoBox::SetLink(LPCSTR lpszLink, int nLinkMode)
{
    m_strLink = lpszLink ? lpszLink : "";
    m_nLinkMode = nLinkMode;
}

Button* CSystemInfoBox::MakeButton(LPCSTR lpszImage, LPCSTR lpszFallback, DWORD dwClickEvent)
{
    auto* pButton = new Button;
    AddToScene(pButton);
    const ImageRef image = GetImageRef(lpszImage && *lpszImage ? lpszImage : lpszFallback, 0);
    const ObjectEvent click{GetId(), dwClickEvent, 0, 0};
    pButton->Create(&image, &click, 0, 0);
    pButton->SetSound(1, "SndTouchButton");
    pButton->SetSound(2, "SndHitButton");
    return pButton;
}

void CSystemInfoBox::AttachPart(GameObject* pPart, double x, double y)
{
    pPart->MoveTo(x, y);
    pPart->SetDepth(GetDepth() + PART_DEPTH);
    AddChild(pPart, BOX_PART_LINKS);
}

void CSystemInfoBox::Answer(const ObjectEvent& event)
{
    m_bAnswered = true;
    StopObjectActions(GetId());
    if (event.dwTargetId != 0 && event.dwEventId != 0)
        SendEvent(event);
    DeleteObject(this, TRUE);
}

void CSystemInfoBox::RedrawCount()
{
    if (!m_pCountCanvas)
        return;
    char szCount[16];
    std::snprintf(szCount, sizeof szCount, "%d", std::max(m_nSeconds, 0));
    m_pCountCanvas->Clear();
    m_pCountCanvas->DrawTextCentered(static_cast<int32_t>(m_pCountCanvas->GetWidth() / 2),
                                     static_cast<int32_t>(m_pCountCanvas->GetHeight() / 2), szCount);
    m_pCountCanvas->Refresh();
}
