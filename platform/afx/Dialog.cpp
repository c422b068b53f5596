/*
 * Builds a dialog window and its child controls from a registered template. Create copies the
 * template, makes the popup, adds the controls in template order and then sends the dialog
 * WM_INITDIALOG, which WindowProc turns into OnInitDialog. The controls therefore exist when an
 * override runs, and it can attach objects to them with SubclassDlgItem.
 */
#include "platform/afx/Dialog.h"

#include <mutex>

#include "platform/display/DisplayWindows.h"

namespace {

LRESULT CALLBACK StaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

// The predefined control class, registered once for the process.
LPCSTR StaticClass()
{
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = &StaticProc;
        wc.lpszClassName = AFX_STATIC_CLASS;
        RegisterClassA(&wc);
    });
    return AFX_STATIC_CLASS;
}

} // namespace

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    DialogTemplate t;
    if (!AfxFindDialogTemplate(nIDTemplate, &t))
        return FALSE;
    m_nIDTemplate = nIDTemplate;
    m_pParentWnd = pParentWnd;
    if (t.style & DS_SETFONT) {
        // Only the pointer is kept, so the face name's text must outlive the dialog.
        m_faceName = t.faceName;
        m_pointSize = t.pointSize;
    }
    DWORD exStyle = t.exStyle;
    if (t.style & DS_SYSMODAL)
        exStyle |= WS_EX_TOPMOST;
    const DWORD style = t.style & ~(DS_SYSMODAL | DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_VISIBLE);
    // DS_CENTER: in the middle of the screen, when there is one.
    int x = 0, y = 0;
    if (t.style & DS_CENTER) {
        const int cxScreen = GetSystemMetrics(SM_CXSCREEN), cyScreen = GetSystemMetrics(SM_CYSCREEN);
        // A 400 pixel wide dialog on a 1024 pixel screen gets x = 312. A screen size of 0 leaves
        // the place to the system.
        x = cxScreen > 0 ? (cxScreen - t.cx) / 2 : CW_USEDEFAULT;
        y = cyScreen > 0 ? (cyScreen - t.cy) / 2 : CW_USEDEFAULT;
    }
    if (!CreateEx(exStyle, AfxRegisterWndClass(0), "", style, x, y, t.cx, t.cy,
                  pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr, 0))
        return FALSE;
    // Must come before the loop: items without a class name are created from this class.
    StaticClass();
    for (const DialogItemTemplate& item : t.items) {
        LPCSTR cls = item.className != nullptr ? item.className : AFX_STATIC_CLASS;
        if (CreateWindowExA(0, cls, item.text != nullptr ? item.text : "", item.style | WS_CHILD, item.x, item.y,
                            item.cx, item.cy, m_hWnd, reinterpret_cast<HMENU>(static_cast<intptr_t>(item.id)), nullptr,
                            nullptr) == nullptr) {
            // Takes the controls made so far down with the dialog.
            DestroyWindow();
            return FALSE;
        }
    }
    // Sent, not posted, so OnInitDialog has finished before Create returns. If it destroyed the
    // window, m_hWnd is null by now and Create reports FALSE.
    SendMessage(WM_INITDIALOG, 0, 0);
    return m_hWnd != nullptr;
}

BOOL CDialog::OnInitDialog() { return TRUE; }

BOOL CDialog::SubclassDlgItem(int nID, CWnd* pControl)
{
    HWND item = GetDlgItem(nID);
    return item != nullptr && pControl != nullptr && pControl->SubclassWindow(item);
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        return OnInitDialog();
    return CWnd::WindowProc(message, wParam, lParam);
}
