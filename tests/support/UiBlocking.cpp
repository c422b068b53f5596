/*
 * Measures how long posted messages wait. Post stamps the time and posts under m_mutex, WindowProc
 * takes the elapsed time on the window's thread and clears m_bWaiting, and m_changed wakes Post
 * for the next round. One probe message is under way at a time, so m_sentMs belongs to it. The
 * window has to exist before the poster thread starts and must outlast its join.
 */
#include "tests/support/UiBlocking.h"

#include "tests/support/RealClock.h"

#include <algorithm>

namespace qrwtest {

namespace {

constexpr UINT WM_PROBE = WM_APP + 7;
constexpr auto kPause = std::chrono::milliseconds(5);
const char PROBE_CLASS[] = "QrwUiBlockingProbe";

} // namespace

UiBlockingProbe::UiBlockingProbe()
{
    WNDCLASSA wc{};
    // A class name can be registered only once, so a later probe uses the class of the first.
    if (!GetClassInfoA(nullptr, PROBE_CLASS, &wc)) {
        wc.lpfnWndProc = &UiBlockingProbe::WindowProc;
        wc.lpszClassName = PROBE_CLASS;
        RegisterClassA(&wc);
    }
    m_hWnd = CreateWindowExA(0, PROBE_CLASS, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_poster = std::thread(&UiBlockingProbe::Post, this);
}

UiBlockingProbe::~UiBlockingProbe()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = true;
    }
    m_changed.notify_all();
    m_poster.join();
    DestroyWindow(m_hWnd);
}

long UiBlockingProbe::LongestMs() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // With 40 ms as the longest answer and a message out for 250 ms this gives 250, so a block
    // shows before it ends.
    return std::max(m_longestMs, m_bWaiting ? RealClockMs() - m_sentMs : 0L);
}

LRESULT CALLBACK UiBlockingProbe::WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    auto* probe = reinterpret_cast<UiBlockingProbe*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    // Messages that arrive during CreateWindowExA find no probe pointer yet and get the default
    // handling.
    if (uMsg != WM_PROBE || probe == nullptr)
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    {
        std::lock_guard<std::mutex> lock(probe->m_mutex);
        probe->m_longestMs = std::max(probe->m_longestMs, RealClockMs() - probe->m_sentMs);
        probe->m_bWaiting = false;
    }
    probe->m_changed.notify_all();
    return 0;
}

void UiBlockingProbe::Post()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_bStop) {
        m_sentMs = RealClockMs();
        m_bWaiting = true;
        PostMessageA(m_hWnd, WM_PROBE, 0, 0);
        // Waiting releases the mutex, which WindowProc needs to record its answer. m_bStop ends
        // the wait too, since the thread that joins in the destructor runs no messages meanwhile.
        m_changed.wait(lock, [this] { return m_bStop || !m_bWaiting; });
        m_changed.wait_for(lock, kPause, [this] { return m_bStop; });
    }
}

} // namespace qrwtest
