#pragma once
// CDialog: a modeless dialog over a popup window, made from a registered
// template (DialogTemplate.h). Create makes the window hidden unless the
// template has WS_VISIBLE, then its controls, then calls OnInitDialog.

#include "platform/afx/DialogTemplate.h"
#include "platform/afx/Wnd.h"

#define WM_INITDIALOG 0x0110u
#define WM_CTLCOLORSTATIC 0x0138u

class CDialog : public CWnd {
public:
    CDialog() = default;
    CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

    // FALSE when the template is unknown or the window cannot be made.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    // TRUE here.
    virtual BOOL OnInitDialog();

    HWND GetDlgItem(int nID) const { return ::GetDlgItem(m_hWnd, nID); }
    void SetDlgItemText(int nID, LPCSTR lpszString) { ::SetDlgItemTextA(m_hWnd, nID, lpszString); }
    // The object takes over the control's window (its procedure becomes the object's).
    BOOL SubclassDlgItem(int nID, CWnd* pControl);

    // The template's font (face and points), for the controls' text.
    LPCSTR GetFontFace() const { return m_faceName; }
    int GetFontPointSize() const { return m_pointSize; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;
    LPCSTR m_faceName = nullptr;
    int m_pointSize = 0;
};
