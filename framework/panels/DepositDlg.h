#pragma once
// The two silver-transfer dialogs of the safe box, built the same way: an amount field with
// the amounts that succeeded lately (section "DEPOSIT" of the game's settings file), "确定",
// "取消" and a close button. CSaveDepositDlg ("SaveDepositDlg") moves silver from the game
// into the safe box after a confirmation; CTakeDepositDlg ("TakeDepositDlg") moves it back,
// with the protection keypad when the server asks for the password. Each is made once by
// the safe box dialog and hidden after use. The engine owns them and their parts. UI thread
// only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/objects/DialogObject.h"

class Button;
class CDropCombo;

constexpr int DEPOSIT_RECENT_MAX = 6;
constexpr DWORD EVENT_DEPOSIT_CLOSE_SAFE_BOX = 80000006;

// What tells the two dialogs apart.
struct DepositDlgKind {
    const char* pszName;
    const char* pszTitle;
    const char* pszKey; // in section "DEPOSIT"
    DWORD dwOk;
    DWORD dwCancel;
    double dBoxX;     // the amount box's centre on the canvas: x,
    int nBoxYDivisor; // and y = canvas width / divisor - offset
    int nBoxYOffset;
};

class CDepositDlg : public DialogObject {
public:
    explicit CDepositDlg(const DepositDlgKind& kind) : m_kind(kind) {}
    ~CDepositDlg() override = default;

    DWORD OnEvent(const ObjectEvent& event) override;
    void DrawTitle() override;

    //---- Own operations, in slot order ----

    virtual void Create(const char* pszName);
    virtual void CreateClient();
    // Clears the canvas, draws the dialog's texts and the line above the buttons.
    virtual void DrawClient();
    virtual void CreateAmountBox();
    virtual void CreateButtons();
    virtual void OnOk() = 0;
    virtual void Close();

    // The amount field's focus, its text selected (every open does this).
    void FocusAmount();
    // After a successful transfer: a new amount joins the list (the oldest goes beyond six),
    // the box and the settings file; a known one changes nothing.
    void RememberAmount();
    // After a successful transfer: the amount is remembered, the field emptied for the next
    // open and the safe box asked to fetch its balance again.
    void OnTransferred();
    void LoadRecentAmounts();
    void FillAmountList();

    const std::vector<int32_t>& GetRecentAmounts() const { return m_recent; }
    CDropCombo* GetAmountBox() const { return m_pAmountBox; }
    Button* GetOkButton() const { return m_pOkButton; }
    int32_t GetAmount() const { return m_nAmount; }

protected:
    // The texts of the dialog on the canvas of W x H.
    virtual void DrawTexts(CanvasObject* pCanvas, int W, int H) = 0;
    // The name in its own font.
    void DrawName(CanvasObject* pCanvas, int x, int y);
    // The amount typed, or 0 after the message when it is none.
    int32_t ReadAmount();

    int32_t m_nAmount = 0;
    std::string m_strName;
    CDropCombo* m_pAmountBox = nullptr;
    std::vector<int32_t> m_recent;

private:
    const DepositDlgKind& m_kind;
    CanvasObject* m_pCanvas = nullptr;
    Button* m_pOkButton = nullptr;
};

class CSaveDepositDlg : public CDepositDlg {
public:
    CSaveDepositDlg();
    DWORD OnEvent(const ObjectEvent& event) override;
    void OnOk() override;
    virtual void DoSave();

protected:
    void DrawTexts(CanvasObject* pCanvas, int W, int H) override;
};

class CTakeDepositDlg : public CDepositDlg {
public:
    CTakeDepositDlg();
    DWORD OnEvent(const ObjectEvent& event) override;
    void OnOk() override;
    // The keypad's answer, or 0 where the server wants no password.
    virtual void DoTake(int32_t nAnswer);

protected:
    void DrawTexts(CanvasObject* pCanvas, int W, int H) override;
};
