#include "platform/web/HtmlView.h"

#include <algorithm>
#include <cstring>

#include "platform/web/PageLoad.h"
#include "platform/webpage/PageRecords.h"
#include "platform/win/Gbk.h"
#include "platform/win/Window.h"

namespace {

constexpr int kMaxRedirects = 10;
constexpr int kMaxClickedLinks = 4;
constexpr uint32_t kWhite = 0x00FFFFFFu;
// A worker's result, to the view's own message-only window.
constexpr UINT WM_PAGE_LOADED = WM_APP + 1;
const char HTML_VIEW_CLASS[] = "QrwHtmlView";

bool StartsWithNoCase(const std::string& s, const char* prefix)
{
    const size_t n = std::strlen(prefix);
    return s.size() >= n && GbkEqualNoCase(std::string_view(s).substr(0, n), prefix);
}

std::string GbkOf(const std::string& utf8)
{
    std::string gbk;
    return Utf8ToGbk(utf8, gbk) ? gbk : utf8;
}

std::string Utf8Of(const std::string& gbk)
{
    std::string utf8;
    return GbkToUtf8(gbk, utf8) ? utf8 : gbk;
}

// The part of a drawing of one size that a buffer of another holds; white where it has none.
void CopyOver(const std::vector<uint32_t>& from, int fromWidth, int fromHeight, std::vector<uint32_t>& to, int toWidth,
              int toHeight)
{
    to.assign(static_cast<size_t>(toWidth) * toHeight, kWhite);
    const int width = std::min(fromWidth, toWidth);
    for (int y = 0; y < std::min(fromHeight, toHeight) && width > 0; ++y)
        std::copy_n(from.begin() + static_cast<ptrdiff_t>(y) * fromWidth, width,
                    to.begin() + static_cast<ptrdiff_t>(y) * toWidth);
}

} // namespace

CHtmlView::CHtmlView() = default;

CHtmlView::~CHtmlView()
{
    // Every worker is told to stop first, so that they end together.
    for (std::unique_ptr<web::PageLoad>* p : {&m_pLoad, &m_pPage})
        if (*p)
            (*p)->Cancel();
    m_pLoad.reset();
    m_pPage.reset();
    m_dropped.clear();
    if (m_hWnd != nullptr)
        DestroyWindow(m_hWnd);
}

void CHtmlView::OnBeforeNavigate2(LPCSTR, DWORD, LPCSTR, std::vector<BYTE>&, LPCSTR, BOOL*) {}

void CHtmlView::OnDocumentComplete(LPCSTR) {}

void CHtmlView::OnPageDrawn() {}

BOOL CHtmlView::GetBusy() const { return m_pLoad != nullptr || m_bRedrawing; }

void CHtmlView::Navigate2(LPCSTR lpszURL, DWORD dwFlags, LPCSTR lpszTargetFrameName)
{
    Go(Utf8Of(lpszURL != nullptr ? lpszURL : ""), dwFlags, lpszTargetFrameName, true, 0);
}

void CHtmlView::Refresh2(int)
{
    if (!m_strLocationUtf8.empty())
        Go(m_strLocationUtf8, 0, nullptr, false, 0);
}

