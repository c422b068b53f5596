// The input bar's silver shortcuts: the quick-silver panel, the safe box, the preset dialog
// and the protection keypad.

#include <cstdlib>
#include <string>

#include "engine/modules/input/InputState.h"
#include "engine/objects/Button.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/ObjectFlags.h"
#include "engine/objects/ObjectModule.h"
#include "engine/util/FormatText.h"
#include "framework/app/GameApp.h"
#include "framework/connection/GameConnection.h"
#include "framework/panels/InputBar.h"
#include "framework/panels/NumKeyPadDlg.h"
#include "framework/panels/SafeBoxDlg.h"
#include "framework/panels/SafeBoxParts.h"
#include "framework/panels/SetDepositDlg.h"
#include "framework/panels/SkinMenuItem.h"
#include "framework/panels/SkinPopupMenu.h"
#include "framework/panels/SystemLayer.h"
#include "framework/protocol/ReplyBodies.h"
#include "platform/win/Profile.h"

namespace {

constexpr const char* SILVER_BUTTON = "系统栏划银按钮";
constexpr int DEFAULT_PRESETS[QUICK_SILVER_PRESET_COUNT] = {100, 200, 500, 1000, 10000, 30000};
constexpr int PRESET_TEXT_SIZE = 32;
constexpr int PANEL_FONT = 12;
constexpr COLORREF PANEL_BACK = 0xBEDCD2;
constexpr double PANEL_DEPTH = 100.0;
constexpr int PANEL_RIGHT_GAP = 50;
constexpr int ITEM_SETTINGS = 6;
constexpr int ITEM_SAFE_BOX = 7;
constexpr double SAFE_BOX_DEPTH = 89900.0;
constexpr double KEY_PAD_DEPTH = 89980.0;
constexpr double PRESET_DIALOG_DEPTH = 89990.0;

Button* FindSilverButton(UIObject& from) { return dynamic_cast<Button*>(from.FindObjectByName(SILVER_BUTTON)); }

} // namespace

DWORD CInputBar::OnEvent(const ObjectEvent& event)
{
    switch (event.dwEventId) {
    case EVENT_KEY_PAD_BAR_ANSWER:
        TakeSilver(m_nPendingTake, GetPadAnswer());
        return 1;
    case EVENT_BAR_OPEN_SAFE_BOX:
        OpenSafeBox();
        ShowQuickSilverPanel(FALSE);
        return 1;
    case EVENT_BAR_OPEN_PRESETS:
        OpenQuickSilverSettings();
        ShowQuickSilverPanel(FALSE);
        return 1;
    case EVENT_BAR_PRESET_PICKED: {
        const int nIndex = static_cast<int>(event.param1);
        if (nIndex >= 0 && nIndex < QUICK_SILVER_PRESET_COUNT) {
            m_nSelectedPreset = nIndex;
            ApplyQuickSilver(m_nPresets[nIndex]);
        }
        ShowQuickSilverPanel(FALSE);
        return 1;
    }
    case EVENT_BAR_SILVER_TARGET:
        ApplyQuickSilver(static_cast<int>(event.param1));
        return 1;
    case EVENT_BAR_PANEL_BLUR: {
        // A press on the button itself closes the panel through the button's own click.
        Button* pButton = FindSilverButton(*this);
        const InputState* pState = GetModule() ? GetModule()->FindInputState(event.param2) : nullptr;
        if (pButton && !(pState && pButton->HitTest(pState->x, pState->y)))
            pButton->SetChecked(FALSE);
        return 1;
    }
    default:
        return Control::OnEvent(event);
    }
}

