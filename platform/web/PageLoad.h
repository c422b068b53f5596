#pragma once
// One hop of a navigation off the caller's thread: the address fetched and, when it
// answers with a page, that page parsed and laid out with its style sheets and images.
// The worker posts the given message to the given window when it is done; the caller then
// takes the result. Cancelling (or destroying) ends the worker's fetches at once; the
// destructor waits for the worker.

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/web/PageContainer.h"
#include "platform/win/Types.h"

namespace web {

// A page ready to draw: its container and its document, laid out at the given width.
struct BuiltPage {
    std::unique_ptr<PageContainer> container;
    std::shared_ptr<litehtml::document> document;
    int width = 0; // laid out at
};

// The page of the UTF-8 markup at the address (the error page instead when the markup is
// past the page's bounds), laid out at width when it is above 0. Fetches of its style
// sheets and images (from the fetcher when one is given) end early once *cancel (may be
// null) turns true.
BuiltPage BuildPage(const std::string& utf8Html, const std::string& utf8Url, litehtml::context* context, int width,
                    int height, PageContainer::LinkHandler onLink, const std::atomic<bool>* cancel,
                    PageContainer::Fetcher fetcher = nullptr);

// The error page's markup for an HTTP status (0: no answer at all).
std::string ErrorPageHtml(long status);

class PageLoad {
public:
    struct Result {
        bool answered = false; // false: no answer (refused, failed, timed out or cancelled)
        long status = 0;
        std::string location; // of a redirect
        BuiltPage page;       // of a 2xx answer
    };

    PageLoad(std::string utf8Url, litehtml::context* context, int width, int height, PageContainer::LinkHandler onLink,
             HWND hNotify, UINT nMessage, WPARAM wParam);
    ~PageLoad();
    PageLoad(const PageLoad&) = delete;
    PageLoad& operator=(const PageLoad&) = delete;

    void Cancel() { m_cancel = true; }
    bool Done() const { return m_done.load(); }
    // After the message: what the worker made.
    Result Take() { return std::move(m_result); }

private:
    void Run(std::string utf8Url, litehtml::context* context, int width, int height, PageContainer::LinkHandler onLink,
             HWND hNotify, UINT nMessage, WPARAM wParam);

    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_done{false};
    Result m_result;
    std::thread m_thread;
};

} // namespace web
