#pragma once
// CSetDepositDlg: where the player edits the six quick-silver presets ("SetDepositDlg").
// "确定" writes all six into section "FIXDEPOSIT" of the per-user data file and closes; the
// input bar reads them back itself. Made once by the input bar and then only shown and
// hidden. The engine owns it and its parts. UI thread only.

#include <cstdint>

#include "engine/objects/DialogObject.h"

class CInputBox;

constexpr int QUICK_SILVER_PRESETS = 6;
constexpr DWORD EVENT_SET_DEPOSIT_OK = 80000019;
constexpr DWORD EVENT_SET_DEPOSIT_CANCEL = 80000020;

class CSetDepositDlg : public DialogObject {
public:
    CSetDepositDlg() = default;
    ~CSetDepositDlg() override = default;

    // Runs when the dialog is registered.
    void Create() override;
    DWORD OnEvent(const ObjectEvent& event) override;
    void DrawTitle() override;

    //---- Own operations, in slot order ----

    virtual void CreateClient();
    virtual void DrawClient();
    virtual void CreateInputs();
    virtual void CreateButtons();
    virtual void OnOk();
    virtual void Close();

    // The six values, also into the fields.
    void SetPresets(const int32_t values[QUICK_SILVER_PRESETS]);
    int32_t GetPreset(int i) const { return i >= 0 && i < QUICK_SILVER_PRESETS ? m_nPresets[i] : 0; }
    CInputBox* GetInput(int i) const { return i >= 0 && i < QUICK_SILVER_PRESETS ? m_pInputs[i] : nullptr; }

private:
    int32_t m_nPresets[QUICK_SILVER_PRESETS] = {};
    CInputBox* m_pInputs[QUICK_SILVER_PRESETS] = {};
    CanvasObject* m_pCanvas = nullptr;
};
