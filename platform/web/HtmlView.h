#pragma once
// In place of CHtmlView and its WebBrowser control: a page fetched over HTTP, laid out
// by litehtml and drawn into a 32-bit pixel buffer of the view's size. No scripts run.
//
// Every navigation (a call of Navigate2, a link clicked or clicked by its text, each hop
// of a redirect) first goes to OnBeforeNavigate2, which may cancel it; a cancelled one
// leaves the page as it was. A page that cannot be fetched shows the view's error page.
// The view is used by one thread, whose message loop must run: pages are fetched and laid
// out by a worker, and the view shows the new page (and calls OnDocumentComplete) from a
// message to a window of its own once the page is ready. Until then the old page stays;
// a new navigation drops the one under way, and so does the view's end.

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/Types.h"

struct HDC__;
struct HBITMAP__;

namespace litehtml {
class context;
class document;
} // namespace litehtml

namespace web {
class PageContainer;
class PageLoad;
struct BuiltPage;
} // namespace web

constexpr int REFRESH_NORMAL = 0;
constexpr int REFRESH_IFEXPIRED = 1;
constexpr int REFRESH_COMPLETELY = 3;

class CHtmlView {
public:
    CHtmlView();
    virtual ~CHtmlView();
    CHtmlView(const CHtmlView&) = delete;
    CHtmlView& operator=(const CHtmlView&) = delete;

    // Opens the address (GBK or ASCII); the frame name is kept for the hook only.
    void Navigate2(LPCSTR lpszURL, DWORD dwFlags = 0, LPCSTR lpszTargetFrameName = nullptr);
    // Fetches the current page again (no hook: a reload is no navigation).
    void Refresh2(int nLevel);
    // The address of the page shown (GBK); empty before the first page.
    std::string GetLocationURL() const { return m_strLocation; }
    // TRUE while a page is being fetched and laid out.
    BOOL GetBusy() const { return m_pLoad != nullptr; }

    // Sizes the pixel buffer and lays the page out again.
    void SetViewSize(int nWidth, int nHeight);
    int GetViewWidth() const { return m_nWidth; }
    int GetViewHeight() const { return m_nHeight; }
    // Draws the page over white; width x height pixels 0x00RRGGBB, rows top-down.
    const uint32_t* Draw();

    // Pointer input in view coordinates; a click on a link navigates.
    void OnMouseMove(int x, int y);
    void OnMouseLeave();
    void OnLButtonDown(int x, int y);
    void OnLButtonUp(int x, int y);
    // The CSS cursor over the point last moved to ("pointer" over a link, "auto" elsewhere).
    std::string GetCursorName() const;

    // Clicks the links (a or area with href) whose text, converted to GBK, equals the
    // given GBK text byte for byte, in document order: each address once, and the first
    // four addresses at most; the number clicked.
    int ClickLinkByText(LPCSTR lpszText);

protected:
    // Before each navigation; *pbCancel = TRUE stops it. Post data is never sent.
    virtual void OnBeforeNavigate2(LPCSTR lpszURL, DWORD nFlags, LPCSTR lpszTargetFrameName,
                                   std::vector<BYTE>& baPostedData, LPCSTR lpszHeaders, BOOL* pbCancel);
    // After a page (or the error page) is laid out and ready to draw.
    virtual void OnDocumentComplete(LPCSTR lpszURL);

private:
    void Go(const std::string& utf8Url, DWORD dwFlags, LPCSTR lpszFrame, bool bHook, int nHop);
    void OnLoaded(WPARAM nSerial);
    void Show(const std::string& utf8Html, const std::string& utf8Url);
    void Adopt(web::BuiltPage page, const std::string& utf8Url);
    void Layout();
    void RunClickedLinks();
    std::function<void(const std::string&)> LinkCollector();
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    std::unique_ptr<litehtml::context> m_pContext;
    HWND m_hWnd = nullptr; // receives the worker's "page ready"
    std::unique_ptr<web::PageLoad> m_pLoad;
    std::list<std::unique_ptr<web::PageLoad>> m_dropped; // cancelled, their workers not yet ended
    WPARAM m_nSerial = 0;
    DWORD m_dwLoadFlags = 0;
    std::string m_strLoadFrame;
    int m_nLoadHop = 0;
    std::string m_strLoadUrl;
    std::unique_ptr<web::PageContainer> m_pContainer;
    std::shared_ptr<litehtml::document> m_pDocument;
    std::string m_strLocation; // GBK
    std::string m_strLocationUtf8;
    std::vector<std::string> m_clickedLinks;
    int m_nWidth = 0;
    int m_nHeight = 0;
    HDC__* m_hdc = nullptr;
    HBITMAP__* m_hBitmap = nullptr;
    uint32_t* m_pPixels = nullptr;
};
