// The dialog that moves silver from the safe box into the game.

#include "engine/objects/CanvasObject.h"
#include "engine/util/FormatText.h"
#include "framework/app/GameApp.h"
#include "framework/connection/GameConnection.h"
#include "framework/panels/DepositDlg.h"
#include "framework/panels/InputBar.h"
#include "framework/panels/NumKeyPadDlg.h"
#include "framework/panels/SafeBoxDlg.h"
#include "framework/panels/SafeBoxParts.h"
#include "framework/protocol/ReplyBodies.h"

namespace {

constexpr DWORD EVENT_TAKE_OK = 80000010;
constexpr DWORD EVENT_TAKE_CANCEL = 80000011;

const DepositDlgKind kTakeKind{"TakeDepositDlg", "划拨到游戏", "Take", EVENT_TAKE_OK, EVENT_TAKE_CANCEL, 145, 7, 5};

CInputBar* FindInputBar(UIObject& from) { return dynamic_cast<CInputBar*>(from.FindObjectByName(INPUT_BAR_NAME)); }

} // namespace

CTakeDepositDlg::CTakeDepositDlg() : CDepositDlg(kTakeKind) {}

DWORD CTakeDepositDlg::OnEvent(const ObjectEvent& event)
{
    if (event.dwEventId == EVENT_KEY_PAD_TAKE_ANSWER) {
        CInputBar* pBar = FindInputBar(*this);
        DoTake(pBar ? pBar->GetPadAnswer() : 0);
    }
    return CDepositDlg::OnEvent(event);
}

void CTakeDepositDlg::DrawTexts(CanvasObject* pCanvas, int W, int H)
{
    pCanvas->DrawText(0, H / 7, "从保险箱中取出");
    pCanvas->DrawText(W - 26, H / 7, "两");
    pCanvas->DrawText(0, static_cast<int>(0.4 * H + 5), "到");
    DrawName(pCanvas, 30, static_cast<int>(0.4 * H - 1));
}

void CTakeDepositDlg::OnOk()
{
    if (!m_pAmountBox)
        return;
    m_nAmount = ReadAmount();
    CGameApp* pApp = CGameApp::Current();
    CGameConnection* pConnection = pApp ? pApp->GetConnection() : nullptr;
    if (m_nAmount <= 0 || !pConnection)
        return;
    safebox::ShowWait("正在查询保护密码，请稍等......", TRUE);
    std::string strError;
    ProtectionRecord record{};
    DWORD dwCode = 0;
    const BOOL bAsked = pConnection->QueryProtection(strError, &record, &dwCode);
    safebox::ShowWait(nullptr, FALSE);
    if (bAsked) {
        if (CInputBar* pBar = FindInputBar(*this))
            pBar->ShowPasswordPad(TRUE, record.nMixNumber, KEY_PAD_MODE_TAKE_DIALOG);
        Close();
    } else if (dwCode == CODE_NO_PROTECTION) {
        // No password: the take carries no answer, never one left from an earlier keypad.
        DoTake(0);
        Close();
    } else {
        safebox::ShowBox(strError);
    }
}

void CTakeDepositDlg::DoTake(int32_t nAnswer)
{
    CGameApp* pApp = CGameApp::Current();
    CGameConnection* pConnection = pApp ? pApp->GetConnection() : nullptr;
    if (!pConnection || m_nAmount <= 0)
        return;
    safebox::ShowWait("正在取银子，请您稍等......", TRUE);
    std::string strError;
    const BOOL bTaken = pConnection->TakeFromSafeBox(strError, m_nAmount, nAnswer);
    safebox::ShowWait(nullptr, FALSE);
    if (!bTaken) {
        safebox::ShowBox(strError);
        return;
    }
    OnTransferred();
    const ObjectEvent closeAll{GetId(), EVENT_DEPOSIT_CLOSE_SAFE_BOX, 0, 0};
    safebox::ShowBox(FormatText("银子已经成功划入 %s", m_strName.c_str()), &closeAll);
}