void CInputBar::LoadQuickSilverPresets()
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp)
        return;
    const std::string path = pApp->GetUserDataPath();
    char szText[PRESET_TEXT_SIZE] = {};
    for (int i = 0; i < QUICK_SILVER_PRESET_COUNT; ++i) {
        GetPrivateProfileStringA("FIXDEPOSIT", FormatText("Fix%d", i).c_str(), "", szText, sizeof szText, path.c_str());
        m_nPresets[i] = std::atoi(szText);
    }
    // The last key decides: without it every preset is the default.
    if (!szText[0])
        std::copy(std::begin(DEFAULT_PRESETS), std::end(DEFAULT_PRESETS), m_nPresets);
}

void CInputBar::BuildQuickSilverPanel(int nItemWidth, int nItemHeight)
{
    if (m_pSilverPanel)
        return;
    auto* pPanel = new CSkinPopupMenu;
    AddToScene(pPanel);
    if (!pPanel->IsRegistered()) {
        delete pPanel;
        return;
    }
    m_pSilverPanel = pPanel;
    pPanel->Create(nItemWidth + 2, nItemHeight, PANEL_FONT, PANEL_BACK);
    pPanel->AddFlags(OBJECT_FLAG_FOCUSABLE);
    pPanel->SetDepth(GetDepth() + PANEL_DEPTH);
    pPanel->Hide();
    const DWORD dwBar = GetId();
    for (int i = 0; i < QUICK_SILVER_PRESET_COUNT; ++i) {
        const ObjectEvent click{dwBar, EVENT_BAR_PRESET_PICKED, static_cast<EngineParam>(i), 0};
        pPanel->AddItem(FormatText("%d 两", m_nPresets[i]).c_str(), &click, 0, 0, FALSE);
        pPanel->AddSeparator();
    }
    const ObjectEvent settings{dwBar, EVENT_BAR_OPEN_PRESETS, 0, 0};
    pPanel->AddItem("快速设银", &settings, 0, 0, FALSE);
    pPanel->AddSeparator();
    const ObjectEvent safeBox{dwBar, EVENT_BAR_OPEN_SAFE_BOX, 0, 0};
    pPanel->AddItem("保 险 箱", &safeBox, 0, 0, FALSE);

    pPanel->SetBorderColour(0x0A503C);
    pPanel->SetItemBackColours(0xBEDCD2, 0x55C8E1, 0x006000);
    pPanel->CentreItemTexts();
    pPanel->SetSeparatorColours(0xAFC8BE, 0xC8E6DC);
    pPanel->SetItemMargin(1);
    pPanel->BindEvent(EVENT_FOCUS_LOST, dwBar, EVENT_BAR_PANEL_BLUR, 0, 0);
    const struct {
        int nItem;
        const char* pszIcon;
    } icons[] = {{ITEM_SETTINGS, "快速设银图标"}, {ITEM_SAFE_BOX, "保险箱图标"}};
    for (const auto& icon : icons) {
        if (CSkinMenuItem* pItem = pPanel->GetItem(icon.nItem)) {
            pItem->SetIcon(GetImageRef(icon.pszIcon, 0));
            pItem->Draw(TEXT_BUTTON_NORMAL);
        }
    }
}

void CInputBar::RefreshQuickSilverPanel()
{
    if (!m_pSilverPanel)
        return;
    for (int i = 0; i < QUICK_SILVER_PRESET_COUNT; ++i)
        if (CSkinMenuItem* pItem = m_pSilverPanel->GetItem(i))
            pItem->SetText(FormatText("%d 两", m_nPresets[i]).c_str());
    m_pSilverPanel->CentreItemTexts();
    CGameApp* pApp = CGameApp::Current();
    if (pApp && pApp->CanTransferSilver())
        return;
    for (int i = 0; i < QUICK_SILVER_PRESET_COUNT; ++i) {
        if (CSkinMenuItem* pItem = m_pSilverPanel->GetItem(i)) {
            pItem->SetBold(TRUE);
            pItem->Draw(TEXT_BUTTON_NORMAL);
            pItem->Enable(FALSE);
        }
    }
}

