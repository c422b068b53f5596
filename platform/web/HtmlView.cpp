#include "platform/web/HtmlView.h"

#include <litehtml/litehtml.h>

#include <algorithm>
#include <cstring>

#include "platform/gdi/Gdi.h"
#include "platform/web/PageContainer.h"
#include "platform/web/PageLoad.h"
#include "platform/web/PageStyle.h"
#include "platform/win/Gbk.h"
#include "platform/win/Window.h"

namespace {

constexpr int kMaxRedirects = 10;
constexpr int kMaxClickedLinks = 4;
// The worker's "page ready", to the view's own message-only window.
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

// The text of an element as a reader sees it: white space runs become one space, none at the ends.
std::string VisibleText(const litehtml::element::ptr& el)
{
    litehtml::tstring raw;
    el->get_text(raw);
    std::string text;
    bool space = false;
    for (char c : raw) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
            space = !text.empty();
            continue;
        }
        if (space)
            text += ' ';
        space = false;
        text += c;
    }
    return text;
}

void CollectLinks(const litehtml::element::ptr& el, std::vector<litehtml::element::ptr>& links)
{
    if (!el)
        return;
    const char* tag = el->get_tagName();
    if (tag != nullptr && (std::strcmp(tag, "a") == 0 || std::strcmp(tag, "area") == 0) && el->get_attr("href"))
        links.push_back(el);
    for (size_t i = 0; i < el->get_children_count(); ++i)
        CollectLinks(el->get_child(static_cast<int>(i)), links);
}

} // namespace

CHtmlView::CHtmlView()
    : m_pContext(std::make_unique<litehtml::context>()), m_pContainer(std::make_unique<web::PageContainer>(nullptr))
{
    m_pContext->load_master_stylesheet(web::PAGE_MASTER_CSS);
}

CHtmlView::~CHtmlView()
{
    // Every worker is told to stop first, so that they end together.
    if (m_pLoad)
        m_pLoad->Cancel();
    m_pLoad.reset();
    m_dropped.clear();
    if (m_hWnd != nullptr)
        DestroyWindow(m_hWnd);
    m_pDocument.reset();
    if (m_hdc != nullptr)
        DeleteDC(m_hdc);
    if (m_hBitmap != nullptr)
        DeleteObject(m_hBitmap);
}

void CHtmlView::OnBeforeNavigate2(LPCSTR, DWORD, LPCSTR, std::vector<BYTE>&, LPCSTR, BOOL*) {}

void CHtmlView::OnDocumentComplete(LPCSTR) {}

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

// A page's clicked links are kept for RunClickedLinks.
std::function<void(const std::string&)> CHtmlView::LinkCollector()
{
    return [this](const std::string& url) { m_clickedLinks.push_back(url); };
}

// One hop: the hook, then a worker for the address. A navigation under way is dropped.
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
    if (m_pLoad) {
        m_pLoad->Cancel();
        m_dropped.push_back(std::move(m_pLoad));
    }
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
    if (m_hWnd == nullptr) {
        WNDCLASSA wc{};
        if (!GetClassInfoA(nullptr, HTML_VIEW_CLASS, &wc)) {
            wc.lpfnWndProc = &CHtmlView::WindowProc;
            wc.lpszClassName = HTML_VIEW_CLASS;
            RegisterClassA(&wc);
        }
        m_hWnd = CreateWindowExA(0, HTML_VIEW_CLASS, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        if (m_hWnd == nullptr) {
            Show(web::ErrorPageHtml(0), utf8Url);
            return;
        }
        SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    m_dwLoadFlags = dwFlags;
    m_strLoadFrame = lpszFrame != nullptr ? lpszFrame : "";
    m_nLoadHop = nHop;
    m_pLoad = std::make_unique<web::PageLoad>(utf8Url, m_pContext.get(), m_nWidth, m_nHeight, LinkCollector(), m_hWnd,
                                              WM_PAGE_LOADED, ++m_nSerial);
    m_strLoadUrl = utf8Url;
}

void CHtmlView::OnLoaded(WPARAM nSerial)
{
    // Dropped workers that have ended are joined here, at no wait.
    m_dropped.remove_if([](const std::unique_ptr<web::PageLoad>& p) { return p->Done(); });
    if (!m_pLoad || nSerial != m_nSerial || !m_pLoad->Done())
        return;
    web::PageLoad::Result result = m_pLoad->Take();
    m_pLoad.reset();
    const std::string url = m_strLoadUrl;
    if (!result.answered) {
        Show(web::ErrorPageHtml(0), url);
    } else if (result.status >= 300 && result.status < 400 && !result.location.empty()) {
        Go(result.location, m_dwLoadFlags, m_strLoadFrame.empty() ? nullptr : m_strLoadFrame.c_str(), false,
           m_nLoadHop + 1);
    } else if (result.status >= 200 && result.status < 300 && result.page.document) {
        Adopt(std::move(result.page), url);
    } else {
        Show(web::ErrorPageHtml(result.status), url);
    }
}

void CHtmlView::Show(const std::string& utf8Html, const std::string& utf8Url)
{
    Adopt(web::BuildPage(utf8Html, utf8Url, m_pContext.get(), m_nWidth, m_nHeight, LinkCollector(), nullptr), utf8Url);
}

// The new page replaces the old one, which goes before its container.
void CHtmlView::Adopt(web::BuiltPage page, const std::string& utf8Url)
{
    m_pDocument.reset();
    m_pContainer = std::move(page.container);
    m_pDocument = std::move(page.document);
    m_strLocationUtf8 = utf8Url;
    m_strLocation = GbkOf(utf8Url);
    // This thread never waits for the network: what the page did not fetch while it was
    // built (an image only a hover style names) stays out.
    m_pContainer->StopFetching();
    m_pContainer->SetTarget(m_hdc, m_pPixels, m_pPixels != nullptr ? m_nWidth : 0,
                            m_pPixels != nullptr ? m_nHeight : 0);
    if (page.width != m_nWidth)
        Layout();
    OnDocumentComplete(m_strLocation.c_str());
}

void CHtmlView::SetViewSize(int nWidth, int nHeight)
{
    nWidth = std::clamp(nWidth, 0, 8192);
    nHeight = std::clamp(nHeight, 0, 8192);
    if (nWidth == m_nWidth && nHeight == m_nHeight)
        return;
    if (m_hdc != nullptr)
        DeleteDC(m_hdc);
    if (m_hBitmap != nullptr)
        DeleteObject(m_hBitmap);
    m_hdc = nullptr;
    m_hBitmap = nullptr;
    m_pPixels = nullptr;
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    if (nWidth > 0 && nHeight > 0) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = nWidth;
        info.bmiHeader.biHeight = -nHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_hBitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (m_hBitmap != nullptr) {
            m_hdc = CreateCompatibleDC(nullptr);
            SelectObject(m_hdc, m_hBitmap);
            m_pPixels = static_cast<uint32_t*>(bits);
        }
    }
    m_pContainer->SetTarget(m_hdc, m_pPixels, m_pPixels != nullptr ? m_nWidth : 0,
                            m_pPixels != nullptr ? m_nHeight : 0);
    Layout();
}

