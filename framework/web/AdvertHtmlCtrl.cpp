#include "framework/web/AdvertHtmlCtrl.h"

namespace {

const char ADVERT_CTRL_CLASS[] = "AdvertHtmlCtrl";

} // namespace

CAdvertHtmlCtrl::~CAdvertHtmlCtrl()
{
    if (m_hWnd != nullptr)
        DestroyWindow(m_hWnd);
}

BOOL CAdvertHtmlCtrl::Create(IUrlOpener* pOpener)
{
    m_pOpener = pOpener;
    if (m_hWnd != nullptr)
        return TRUE;
    WNDCLASSA wc{};
    if (!GetClassInfoA(nullptr, ADVERT_CTRL_CLASS, &wc)) {
        wc.lpfnWndProc = &CAdvertHtmlCtrl::WindowProc;
        wc.lpszClassName = ADVERT_CTRL_CLASS;
        RegisterClassA(&wc);
    }
    m_hWnd = CreateWindowExA(0, ADVERT_CTRL_CLASS, "AdvertBar", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (m_hWnd == nullptr)
        return FALSE;
    SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return TRUE;
}

LRESULT CALLBACK CAdvertHtmlCtrl::WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    auto* pCtrl = reinterpret_cast<CAdvertHtmlCtrl*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    if (uMsg == WM_URL_COMMAND && pCtrl != nullptr)
        return pCtrl->OnUrlCommand(wParam, lParam);
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

void CAdvertHtmlCtrl::ClickLinkByText(LPCSTR lpszText) { CHtmlView::ClickLinkByText(lpszText); }

void CAdvertHtmlCtrl::PostUrlCommand(std::unique_ptr<CUrlCommand> pCommand)
{
    CUrlCommand* p = pCommand.get();
    m_pending.push_back(std::move(pCommand));
    if (m_hWnd == nullptr || !PostMessageA(m_hWnd, WM_URL_COMMAND, reinterpret_cast<WPARAM>(p), 0))
        m_pending.pop_back();
}

int CAdvertHtmlCtrl::IsCurrentPageTrusted()
{
    const std::string strPage = GetLocationURL();
    return !strPage.empty() && IsUrlAllowed(strPage.c_str()) != 0 ? 1 : 0;
}

void CAdvertHtmlCtrl::OnBeforeNavigate2(LPCSTR lpszURL, DWORD nFlags, LPCSTR lpszTargetFrameName,
                                        std::vector<BYTE>& baPostedData, LPCSTR lpszHeaders, BOOL* pbCancel)
{
    CUrlCommand command(this, lpszURL);
    if (command.Handle() != 0) {
        *pbCancel = TRUE;
        return;
    }
    CFixHtmlView::OnBeforeNavigate2(lpszURL, nFlags, lpszTargetFrameName, baPostedData, lpszHeaders, pbCancel);
}

// The command is run only when this control still keeps it: a stale message finds nothing.
LRESULT CAdvertHtmlCtrl::OnUrlCommand(WPARAM wParam, LPARAM)
{
    auto* p = reinterpret_cast<CUrlCommand*>(wParam);
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        if (it->get() == p) {
            std::unique_ptr<CUrlCommand> pCommand = std::move(*it);
            m_pending.erase(it);
            pCommand->Execute();
            break;
        }
    }
    return 0;
}
