#pragma once
// The advert bar's browser: every navigation becomes a URL command first; what the
// command lets go on meets the host filter. Page commands run later, from the UI
// thread's message loop, by a message to the control's own (message-only) window.

#include <list>
#include <memory>

#include "framework/web/FixHtmlView.h"
#include "framework/web/UrlCommand.h"
#include "framework/web/UrlOpener.h"
#include "platform/win/Window.h"

class CAdvertHtmlCtrl : public CFixHtmlView {
public:
    CAdvertHtmlCtrl() = default;
    ~CAdvertHtmlCtrl() override;

    // Makes the control's window on the calling thread; FALSE when it cannot be made.
    BOOL Create(IUrlOpener* pOpener);
    HWND GetSafeHwnd() const { return m_hWnd; }
    IUrlOpener* GetOpener() const { return m_pOpener; }

    // Clicks every link of the page with exactly this text (GBK).
    void ClickLinkByText(LPCSTR lpszText);
    // Keeps the command until its message arrives; dropped when it cannot be posted.
    void PostUrlCommand(std::unique_ptr<CUrlCommand> pCommand);
    // 1 when the page shown may give commands: its host passes the host filter's check.
    int IsCurrentPageTrusted();

protected:
    void OnBeforeNavigate2(LPCSTR lpszURL, DWORD nFlags, LPCSTR lpszTargetFrameName, std::vector<BYTE>& baPostedData,
                           LPCSTR lpszHeaders, BOOL* pbCancel) override;
    LRESULT OnUrlCommand(WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = nullptr;
    IUrlOpener* m_pOpener = nullptr;
    // Posted commands not yet run; what is left is freed with the control.
    std::list<std::unique_ptr<CUrlCommand>> m_pending;
};
