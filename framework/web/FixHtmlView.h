#pragma once
// The page view with navigation by address and an optional host filter: with the
// filter on, a navigation to a host outside the whitelist file is cancelled, and a page
// fetches no style sheet or image from such a host.

#include <string>
#include <vector>

#include "platform/web/HtmlView.h"

class CFixHtmlView : public CHtmlView {
public:
    // Headers and post data are dropped: every caller passes only an address.
    void NavigateWithPost(LPCSTR lpszURL, DWORD dwFlags = 0, LPCSTR lpszTargetFrameName = nullptr,
                          LPCSTR lpszHeaders = nullptr, const void* lpvPostData = nullptr, DWORD dwPostDataLen = 0);
    void SetWhitelistPath(LPCSTR lpszPath) { m_strWhitelistPath = lpszPath != nullptr ? lpszPath : ""; }

    virtual int IsUrlAllowed(LPCSTR lpszURL);
    virtual int LoadWhitelist(std::vector<std::string>& list);

    int m_bFilter = 0; // set directly by the owner
    std::string m_strWhitelistPath;

protected:
    FetchFilter GetFetchFilter() override;
    void OnBeforeNavigate2(LPCSTR lpszURL, DWORD nFlags, LPCSTR lpszTargetFrameName, std::vector<BYTE>& baPostedData,
                           LPCSTR lpszHeaders, BOOL* pbCancel) override;
};
