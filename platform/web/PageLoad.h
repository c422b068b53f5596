#pragma once
// One page of the view, off the view's thread: the address fetched (one hop: a redirect or
// an error is the view's to follow), or markup given; then the page in a process of its own
// (PageProcess), drawn at the view's size, and drawn again at each size the view asks for
// while it shows the page. At each result the worker posts the given message to the given
// window; the view then takes the result. Cancelling ends every fetch and the process at
// once; the destructor cancels and waits for the worker, which then has only the process
// to reap.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/web/PageFetch.h"
#include "platform/webpage/PageLinks.h"
#include "platform/win/Types.h"

namespace web {

// The error page's markup for an HTTP status (0: no answer, or no page within the bounds).
std::string ErrorPageHtml(long status);

class PageLoad {
public:
    struct Request {
        std::string url;                   // UTF-8
        std::optional<std::string> markup; // the page itself (UTF-8), not fetched
        int width = 0;
        int height = 0;
        FetchFilter filter;  // every style sheet and image address meets it
        std::string program; // the page process's; PageProgramPath() when empty
    };
    struct Result {
        enum class Kind {
            Answer, // no page: see answered, status and location
            Drawn,  // the page, drawn
            Broken, // the page broke a bound (or its process could not start)
        } kind = Kind::Answer;
        bool answered = false; // false: no answer (refused, failed, timed out or cancelled)
        long status = 0;
        std::string location; // of a redirect
        int width = 0;
        int height = 0;
        std::vector<uint32_t> pixels; // width x height, 0x00RRGGBB, rows top-down
        PageLinks links;
    };

    PageLoad(Request request, HWND hNotify, UINT nMessage, WPARAM wParam);
    ~PageLoad();
    PageLoad(const PageLoad&) = delete;
    PageLoad& operator=(const PageLoad&) = delete;

    void Cancel();
    // The worker has ended: the destructor waits for nothing.
    bool Finished() const { return m_finished.load(); }
    // A result waits to be taken (after the message).
    bool Ready() const;
    Result Take();
    // After a drawn result: the page drawn again at the size.
    void Redraw(int width, int height);

private:
    void Run();
    // Waits for a size to draw at; false once cancelled.
    bool NextSize(int* pWidth, int* pHeight);
    void Publish(Result result);
    bool Fetch(const std::string& url, uint32_t kind, std::vector<uint8_t>* bytes);

    Request m_request;
    HWND m_hNotify;
    UINT m_nMessage;
    WPARAM m_wParam;
    std::atomic<bool> m_cancel{false};
    int m_wakeFd = -1; // readable once cancelled
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<Result> m_result;
    std::optional<std::pair<int, int>> m_nextSize;
    // The page's fetches: how many of each kind, and until when (on PageClockMs).
    int m_styles = 0;
    int m_images = 0;
    long m_fetchDeadline = 0;
    std::atomic<bool> m_finished{false};
    std::thread m_thread;
};

} // namespace web