void CInputBar::ShowQuickSilverPanel(BOOL bShow)
{
    if (!m_pSilverPanel)
        return;
    Button* pButton = FindSilverButton(*this);
    if (!bShow) {
        safebox::Close(m_pSilverPanel);
        return;
    }
    if (!pButton)
        return;
    if (pButton->IsChecked()) {
        pButton->SetChecked(FALSE);
        SetFocusObject(0);
        safebox::Close(m_pSilverPanel);
        return;
    }
    pButton->SetChecked(TRUE);
    SetFocusObject(m_pSilverPanel->GetTarget()->GetId()); // the canvas holds the focus flag
    auto* pLayer = dynamic_cast<CSystemLayer*>(FindObjectByName("SubSystem"));
    if (pLayer) {
        RECT rc{};
        pLayer->GetRect(&rc);
        const double w = m_pSilverPanel->GetWidth(), h = m_pSilverPanel->GetHeight();
        m_pSilverPanel->MoveTo(static_cast<int>(rc.right - w / 2 - PANEL_RIGHT_GAP),
                               static_cast<int>(rc.bottom - pLayer->GetInputBarHeight() - h / 2));
    }
    m_pSilverPanel->Show();
    m_pSilverPanel->Refresh();
}

void CInputBar::ApplyQuickSilver(int nTarget)
{
    CGameApp* pApp = CGameApp::Current();
    CGameConnection* pConnection = pApp ? pApp->GetConnection() : nullptr;
    if (!pConnection)
        return;
    const int nSilver = safebox::OwnSilver();
    if (nTarget == nSilver) {
        safebox::ShowBox("当前银子等于设定值。");
        return;
    }
    if (nTarget < nSilver) {
        int32_t nAmount = nSilver - nTarget;
        safebox::ShowWait("正在存银子，请您稍候......", TRUE);
        std::string strError;
        DWORD dwCode = 0;
        const BOOL bSaved = pConnection->SaveToSafeBox(strError, &nAmount, &dwCode);
        safebox::ShowWait(nullptr, FALSE);
        if (bSaved)
            strError = FormatText("设定成功。\r\n\r\n(已经存入保险箱 %d 两，%s当前有银子 %d 两)", nAmount,
                                  pApp->GetTitle(), nTarget);
        safebox::ShowBox(strError);
    } else {
        safebox::ShowWait("正在查询保护密码，请稍等......", TRUE);
        std::string strError;
        ProtectionRecord record{};
        record.nUserId = pApp->GetUserID();
        DWORD dwCode = 0;
        const BOOL bAsked = pConnection->QueryProtection(strError, &record, &dwCode);
        safebox::ShowWait(nullptr, FALSE);
        if (bAsked) {
            m_nPendingTake = nTarget;
            ShowPasswordPad(TRUE, record.nMixNumber, KEY_PAD_MODE_INPUT_BAR);
        } else if (dwCode == CODE_NO_PROTECTION) {
            TakeSilver(nTarget, 0);
        } else {
            // Only "no password" lets the take go on without the keypad.
            safebox::ShowBox(strError);
        }
    }
    if (m_pSafeBoxDlg && m_pSafeBoxDlg->IsShown())
        m_pSafeBoxDlg->RefreshBalance();
}

void CInputBar::TakeSilver(int nTarget, int nAnswer)
{
    CGameApp* pApp = CGameApp::Current();
    CGameConnection* pConnection = pApp ? pApp->GetConnection() : nullptr;
    if (!pConnection)
        return;
    if (nTarget == 0)
        nTarget = m_nPresets[m_nSelectedPreset];
    const int nSilver = safebox::OwnSilver();
    if (nTarget <= nSilver)
        return;
    const int32_t nAmount = nTarget - nSilver;
    safebox::ShowWait("正在取银子，请您稍等......", TRUE);
    std::string strError;
    const BOOL bTaken = pConnection->TakeFromSafeBox(strError, nAmount, nAnswer);
    safebox::ShowWait(nullptr, FALSE);
    if (bTaken)
        strError = FormatText("设定成功。\r\n\r\n(已经从保险箱中取出 %d 两，%s当前有银子 %d 两)", nAmount,
                              pApp->GetTitle(), nTarget);
    safebox::ShowBox(strError);
}

