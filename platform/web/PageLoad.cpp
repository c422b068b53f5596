/*
 * Runs one page on a worker thread: it gets the markup, has a page process draw it, then sleeps
 * until the view wants another size or cancels. The view's thread and the worker meet in the
 * result and the next size, both guarded by one mutex. A result is stored first and announced by a
 * posted message after, and the view then takes it. A failed drawing ends the worker; a drawn one
 * keeps the process alive for redraws.
 */
#include "platform/web/PageLoad.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include "platform/inet/HttpGet.h"
#include "platform/web/PageProcess.h"
#include "platform/webpage/PageRecords.h"
#include "platform/webpage/PageWire.h"
#include "platform/win/ThreadRole.h"
#include "platform/win/Window.h"

namespace web {

std::string ErrorPageHtml(long status)
{
    std::string html = reinterpret_cast<const char*>(u8"<html><body><h3>无法显示该网页</h3><p>");
    html += status > 0 ? "HTTP " + std::to_string(status) : std::string("-");
    html += "</p></body></html>";
    return html;
}

// The thread starts inside the initializer list, so m_thread has to stay the last member declared:
// Run uses the mutex, the wake descriptor and the other fields at once.
PageLoad::PageLoad(Request request, HWND hNotify, UINT nMessage, WPARAM wParam)
    : m_request(std::move(request)), m_hNotify(hNotify), m_nMessage(nMessage), m_wParam(wParam),
      m_wakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), m_thread(&PageLoad::Run, this)
{
}

PageLoad::~PageLoad()
{
    Cancel();
    // The join comes before the close because the worker waits on m_wakeFd; closed earlier, its
    // number could be reused for another file.
    if (m_thread.joinable())
        m_thread.join();
    if (m_wakeFd >= 0)
        close(m_wakeFd);
}

void PageLoad::Cancel()
{
    {
        // Set under the lock, the flag cannot change between NextSize's test and its sleep, which
        // would lose the notification. The eventfd written below wakes a worker that waits on the
        // page process instead.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_cancel = true;
    }
    m_changed.notify_all();
    if (m_wakeFd >= 0) {
        const uint64_t one = 1;
        (void)!write(m_wakeFd, &one, sizeof one); // a full counter is readable all the same
    }
}

bool PageLoad::Ready() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_result.has_value();
}

PageLoad::Result PageLoad::Take()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // With nothing stored this gives a default Result, whose kind is Answer and unanswered, so
    // callers ask Ready first.
    Result result = m_result ? std::move(*m_result) : Result();
    m_result.reset();
    return result;
}

void PageLoad::Redraw(int width, int height)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A size not yet picked up is overwritten, so only the latest one is drawn.
        m_nextSize = {width, height};
    }
    m_changed.notify_all();
}

bool PageLoad::NextSize(int* pWidth, int* pHeight)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Cancelling wins over a size that is waiting too.
    m_changed.wait(lock, [this] { return m_cancel || m_nextSize; });
    if (m_cancel)
        return false;
    *pWidth = m_nextSize->first;
    *pHeight = m_nextSize->second;
    m_nextSize.reset();
    return true;
}

void PageLoad::Publish(Result result)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_result = std::move(result);
    }
    // Posted once the result is stored, so Ready is already true when the window handles the
    // message.
    PostMessageA(m_hNotify, m_nMessage, m_wParam, 0);
}

// The page's style sheets and images: so many of each, within the page's one deadline (a
// trickling server cannot make each of them take the whole time), each hop of each
// through the view's filter.
bool PageLoad::Fetch(const std::string& url, uint32_t kind, std::vector<uint8_t>* bytes)
{
    int& count = kind == PAGE_FETCH_STYLE ? m_styles : m_images;
    if (count >= (kind == PAGE_FETCH_STYLE ? PAGE_MAX_STYLES : PAGE_MAX_IMAGES))
        return false;
    // Counted before the fetch, so failed ones use up the limit as well.
    ++count;
    return FetchResource(url, kind == PAGE_FETCH_STYLE ? STYLE_CAP : IMAGE_CAP, bytes, &m_cancel,
                         m_fetchDeadline - PageClockMs(), m_request.filter);
}

void PageLoad::Run()
{
    const ThreadRoleScope role(ThreadRole::PageWorker);
    Result result;
    std::vector<uint8_t> page;
    if (m_request.markup) {
        page.assign(m_request.markup->begin(), m_request.markup->end());
    } else {
        result.answered = InetHttpGet(m_request.url, PAGE_CAP, &page, &result.status, &result.location, &m_cancel);
        // A redirect or an error status leaves here with kind Answer, and no page process is
        // started.
        if (!result.answered || result.status < 200 || result.status >= 300 || m_cancel) {
            Publish(std::move(result));
            m_finished = true;
            return;
        }
    }
    PageProcess process(
        m_request.program.empty() ? PageProgramPath() : m_request.program, m_wakeFd,
        [this](const std::string& url, uint32_t kind, std::vector<uint8_t>* bytes) { return Fetch(url, kind, bytes); });
    // The clock for style sheets and images starts only now, so the time the page itself took is
    // not charged to them. It must be set before Open, which calls Fetch.
    m_fetchDeadline = PageClockMs() + PAGE_MAX_LOAD_MS;
    // No page process is started without the means to end it at once.
    PageProcess::Outcome outcome = m_wakeFd >= 0 ? process.Open(m_request.url, page, m_request.width, m_request.height)
                                                 : PageProcess::Outcome::NotStarted;
    for (;;) {
        if (outcome == PageProcess::Outcome::Drawn) {
            result.kind = Result::Kind::Drawn;
            result.width = process.Width();
            result.height = process.Height();
            result.pixels = process.TakePixels();
            result.links = process.TakeLinks();
        } else {
            result.kind = Result::Kind::Broken;
        }
        Publish(std::move(result));
        // The moved-from result is made fresh, so a redraw carries nothing over from the one
        // before.
        result = Result();
        int width = 0, height = 0;
        if (outcome != PageProcess::Outcome::Drawn || !NextSize(&width, &height))
            break;
        outcome = process.Draw(width, height);
    }
    process.End();
    // Set last, after the process is reaped: whoever sees it true can destroy this object without
    // a real wait.
    m_finished = true;
}

} // namespace web
