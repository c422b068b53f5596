#include "framework/panels/SetDepositDlg.h"

#include <cstdlib>
#include <string>

#include "engine/objects/CanvasObject.h"
#include "engine/util/FormatText.h"
#include "framework/app/GameApp.h"
#include "framework/panels/InputBox.h"
#include "framework/panels/SafeBoxParts.h"
#include "platform/win/Profile.h"

namespace {

constexpr int CLIENT_WIDTH = 260;
constexpr int CLIENT_HEIGHT = 270;
constexpr int ROW_FIRST_Y = 40;
constexpr int ROW_PITCH = 25;
constexpr int NUMBER_X = 40;
constexpr int UNIT_X = 165;
constexpr int FIELD_X = 110;
constexpr int FIELD_Y_OFFSET = 7;
constexpr int FIELD_WIDTH = 90;
constexpr int FIELD_MAX_DIGITS = 8;

} // namespace

DWORD CSetDepositDlg::OnEvent(const ObjectEvent& event)
{
    if (event.dwEventId == EVENT_SET_DEPOSIT_OK)
        OnOk();
    else if (event.dwEventId == EVENT_SET_DEPOSIT_CANCEL)
        Close();
    return DialogObject::OnEvent(event);
}

void CSetDepositDlg::DrawTitle() { safebox::DrawTitle(GetTitleCanvas(), GetTitle()); }

void CSetDepositDlg::Create()
{
    SetName("SetDepositDlg");
    safebox::CreateFrame(*this, CLIENT_WIDTH, CLIENT_HEIGHT, "快速设银");
    CreateClient();
    DrawClient();
    CreateInputs();
    CreateButtons();
}

void CSetDepositDlg::CreateClient() { m_pCanvas = safebox::CreateMarginCanvas(*this); }

void CSetDepositDlg::DrawClient()
{
    safebox::DrawRuledClient(m_pCanvas, [this](int, int H) {
        m_pCanvas->DrawText(0, 0, "你可以直接把游戏当前银子设置为下面六个设定值中的一个。");
        return static_cast<int>(H * 5 / 6.0 + 5);
    });
}

void CSetDepositDlg::CreateInputs()
{
    if (!m_pCanvas)
        return;
    safebox::SetTextFont(m_pCanvas, safebox::TEXT_FONT, 400, 0);
    for (int i = 0; i < QUICK_SILVER_PRESETS; ++i) {
        const int y = ROW_FIRST_Y + ROW_PITCH * i;
        m_pCanvas->DrawText(NUMBER_X, y, FormatText("%d.", i + 1).c_str());
        m_pCanvas->DrawText(UNIT_X, y, "两");
        auto* pField = new CInputBox;
        AddToScene(pField);
        if (!pField->IsRegistered()) {
            delete pField;
            continue;
        }
        m_pInputs[i] = pField;
        m_pCanvas->AddChild(pField, BOX_PART_LINKS);
        pField->SetDepth(GetDepth() + safebox::PART_DEPTH);
        pField->SetMaxLength(FIELD_MAX_DIGITS);
        pField->SetWidth(FIELD_WIDTH);
        pField->MoveTo(m_pCanvas->GetLeft() + FIELD_X, m_pCanvas->GetTop() + y + FIELD_Y_OFFSET);
        pField->Show();
        pField->Refresh();
    }
    m_pCanvas->Refresh();
}

void CSetDepositDlg::CreateButtons()
{
    if (!m_pCanvas)
        return;
    RECT client{};
    GetClientRect(&client);
    const double y = GetTop() + client.top + (client.bottom - client.top) * 9 / 10.0 + 2;
    safebox::MakeOkCancel(*this, m_pCanvas, y, EVENT_SET_DEPOSIT_OK, EVENT_SET_DEPOSIT_CANCEL);
    safebox::MakeCloseButton(*this, EVENT_SET_DEPOSIT_CANCEL);
}

void CSetDepositDlg::SetPresets(const int32_t values[QUICK_SILVER_PRESETS])
{
    for (int i = 0; i < QUICK_SILVER_PRESETS; ++i) {
        m_nPresets[i] = values[i];
        if (!m_pInputs[i])
            continue;
        m_pInputs[i]->Clear();
        m_pInputs[i]->SetText(std::to_string(values[i]).c_str());
    }
}

void CSetDepositDlg::OnOk()
{
    CGameApp* pApp = CGameApp::Current();
    const std::string path = pApp ? pApp->GetUserDataPath() : std::string();
    for (int i = 0; i < QUICK_SILVER_PRESETS; ++i) {
        if (!m_pInputs[i])
            continue;
        m_nPresets[i] = std::atoi(m_pInputs[i]->GetText().c_str());
        if (!path.empty())
            WritePrivateProfileStringA("FIXDEPOSIT", FormatText("Fix%d", i).c_str(),
                                       std::to_string(m_nPresets[i]).c_str(), path.c_str());
    }
    Close();
}

void CSetDepositDlg::Close() { safebox::Close(this); }
