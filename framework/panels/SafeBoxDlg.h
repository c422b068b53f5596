#pragma once
// CSafeBoxDlg: the safe box's main dialog ("SafeBoxDlg"): an advert, the balance, a note and
// the buttons that open the two transfer dialogs. Made once by the input bar and then only
// shown and hidden; the transfer dialogs are made at their first use and kept. The advert and
// note canvases are made once with the client canvas; a redraw only draws them again. The
// engine owns the dialog and all its parts. UI thread only.

#include <cstdint>

#include "engine/objects/DialogObject.h"

class Button;
class CSaveDepositDlg;
class CTakeDepositDlg;

constexpr const char* SAFE_BOX_DLG_NAME = "SafeBoxDlg";

constexpr DWORD EVENT_SAFE_BOX_TAKE = 80000002;
constexpr DWORD EVENT_SAFE_BOX_SAVE = 80000003;
constexpr DWORD EVENT_SAFE_BOX_CLOSE = 80000004;
constexpr DWORD EVENT_SAFE_BOX_REFRESH = 80000005;
constexpr DWORD EVENT_SAFE_BOX_ADVERT = 19840330;

class CSafeBoxDlg : public DialogObject {
public:
    CSafeBoxDlg() = default;
    ~CSafeBoxDlg() override = default;

    DWORD OnEvent(const ObjectEvent& event) override;
    void DrawTitle() override;

    //---- Own operations, in slot order ----

    virtual void Create(int nBalance);
    virtual void CreateClient();
    virtual void DrawClient();
    virtual void CreateButtons();
    virtual void OpenSaveDialog();
    virtual void OpenTakeDialog();

    // Kept only when >= 0.
    void SetBalance(int nBalance);
    int GetBalance() const { return m_nBalance; }
    // Kept only when both are > 0.
    void SetClientSize(int32_t nWidth, int32_t nHeight) override;
    // Asks the server again; redraws only when the balance changed.
    void RefreshBalance();
    // Each shown transfer dialog back to the middle of the view.
    void CentreTransferDialogs();

    CSaveDepositDlg* GetSaveDialog() const { return m_pSaveDlg; }
    CTakeDepositDlg* GetTakeDialog() const { return m_pTakeDlg; }
    Button* GetTakeButton() const { return m_pTakeButton; }

private:
    // Made, placed and registered on first use; then centred, shown and given the focus.
    template <class Dialog> void OpenTransferDialog(Dialog*& pDialog, double dDepth);

    int m_nBalance = 0;
    int m_nClientWidth = 0;
    int m_nClientHeight = 0;
    CSaveDepositDlg* m_pSaveDlg = nullptr;
    CTakeDepositDlg* m_pTakeDlg = nullptr;
    CanvasObject* m_pClient = nullptr;
    CanvasObject* m_pAdvert = nullptr;
    CanvasObject* m_pNote = nullptr;
    Button* m_pTakeButton = nullptr;
};
