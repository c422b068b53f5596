#pragma once
// CCommDlg: the wait dialog of the communication thread: a text over the skin's
// bitmap (or the button face) and the wait bar. It is also the window that takes
// the hall's answers to sign requests.

#include <string>

#include "framework/connection/WaitBar.h"
#include "platform/afx/Dialog.h"

class CConnectionHost;

constexpr UINT IDD_COMM_DLG = 142;
constexpr int IDC_COMM_TEXT = 1009;
constexpr int IDC_COMM_BAR = 1008;
constexpr UINT WM_COMM_SET_SKIN = 0x8000 + 1460; // wParam a heap text (delete[]) of the skin settings path

class CCommDlg : public CDialog {
public:
    explicit CCommDlg(CConnectionHost* pApp) : m_pApp(pApp) {}
    ~CCommDlg() override;

    // Registers template 142 once (in pixels, 宋体 9 pt).
    static void RegisterTemplate();

    void ShowText(LPCSTR lpszText, int nSeconds);
    void HideText();
    CWaitBar& GetWaitBar() { return m_WaitBar; }

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void LoadSkin();
    void DrawBackground(HDC hdc, const RECT& rc);
    void DrawText(HDC hdc);

    UINT_PTR m_nAutoHideTimer = 0;
    HBITMAP m_hBackground = nullptr;
    CWaitBar m_WaitBar;
    std::string m_strSkinIni;
    CConnectionHost* m_pApp;
    HFONT m_hFont = nullptr;
};
