// The dialog that moves silver from the game into the safe box.

#include "engine/objects/CanvasObject.h"
#include "engine/util/FormatText.h"
#include "framework/app/GameApp.h"
#include "framework/connection/GameConnection.h"
#include "framework/panels/DepositDlg.h"
#include "framework/panels/DropCombo.h"
#include "framework/panels/SafeBoxDlg.h"
#include "framework/panels/SafeBoxParts.h"
#include "framework/protocol/ReplyCodes.h"

namespace {

constexpr DWORD EVENT_SAVE_OK = 80000007;
constexpr DWORD EVENT_SAVE_CANCEL = 80000008;
constexpr DWORD EVENT_SAVE_CONFIRMED = 80000009;

const DepositDlgKind kSaveKind{"SaveDepositDlg", "存入保险箱", "Save", EVENT_SAVE_OK, EVENT_SAVE_CANCEL, 80, 3, 3};

} // namespace

CSaveDepositDlg::CSaveDepositDlg() : CDepositDlg(kSaveKind) {}

DWORD CSaveDepositDlg::OnEvent(const ObjectEvent& event)
{
    if (event.dwEventId == EVENT_SAVE_CONFIRMED)
        DoSave();
    return CDepositDlg::OnEvent(event);
}

void CSaveDepositDlg::DrawTexts(CanvasObject* pCanvas, int W, int H)
{
    (void)W;
    pCanvas->DrawText(0, H / 7, "从");
    pCanvas->DrawText(0, static_cast<int>(0.4 * H + 5), "划出");
    pCanvas->DrawText(135, static_cast<int>(0.4 * H + 5), "两存入保险箱");
    DrawName(pCanvas, 25, H / 7 - 6);
}

void CSaveDepositDlg::OnOk()
{
    if (!m_pAmountBox)
        return;
    m_nAmount = ReadAmount();
    if (m_nAmount <= 0)
        return;
    const ObjectEvent confirmed{GetId(), EVENT_SAVE_CONFIRMED, 0, 0};
    safebox::ShowQuestion(FormatText("确定要从【%s】划出【%d两】银子到保险箱?", m_strName.c_str(), m_nAmount),
                          &confirmed);
    Close();
}

void CSaveDepositDlg::DoSave()
{
    CGameApp* pApp = CGameApp::Current();
    CGameConnection* pConnection = pApp ? pApp->GetConnection() : nullptr;
    if (!pConnection || m_nAmount <= 0)
        return;
    safebox::ShowWait("正在存银子，请您稍候......", TRUE);
    std::string strError;
    DWORD dwCode = 0;
    const BOOL bSaved = pConnection->SaveToSafeBox(strError, &m_nAmount, &dwCode);
    safebox::ShowWait(nullptr, FALSE);
    if (bSaved) {
        OnTransferred();
        const ObjectEvent closeAll{GetId(), EVENT_DEPOSIT_CLOSE_SAFE_BOX, 0, 0};
        safebox::ShowBox("银子已经存入保险箱！", &closeAll);
        return;
    }
    safebox::ShowBox(strError);
    if (dwCode == CODE_KEEP_SILVER && m_pAmountBox) {
        m_pAmountBox->Clear();
        m_pAmountBox->SetText(std::to_string(m_nAmount).c_str());
    }
}
