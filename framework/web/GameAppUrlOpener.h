/*
 * Forwards each opener call with its arguments unchanged to the application, so that code using it
 * depends on the small interface alone.
 */
#pragma once
// The application as the URL commands' opener.

#include "framework/app/GameApp.h"
#include "framework/web/UrlOpener.h"

class CGameAppUrlOpener : public IUrlOpener
{
public:
    explicit CGameAppUrlOpener(CGameApp& app) : m_app(app) {}
    void OpenWebPage(LPCSTR lpszUrl, BOOL bWithSign) override { m_app.OpenWebPage(lpszUrl, bWithSign); }
    std::string MakeSignedUrl(LPCSTR lpszUrl, BOOL bWithSign) override { return m_app.MakeSignedUrl(lpszUrl, bWithSign); }
    BOOL PostToHallFrame(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        return m_app.PostToHallFrame(message, wParam, lParam);
    }
    int GetUserID() const override { return m_app.GetUserID(); }
    BOOL IsOfflineTest() const override { return m_app.IsOfflineTest(); }

private:
    // Held by reference and not owned, so the application must outlive this object.
    CGameApp& m_app;
};