void CHtmlView::Layout()
{
    if (m_pDocument && m_nWidth > 0)
        m_pDocument->render(m_nWidth);
}

const uint32_t* CHtmlView::Draw()
{
    if (m_pPixels == nullptr)
        return nullptr;
    std::fill(m_pPixels, m_pPixels + static_cast<size_t>(m_nWidth) * m_nHeight, 0x00FFFFFFu);
    if (m_pDocument) {
        litehtml::position clip(0, 0, m_nWidth, m_nHeight);
        m_pDocument->draw(reinterpret_cast<litehtml::uint_ptr>(m_hdc), 0, 0, &clip);
    }
    return m_pPixels;
}

void CHtmlView::OnMouseMove(int x, int y)
{
    litehtml::position::vector boxes;
    if (m_pDocument)
        m_pDocument->on_mouse_over(x, y, x, y, boxes);
}

void CHtmlView::OnMouseLeave()
{
    litehtml::position::vector boxes;
    if (m_pDocument)
        m_pDocument->on_mouse_leave(boxes);
}

void CHtmlView::OnLButtonDown(int x, int y)
{
    litehtml::position::vector boxes;
    if (m_pDocument)
        m_pDocument->on_lbutton_down(x, y, x, y, boxes);
}

void CHtmlView::OnLButtonUp(int x, int y)
{
    litehtml::position::vector boxes;
    if (m_pDocument)
        m_pDocument->on_lbutton_up(x, y, x, y, boxes);
    RunClickedLinks();
}

std::string CHtmlView::GetCursorName() const
{
    return m_pContainer->Cursor().empty() ? std::string("auto") : m_pContainer->Cursor();
}

// Links clicked inside litehtml's event handling are followed afterwards: a new page
// must not replace the document while litehtml still walks it.
void CHtmlView::RunClickedLinks()
{
    std::vector<std::string> links;
    links.swap(m_clickedLinks);
    for (const std::string& url : links)
        Go(url, 0, nullptr, true, 0);
}

int CHtmlView::ClickLinkByText(LPCSTR lpszText)
{
    if (!m_pDocument || lpszText == nullptr)
        return 0;
    std::vector<litehtml::element::ptr> links;
    CollectLinks(m_pDocument->root(), links);
    std::vector<std::string> targets;
    for (const litehtml::element::ptr& link : links) {
        std::string gbk;
        if (!Utf8ToGbk(VisibleText(link), gbk) || gbk != lpszText)
            continue;
        // The page does not decide how many pages (or link openers) one click starts.
        std::string url = m_pContainer->Resolve(link->get_attr("href"));
        if (std::find(targets.begin(), targets.end(), url) == targets.end())
            targets.push_back(std::move(url));
        if (targets.size() == static_cast<size_t>(kMaxClickedLinks))
            break;
    }
    for (const std::string& url : targets)
        Go(url, 0, nullptr, true, 0);
    return static_cast<int>(targets.size());
}
