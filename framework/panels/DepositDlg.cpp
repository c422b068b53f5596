#include "framework/panels/DepositDlg.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/objects/CanvasObject.h"
#include "engine/util/FormatText.h"
#include "framework/app/GameApp.h"
#include "framework/panels/DropCombo.h"
#include "framework/panels/SafeBoxDlg.h"
#include "framework/panels/SafeBoxParts.h"
#include "net/Support.h"
#include "platform/win/Profile.h"

namespace {

constexpr int CLIENT_WIDTH = 260;
constexpr int CLIENT_HEIGHT = 190;
constexpr int BOX_WIDTH = 100;
constexpr int BOX_MAX_DIGITS = 8;
constexpr int NAME_FONT = 20;
constexpr int NAME_WEIGHT = 800;
constexpr int RECENT_TEXT_SIZE = 1024;
constexpr int RECENT_FIELDS_MAX = 100;

} // namespace

DWORD CDepositDlg::OnEvent(const ObjectEvent& event)
{
    if (event.dwEventId == EVENT_DEPOSIT_CLOSE_SAFE_BOX)
        safebox::Tell(*this, SAFE_BOX_DLG_NAME, EVENT_SAFE_BOX_CLOSE);
    else if (event.dwEventId == m_kind.dwOk)
        OnOk();
    else if (event.dwEventId == m_kind.dwCancel)
        Close();
    return DialogObject::OnEvent(event);
}

void CDepositDlg::DrawTitle() { safebox::DrawTitle(GetTitleCanvas(), GetTitle()); }

void CDepositDlg::Create(const char* pszName)
{
    SetName(m_kind.pszName);
    m_strName = pszName ? pszName : "";
    safebox::CreateFrame(*this, CLIENT_WIDTH, CLIENT_HEIGHT, m_kind.pszTitle);
    CreateClient();
    DrawClient();
    CreateAmountBox();
    CreateButtons();
}

void CDepositDlg::CreateClient() { m_pCanvas = safebox::CreateMarginCanvas(*this); }

void CDepositDlg::DrawClient()
{
    safebox::DrawRuledClient(m_pCanvas, [this](int W, int H) {
        DrawTexts(m_pCanvas, W, H);
        return 2 * H / 3 + 15;
    });
}

void CDepositDlg::DrawName(CanvasObject* pCanvas, int x, int y)
{
    safebox::SetTextFont(pCanvas, NAME_FONT, NAME_WEIGHT, 1);
    pCanvas->DrawText(x, y, m_strName.c_str());
    safebox::SetTextFont(pCanvas, safebox::TEXT_FONT, 400, 0);
}

void CDepositDlg::CreateAmountBox()
{
    if (!m_pCanvas)
        return;
    auto* pBox = new CDropCombo;
    AddToScene(pBox);
    if (!pBox->IsRegistered()) {
        delete pBox;
        return;
    }
    m_pAmountBox = pBox;
    m_pCanvas->AddChild(pBox, BOX_PART_LINKS);
    pBox->SetWidth(BOX_WIDTH);
    pBox->SetDepth(GetDepth() + safebox::PART_DEPTH);
    pBox->SetMaxLength(BOX_MAX_DIGITS);
    const double W = m_pCanvas->GetWidth();
    pBox->MoveTo(m_pCanvas->GetLeft() + m_kind.dBoxX,
                 m_pCanvas->GetTop() + W / m_kind.nBoxYDivisor - m_kind.nBoxYOffset);
    pBox->Refresh();
    LoadRecentAmounts();
    FillAmountList();
}

void CDepositDlg::CreateButtons()
{
    if (!m_pCanvas)
        return;
    RECT client{};
    GetClientRect(&client);
    const double y = GetTop() + client.top + (client.bottom - client.top) * 7 / 8.0 - 2;
    m_pOkButton = safebox::MakeOkCancel(*this, m_pCanvas, y, m_kind.dwOk, m_kind.dwCancel);
    safebox::MakeCloseButton(*this, m_kind.dwCancel);
}

void CDepositDlg::Close() { safebox::Close(this); }

void CDepositDlg::FocusAmount()
{
    if (!m_pAmountBox)
        return;
    m_pAmountBox->SetFocus();
    // The amount of the last opening (or the lowered one a refusal put there) stays in sight,
    // selected: typing a new one replaces it rather than adding digits to it.
    m_pAmountBox->SelectText();
}

void CDepositDlg::LoadRecentAmounts()
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp)
        return;
    char szText[RECENT_TEXT_SIZE] = {};
    GetPrivateProfileStringA("DEPOSIT", m_kind.pszKey, "", szText, sizeof szText, pApp->GetGameIniPath().c_str());
    if (!szText[0])
        return;
    char* fields[RECENT_FIELDS_MAX] = {};
    const int nFields = SplitString(szText, fields, RECENT_FIELDS_MAX, nullptr);
    for (int i = 0; i < nFields; ++i)
        if (const int32_t nAmount = std::atoi(fields[i]))
            m_recent.push_back(nAmount);
}

void CDepositDlg::FillAmountList()
{
    if (!m_pAmountBox)
        return;
    for (const int32_t nAmount : m_recent)
        m_pAmountBox->AddItem(std::to_string(nAmount).c_str());
}

void CDepositDlg::OnTransferred()
{
    RememberAmount();
    if (m_pAmountBox)
        m_pAmountBox->Clear();
    safebox::Tell(*this, SAFE_BOX_DLG_NAME, EVENT_SAFE_BOX_REFRESH);
}

void CDepositDlg::RememberAmount()
{
    if (std::find(m_recent.begin(), m_recent.end(), m_nAmount) != m_recent.end())
        return;
    if (m_recent.size() >= DEPOSIT_RECENT_MAX)
        m_recent.erase(m_recent.begin());
    m_recent.push_back(m_nAmount);
    if (m_pAmountBox)
        m_pAmountBox->AddItem(std::to_string(m_nAmount).c_str());
    std::string text;
    for (const int32_t nAmount : m_recent)
        text += std::to_string(nAmount) + "|";
    if (CGameApp* pApp = CGameApp::Current())
        WritePrivateProfileStringA("DEPOSIT", m_kind.pszKey, text.c_str(), pApp->GetGameIniPath().c_str());
}

int32_t CDepositDlg::ReadAmount()
{
    const int32_t nAmount = m_pAmountBox ? std::atoi(m_pAmountBox->GetText().c_str()) : 0;
    if (nAmount <= 0)
        safebox::ShowBox("请输入银子数额。");
    return nAmount > 0 ? nAmount : 0;
}
