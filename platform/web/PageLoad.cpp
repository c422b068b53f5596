#include "platform/web/PageLoad.h"

#include "platform/inet/HttpGet.h"
#include "platform/web/PageFetch.h"
#include "platform/web/PageLimits.h"
#include "platform/win/Window.h"

namespace web {

std::string ErrorPageHtml(long status)
{
    std::string html = reinterpret_cast<const char*>(u8"<html><body><h3>无法显示该网页</h3><p>");
    html += status > 0 ? "HTTP " + std::to_string(status) : std::string("-");
    html += "</p></body></html>";
    return html;
}

BuiltPage BuildPage(const std::string& utf8Html, const std::string& utf8Url, litehtml::context* context, int width,
                    int height, PageContainer::LinkHandler onLink, const std::atomic<bool>* cancel,
                    PageContainer::Fetcher fetcher)
{
    BuiltPage page;
    page.container = std::make_unique<PageContainer>(std::move(onLink));
    page.container->SetFetcher(std::move(fetcher));
    page.container->StartPage(cancel);
    page.container->SetBaseUrl(utf8Url);
    page.container->SetTarget(nullptr, nullptr, width, height);
    // Markup too large or too deep for the layout engine shows the error page instead.
    const std::string html = PageWithinLimits(utf8Html) ? utf8Html : ErrorPageHtml(0);
    page.document = litehtml::document::createFromUTF8(html.c_str(), page.container.get(), context);
    if (page.document && width > 0) {
        page.document->render(width);
        page.width = width;
    }
    return page;
}

PageLoad::PageLoad(std::string utf8Url, litehtml::context* context, int width, int height,
                   PageContainer::LinkHandler onLink, HWND hNotify, UINT nMessage, WPARAM wParam)
    : m_thread(&PageLoad::Run, this, std::move(utf8Url), context, width, height, std::move(onLink), hNotify, nMessage,
               wParam)
{
}

PageLoad::~PageLoad()
{
    m_cancel = true;
    if (m_thread.joinable())
        m_thread.join();
}

void PageLoad::Run(std::string utf8Url, litehtml::context* context, int width, int height,
                   PageContainer::LinkHandler onLink, HWND hNotify, UINT nMessage, WPARAM wParam)
{
    std::vector<unsigned char> bytes;
    Result result;
    result.answered = InetHttpGet(utf8Url, PAGE_CAP, &bytes, &result.status, &result.location, &m_cancel);
    if (result.answered && result.status >= 200 && result.status < 300 && !m_cancel)
        result.page = BuildPage(PageTextToUtf8(bytes), utf8Url, context, width, height, std::move(onLink), &m_cancel);
    m_result = std::move(result);
    m_done = true;
    PostMessageA(hNotify, nMessage, wParam, 0);
}

} // namespace web
