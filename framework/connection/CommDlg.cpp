#include "framework/connection/CommDlg.h"

#include <cstring>

#include "framework/connection/ConnectionHost.h"
#include "framework/protocol/HallRecords.h"
#include "net/HallHelpers.h"
#include "net/Support.h"
#include "platform/display/DisplayWindows.h"
#include "platform/ipc/Ipc.h"
#include "platform/win/Profile.h"

namespace {

constexpr UINT_PTR AUTO_HIDE_TIMER = 100;
constexpr UINT WAIT_BAR_PERIOD = 200;
constexpr COLORREF DEFAULT_BAR_FORE = RGB(46, 70, 26);
constexpr COLORREF DEFAULT_BAR_BACK = RGB(115, 148, 66);
const RECT TEXT_RECT{26, 18, 26 + 261, 18 + 27};
const RECT BAR_RECT{8, 48, 8 + 296, 48 + 14};

} // namespace

void CCommDlg::RegisterTemplate()
{
    AfxRegisterDialogTemplate(
        IDD_COMM_DLG, DialogTemplate{WS_POPUP | WS_DISABLED | DS_CENTER | DS_SETFONT | DS_SYSMODAL,
                                     WS_EX_TOOLWINDOW,
                                     311,
                                     68,
                                     "宋体",
                                     9,
                                     {{IDC_COMM_TEXT, nullptr, SS_LEFT, TEXT_RECT.left, TEXT_RECT.top, 261, 27, ""},
                                      {IDC_COMM_BAR, nullptr, SS_LEFT, BAR_RECT.left, BAR_RECT.top, 296, 14, ""}}});
}

CCommDlg::~CCommDlg()
{
    if (m_hBackground != nullptr)
        DeleteObject(m_hBackground);
    if (m_hFont != nullptr)
        DeleteObject(m_hFont);
}

BOOL CCommDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SubclassDlgItem(IDC_COMM_BAR, &m_WaitBar);
    m_WaitBar.SetBarRect(BAR_RECT);
    m_WaitBar.SetColors(DEFAULT_BAR_FORE, DEFAULT_BAR_BACK);
    // The bar runs while the dialog is visible: a dialog made hidden starts it when shown.
    if (IsWindowVisible(m_hWnd))
        m_WaitBar.Start(WAIT_BAR_PERIOD);
    // 9 points at 96 dots per inch.
    m_hFont = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, GetFontFace());
    auto* pszPath = new char[MAX_PATH]{};
    if (m_pApp != nullptr)
        std::strncpy(pszPath, m_pApp->GetSkinIniPath().c_str(), MAX_PATH - 1);
    SendMessage(WM_COMM_SET_SKIN, reinterpret_cast<WPARAM>(pszPath), 0);
    // The hall sends its sign answers here.
    if (m_pApp != nullptr)
        m_pApp->SetSignAnswerWindow(ExposeWindow(m_hWnd));
    return TRUE;
}