LRESULT CALLBACK CHtmlView::WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    auto* pView = reinterpret_cast<CHtmlView*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    if (uMsg == WM_PAGE_LOADED && pView != nullptr) {
        pView->OnLoaded(wParam);
        return 0;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

bool CHtmlView::MakeWindow()
{
    if (m_hWnd != nullptr)
        return true;
    WNDCLASSA wc{};
    if (!GetClassInfoA(nullptr, HTML_VIEW_CLASS, &wc)) {
        wc.lpfnWndProc = &CHtmlView::WindowProc;
        wc.lpszClassName = HTML_VIEW_CLASS;
        RegisterClassA(&wc);
    }
    m_hWnd = CreateWindowExA(0, HTML_VIEW_CLASS, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (m_hWnd != nullptr)
        SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return m_hWnd != nullptr;
}

// A load that is no longer wanted: its worker ends at once, and goes when it has.
void CHtmlView::Drop(std::unique_ptr<web::PageLoad>& pLoad)
{
    if (!pLoad)
        return;
    pLoad->Cancel();
    m_dropped.push_back(std::move(pLoad));
}

// One hop: the hook, then a worker for the address. A navigation ends the one under way
// and the shown page's process; the page stays drawn.
void CHtmlView::Go(const std::string& utf8Url, DWORD dwFlags, LPCSTR lpszFrame, bool bHook, int nHop)
{
    if (bHook || nHop > 0) {
        BOOL bCancel = FALSE;
        std::vector<BYTE> post;
        const std::string gbk = GbkOf(utf8Url);
        OnBeforeNavigate2(gbk.c_str(), dwFlags, lpszFrame, post, nullptr, &bCancel);
        if (bCancel)
            return;
    }
    Drop(m_pLoad);
    if (StartsWithNoCase(utf8Url, "about:blank")) {
        Show("", utf8Url);
        return;
    }
    if (!StartsWithNoCase(utf8Url, "http://") && !StartsWithNoCase(utf8Url, "https://"))
        return; // scripts and unknown schemes: nothing to show
    if (nHop > kMaxRedirects) {
        Show(web::ErrorPageHtml(0), utf8Url);
        return;
    }
    m_dwLoadFlags = dwFlags;
    m_strLoadFrame = lpszFrame != nullptr ? lpszFrame : "";
    m_nLoadHop = nHop;
    Load(utf8Url, nullptr);
}

// A worker for the address, or for the markup at it (the error page).
void CHtmlView::Load(const std::string& utf8Url, const std::string* pMarkup)
{
    Drop(m_pLoad);
    Drop(m_pPage);
    m_bRedrawing = false;
    if (!MakeWindow()) {
        Show("", utf8Url);
        return;
    }
    web::PageLoad::Request request;
    request.url = utf8Url;
    if (pMarkup != nullptr)
        request.markup = *pMarkup;
    request.width = m_nWidth;
    request.height = m_nHeight;
    if (FetchFilter filter = GetFetchFilter())
        request.filter = [filter](const std::string& utf8) { return filter(GbkOf(utf8)); };
    m_nLoadSerial = ++m_nSerial;
    m_pLoad = std::make_unique<web::PageLoad>(std::move(request), m_hWnd, WM_PAGE_LOADED, m_nLoadSerial);
    m_strLoadUrl = utf8Url;
    m_bLoadIsError = pMarkup != nullptr;
}

void CHtmlView::OnLoaded(WPARAM nSerial)
{
    // Dropped workers that have ended are joined here, at no wait.
    m_dropped.remove_if([](const std::unique_ptr<web::PageLoad>& p) { return p->Finished(); });
    if (m_pPage && nSerial == m_nPageSerial && m_pPage->Ready()) {
        web::PageLoad::Result result = m_pPage->Take();
        m_bRedrawing = false;
        if (result.kind != web::PageLoad::Result::Kind::Drawn) {
            // Drawn again, the page broke a bound.
            Drop(m_pPage);
            Show(web::ErrorPageHtml(0), m_strLocationUtf8);
            return;
        }
        ShowDrawing(result.width, result.height, result.pixels, std::move(result.links));
        OnPageDrawn();
        return;
    }
    if (!m_pLoad || nSerial != m_nLoadSerial || !m_pLoad->Ready())
        return;
    web::PageLoad::Result result = m_pLoad->Take();
    const std::string url = m_strLoadUrl;
    if (result.kind == web::PageLoad::Result::Kind::Drawn) {
        Drop(m_pPage);
        m_pPage = std::move(m_pLoad);
        m_nPageSerial = m_nLoadSerial;
        m_strLocationUtf8 = url;
        m_strLocation = GbkOf(url);
        ShowDrawing(result.width, result.height, result.pixels, std::move(result.links));
        OnDocumentComplete(m_strLocation.c_str());
        OnPageDrawn();
        return;
    }
    Drop(m_pLoad);
    if (result.kind == web::PageLoad::Result::Kind::Broken)
        Show(m_bLoadIsError ? std::string() : web::ErrorPageHtml(0), url); // an error page that fails is blank
    else if (!result.answered)
        Show(web::ErrorPageHtml(0), url);
    else if (result.status >= 300 && result.status < 400 && !result.location.empty())
        Go(result.location, m_dwLoadFlags, m_strLoadFrame.empty() ? nullptr : m_strLoadFrame.c_str(), false,
           m_nLoadHop + 1);
    else
        Show(web::ErrorPageHtml(result.status), url);
}

// The error page, drawn by a worker like any page; empty markup is the blank page, at once.
void CHtmlView::Show(const std::string& utf8Html, const std::string& utf8Url)
{
    if (!utf8Html.empty()) {
        Load(utf8Url, &utf8Html);
        return;
    }
    Drop(m_pLoad);
    Drop(m_pPage);
    m_bRedrawing = false;
    m_strLocationUtf8 = utf8Url;
    m_strLocation = GbkOf(utf8Url);
    ShowDrawing(0, 0, {}, {});
    OnDocumentComplete(m_strLocation.c_str());
    OnPageDrawn();
}

// The drawing goes into the buffer; one of another size than the view's is drawn again.
void CHtmlView::ShowDrawing(int nWidth, int nHeight, const std::vector<uint32_t>& pixels, web::PageLinks links)
{
    CopyOver(pixels, nWidth, nHeight, m_pixels, m_nWidth, m_nHeight);
    m_links = std::move(links);
    m_nOverLink = -1;
    m_nPressedLink = -1;
    if (m_pPage && (nWidth != m_nWidth || nHeight != m_nHeight) && !m_bRedrawing) {
        m_pPage->Redraw(m_nWidth, m_nHeight);
        m_bRedrawing = true;
    }
}

void CHtmlView::SetViewSize(int nWidth, int nHeight)
{
    nWidth = std::clamp(nWidth, 0, web::PAGE_MAX_SIDE);
    nHeight = std::clamp(nHeight, 0, web::PAGE_MAX_SIDE);
    if (nWidth == m_nWidth && nHeight == m_nHeight)
        return;
    const std::vector<uint32_t> old = std::move(m_pixels);
    CopyOver(old, m_nWidth, m_nHeight, m_pixels, nWidth, nHeight);
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    // One drawing at a time: a size that changes meanwhile is drawn when it is in.
    if (m_pPage && !m_bRedrawing) {
        m_pPage->Redraw(nWidth, nHeight);
        m_bRedrawing = true;
    }
}

const uint32_t* CHtmlView::Draw() { return m_pixels.empty() ? nullptr : m_pixels.data(); }

void CHtmlView::OnMouseMove(int x, int y) { m_nOverLink = m_links.LinkAt(x, y); }

void CHtmlView::OnMouseLeave() { m_nOverLink = -1; }

void CHtmlView::OnLButtonDown(int x, int y) { m_nPressedLink = m_links.LinkAt(x, y); }

// A click is a press and a release on the same link.
void CHtmlView::OnLButtonUp(int x, int y)
{
    const int nLink = m_links.LinkAt(x, y);
    const bool bClick = nLink >= 0 && nLink == m_nPressedLink;
    m_nPressedLink = -1;
    if (bClick) {
        const std::string url = m_links.links[static_cast<size_t>(nLink)].url;
        Go(url, 0, nullptr, true, 0);
    }
}

std::string CHtmlView::GetCursorName() const { return m_nOverLink >= 0 ? "pointer" : "auto"; }

int CHtmlView::ClickLinkByText(LPCSTR lpszText)
{
    if (lpszText == nullptr)
        return 0;
    std::vector<std::string> targets;
    for (const web::PageLink& link : m_links.links) {
        std::string gbk;
        if (link.bTextCut || !Utf8ToGbk(link.text, gbk) || gbk != lpszText)
            continue;
        // The page does not decide how many pages (or link openers) one click starts.
        if (std::find(targets.begin(), targets.end(), link.url) == targets.end())
            targets.push_back(link.url);
        if (targets.size() == static_cast<size_t>(kMaxClickedLinks))
            break;
    }
    for (const std::string& url : targets)
        Go(url, 0, nullptr, true, 0);
    return static_cast<int>(targets.size());
}
