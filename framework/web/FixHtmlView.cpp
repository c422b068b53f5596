/*
 * Puts the host filter in front of the page view twice: when a navigation is about to start, and
 * when a page's own fetches are checked. Navigation goes through the virtual check, so a derived
 * class can change it; the fetch filter calls the free function directly and does not see such an
 * override.
 */
#include "framework/web/FixHtmlView.h"

#include "framework/web/UrlFilter.h"

void CFixHtmlView::NavigateWithPost(LPCSTR lpszURL, DWORD dwFlags, LPCSTR lpszTargetFrameName, LPCSTR, const void*,
                                    DWORD)
{
    Navigate2(lpszURL, dwFlags, lpszTargetFrameName);
}

int CFixHtmlView::IsUrlAllowed(LPCSTR lpszURL) { return ::IsUrlAllowed(lpszURL, m_strWhitelistPath); }

int CFixHtmlView::LoadWhitelist(std::vector<std::string>& list) { return ::LoadWhitelist(m_strWhitelistPath, list); }

// The same check as a navigation's, on the page's worker: it reads only its own copy of the path.
CHtmlView::FetchFilter CFixHtmlView::GetFetchFilter()
{
    if (m_bFilter == 0)
        return nullptr;
    return [strPath = m_strWhitelistPath](const std::string& gbkUrl) {
        return ::IsUrlAllowed(gbkUrl.c_str(), strPath) != 0;
    };
}

void CFixHtmlView::OnBeforeNavigate2(LPCSTR lpszURL, DWORD nFlags, LPCSTR lpszTargetFrameName,
                                     std::vector<BYTE>& baPostedData, LPCSTR lpszHeaders, BOOL* pbCancel)
{
    // A refused address returns here, so the base class never handles a navigation that is already
    // cancelled.
    if (m_bFilter != 0 && IsUrlAllowed(lpszURL) == 0) {
        *pbCancel = TRUE;
        return;
    }
    CHtmlView::OnBeforeNavigate2(lpszURL, nFlags, lpszTargetFrameName, baPostedData, lpszHeaders, pbCancel);
}