void CInputBar::ShowPasswordPad(BOOL bShow, int nMix, int nMode)
{
    if (!bShow) {
        if (m_pKeyPad)
            m_pKeyPad->Close();
        return;
    }
    if (!m_pKeyPad) {
        auto* pPad = new CNumKeyPadDlg;
        AddToScene(pPad);
        if (!pPad->IsRegistered()) {
            delete pPad;
            return;
        }
        m_pKeyPad = pPad;
        pPad->Create(nMix);
        pPad->SetDraggable(TRUE);
        pPad->SetDepth(KEY_PAD_DEPTH);
    }
    if (m_pKeyPad->IsShown())
        return;
    m_pKeyPad->SetMixNumber(nMix);
    m_pKeyPad->ClearEntry();
    m_pKeyPad->SetMode(nMode);
    safebox::CentreOnView(m_pKeyPad);
    m_pKeyPad->Show();
    m_pKeyPad->Refresh();
}

int CInputBar::GetPadAnswer() { return m_pKeyPad ? m_pKeyPad->GetResult() : 0; }

void CInputBar::OpenSafeBox()
{
    CGameApp* pApp = CGameApp::Current();
    CGameConnection* pConnection = pApp ? pApp->GetConnection() : nullptr;
    if (!pConnection)
        return;
    safebox::ShowWait("正在打开保险箱，请稍等......", TRUE);
    std::string strError;
    SafeBoxRecord record{};
    const BOOL bOpened = pConnection->QuerySafeBox(strError, &record);
    safebox::ShowWait(nullptr, FALSE);
    if (!bOpened) {
        safebox::ShowBox("保险箱打开失败。");
        return;
    }
    if (!m_pSafeBoxDlg) {
        auto* pDialog = new CSafeBoxDlg;
        AddToScene(pDialog);
        if (!pDialog->IsRegistered()) {
            delete pDialog;
            return;
        }
        m_pSafeBoxDlg = pDialog;
        pDialog->Create(record.nBalance);
        pDialog->SetDraggable(TRUE);
        pDialog->SetDepth(SAFE_BOX_DEPTH);
    }
    if (record.nBalance != m_pSafeBoxDlg->GetBalance()) {
        m_pSafeBoxDlg->SetBalance(record.nBalance);
        m_pSafeBoxDlg->DrawClient();
    }
    safebox::CentreOnView(m_pSafeBoxDlg);
    m_pSafeBoxDlg->Show();
    m_pSafeBoxDlg->Refresh();
    PlaySound("snd_msg", 1, nullptr);
}

void CInputBar::OpenQuickSilverSettings()
{
    if (!m_pPresetDlg) {
        auto* pDialog = new CSetDepositDlg;
        AddToScene(pDialog);
        if (!pDialog->IsRegistered()) {
            delete pDialog;
            return;
        }
        m_pPresetDlg = pDialog; // registering made it
        pDialog->SetDepth(PRESET_DIALOG_DEPTH);
        pDialog->SetDraggable(TRUE);
    }
    m_pPresetDlg->SetPresets(m_nPresets);
    safebox::CentreOnView(m_pPresetDlg);
    m_pPresetDlg->Show();
    m_pPresetDlg->Refresh();
}

void CInputBar::CentreSilverDialogs()
{
    for (DialogObject* pDialog : {static_cast<DialogObject*>(m_pSafeBoxDlg), static_cast<DialogObject*>(m_pPresetDlg),
                                  static_cast<DialogObject*>(m_pKeyPad)}) {
        if (pDialog && pDialog->IsShown())
            safebox::CentreOnView(pDialog);
    }
    if (m_pSafeBoxDlg)
        m_pSafeBoxDlg->CentreTransferDialogs();
}
