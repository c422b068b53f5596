#pragma once
// In place of CHtmlView and its WebBrowser control: a page fetched over HTTP, laid out and
// drawn by a process of its own (the program "webpage" beside this one's executable) under
// the kernel's limits, and shown as a 32-bit pixel buffer of the view's size. No scripts run.
//
// Every navigation (a call of Navigate2, a link clicked or clicked by its text, each hop
// of a redirect) first goes to OnBeforeNavigate2, which may cancel it; a cancelled one
// leaves the page as it was. Every style sheet and image a page asks for meets the
// filter of GetFetchFilter first. A page that cannot be fetched, or breaks a bound of its
// process (memory, processor time, the time of a step), shows the view's error page.
// The view is used by one thread, whose message loop must run: pages are fetched and drawn
// off it, and the view shows the new page (and calls OnDocumentComplete) from a message to
// a window of its own once the page is drawn. Until then the old page stays; a navigation
// ends the one under way and the shown page's process, and so does the view's end. The
// view's thread only copies the drawn pixels and finds the link under a point.

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "platform/webpage/PageLinks.h"
#include "platform/win/Types.h"

namespace web {
class PageLoad;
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
    // TRUE while a page is being fetched, laid out or drawn (also again, at a new size).
    BOOL GetBusy() const;

    // Sizes the pixel buffer; the page is drawn again at the new size.
    void SetViewSize(int nWidth, int nHeight);
    int GetViewWidth() const { return m_nWidth; }
    int GetViewHeight() const { return m_nHeight; }
    // The page over white; width x height pixels 0x00RRGGBB, rows top-down.
    const uint32_t* Draw();

    // Pointer input in view coordinates; a click on a link navigates.
    void OnMouseMove(int x, int y);
    void OnMouseLeave();
    void OnLButtonDown(int x, int y);
    void OnLButtonUp(int x, int y);
    // The cursor over the point last moved to ("pointer" over a link, "auto" elsewhere).
    std::string GetCursorName() const;

    // Clicks the links (a or area with href) whose text, converted to GBK, equals the
    // given GBK text byte for byte, in document order: each address once, and the first
    // four addresses at most; the number clicked.
    int ClickLinkByText(LPCSTR lpszText);

protected:
    // Whether a page may fetch a style sheet or image from an address (GBK); null lets
    // every one through. Asked on the view's thread at each navigation; the filter it
    // gives runs on the page's worker, so it keeps copies of what it needs.
    using FetchFilter = std::function<bool(const std::string& gbkUrl)>;
    virtual FetchFilter GetFetchFilter() { return nullptr; }
    // Before each navigation; *pbCancel = TRUE stops it. Post data is never sent.
    virtual void OnBeforeNavigate2(LPCSTR lpszURL, DWORD nFlags, LPCSTR lpszTargetFrameName,
                                   std::vector<BYTE>& baPostedData, LPCSTR lpszHeaders, BOOL* pbCancel);
    // After a page (or the error page) is drawn and shown for the first time.
    virtual void OnDocumentComplete(LPCSTR lpszURL);
    // After each new drawing is in the buffer: a new page, or the page drawn at a new size.
    virtual void OnPageDrawn();

private:
    void Go(const std::string& utf8Url, DWORD dwFlags, LPCSTR lpszFrame, bool bHook, int nHop);
    void Load(const std::string& utf8Url, const std::string* pMarkup);
    void OnLoaded(WPARAM nSerial);
    void Show(const std::string& utf8Html, const std::string& utf8Url);
    void ShowDrawing(int nWidth, int nHeight, const std::vector<uint32_t>& pixels, web::PageLinks links);
    void Drop(std::unique_ptr<web::PageLoad>& pLoad);
    bool MakeWindow();
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = nullptr;                               // receives the workers' results
    std::unique_ptr<web::PageLoad> m_pLoad;              // the navigation under way
    std::unique_ptr<web::PageLoad> m_pPage;              // the page shown, drawn again at new sizes
    std::list<std::unique_ptr<web::PageLoad>> m_dropped; // cancelled, their workers not yet ended
    WPARAM m_nSerial = 0;
    WPARAM m_nLoadSerial = 0;
    WPARAM m_nPageSerial = 0;
    bool m_bRedrawing = false;   // the shown page is being drawn at a new size
    bool m_bLoadIsError = false; // the load under way is the error page
    DWORD m_dwLoadFlags = 0;
    std::string m_strLoadFrame;
    int m_nLoadHop = 0;
    std::string m_strLoadUrl;
    std::string m_strLocation; // GBK
    std::string m_strLocationUtf8;
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<uint32_t> m_pixels;
    web::PageLinks m_links;
    int m_nOverLink = -1;
    int m_nPressedLink = -1;
};