void CCommDlg::LoadSkin()
{
    char szName[259] = {};
    GetPrivateProfileStringA("BitmapResource", "CommDlgBK", "", szName, sizeof szName, m_strSkinIni.c_str());
    char szDir[SUPPORT_MAX_PATH] = {};
    GetPathPart(m_strSkinIni.c_str(), PATH_PART_DRIVE | PATH_PART_DIR, szDir);
    if (m_hBackground != nullptr)
        DeleteObject(m_hBackground);
    m_hBackground = nullptr;
    if (szName[0] != '\0')
        m_hBackground = static_cast<HBITMAP>(
            LoadImageA(nullptr, (std::string(szDir) + szName).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    char szFore[64] = {}, szBack[64] = {};
    GetPrivateProfileStringA("CommColors", "WaitBarfg", "", szFore, sizeof szFore, m_strSkinIni.c_str());
    GetPrivateProfileStringA("CommColors", "WaitBarbg", "", szBack, sizeof szBack, m_strSkinIni.c_str());
    m_WaitBar.SetColors(ParseRgbColor(szFore, DEFAULT_BAR_FORE), ParseRgbColor(szBack, DEFAULT_BAR_BACK));
}

void CCommDlg::DrawBackground(HDC hdc, const RECT& rc)
{
    BITMAP bm{};
    if (m_hBackground == nullptr || !GetObjectA(m_hBackground, sizeof bm, &bm)) {
        HBRUSH hFace = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        FillRect(hdc, &rc, hFace);
        DeleteObject(hFace);
        return;
    }
    if (bm.bmWidth == 0)
        return;
    HDC hMem = CreateCompatibleDC(hdc);
    HGDIOBJ hOld = SelectObject(hMem, m_hBackground);
    StretchBlt(hdc, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, hMem, 0, 0, bm.bmWidth, bm.bmHeight,
               SRCCOPY);
    SelectObject(hMem, hOld);
    DeleteDC(hMem);
}

// The text control lies over the background with no background of its own.
void CCommDlg::DrawText(HDC hdc)
{
    char szText[512] = {};
    const int n = GetWindowTextA(GetDlgItem(IDC_COMM_TEXT), szText, sizeof szText);
    HGDIOBJ hOld = SelectObject(hdc, m_hFont);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, RGB(0, 0, 0));
    TextOutA(hdc, TEXT_RECT.left, TEXT_RECT.top, szText, n);
    SelectObject(hdc, hOld);
}

void CCommDlg::ShowText(LPCSTR lpszText, int nSeconds)
{
    InvalidateRect(m_hWnd, nullptr, TRUE);
    SetDlgItemText(IDC_COMM_TEXT, lpszText);
    ShowWindow(m_hWnd, SW_SHOW);
    if (nSeconds > 0)
        m_nAutoHideTimer = SetTimer(AUTO_HIDE_TIMER, static_cast<UINT>(nSeconds) * 1000u);
}

void CCommDlg::HideText() { ShowWindow(m_hWnd, SW_HIDE); }

LRESULT CCommDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMM_SET_SKIN: {
        auto* pszPath = reinterpret_cast<char*>(wParam);
        m_strSkinIni = pszPath != nullptr ? pszPath : "";
        delete[] pszPath;
        LoadSkin();
        InvalidateRect(m_hWnd, nullptr, TRUE);
        return 0;
    }
    case WM_ERASEBKGND:
        if (m_hBackground == nullptr)
            break;
        {
            RECT rc{};
            GetClientRect(m_hWnd, &rc);
            DrawBackground(reinterpret_cast<HDC>(wParam), rc);
        }
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (HDC hdc = BeginPaint(m_hWnd, &ps)) {
            DrawBackground(hdc, ps.rcPaint);
            DrawText(hdc);
            m_WaitBar.Draw(hdc);
            EndPaint(m_hWnd, &ps);
        }
        return 0;
    }
    case WM_SHOWWINDOW: {
        const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
        if (wParam)
            m_WaitBar.Start(WAIT_BAR_PERIOD);
        else
            m_WaitBar.Stop();
        return result;
    }
    case WM_TIMER:
        if (m_nAutoHideTimer != 0 && wParam == m_nAutoHideTimer) {
            HideText();
            KillTimer(m_nAutoHideTimer);
            m_nAutoHideTimer = 0;
        }
        break;
    case WM_DESTROY:
        if (m_hBackground != nullptr)
            DeleteObject(m_hBackground);
        m_hBackground = nullptr;
        if (m_nAutoHideTimer != 0)
            KillTimer(m_nAutoHideTimer);
        m_nAutoHideTimer = 0;
        break;
    case WM_COPYDATA: {
        // The hall's answer to a sign request; every other kind is ignored.
        const auto* pData = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        BOOL bTaken = FALSE;
        if (pData != nullptr && pData->dwData == HALL_CODE_SIGN_ANSWER && m_pApp != nullptr)
            bTaken = m_pApp->OnHallSignAnswer(pData);
        CDialog::WindowProc(message, wParam, lParam);
        return bTaken;
    }
    default:
        break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
