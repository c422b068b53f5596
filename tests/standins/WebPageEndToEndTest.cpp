// The advert page of a hostile web server in the whole client: the stand-in lobby starts vkbr
// against the stand-in game server, the room's advert host being Python's http.server on
// loopback, which serves one of the hostile pages as the advert page. The page is shown
// bounded or as the error page on screen, the client's memory (from /proc) grows less than
// 300 MB meanwhile, its UI thread is never blocked more than 100 ms (the round trip of a
// copy-data record to its frame window), and its close takes under 2 s, also while the
// page's process works.

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "platform/ipc/Ipc.h"
#include "tests/standins/ClientFolder.h"
#include "tests/standins/EndToEndSession.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/HostilePages.h"
#include "tests/support/ProcStatus.h"
#include "tests/support/RealClock.h"
#include "tests/support/ScreenWait.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WebServer.h"
#include "tests/support/XServerShot.h"

namespace {

namespace fs = std::filesystem;
using e2etest::Session;
using qrwtest::HostilePage;

constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
// The client's own speed is the release tree's to tell: under a sanitizer every access of the
// whole client is checked, and beside a sanitised test run its UI thread's own frames can
// take longer than the bounds. There the page's outcome, the memory and the processes are
// checked all the same.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kTimed = false;
#else
constexpr bool kTimed = true;
#endif
constexpr long kMaxBlockedMs = 100;
constexpr long kMaxCloseMs = 2000;

const HostilePage& Kind(const std::string& name)
{
    static const std::vector<HostilePage> pages = qrwtest::HostilePages();
    for (const HostilePage& page : pages)
        if (page.name == name)
            return page;
    throw std::runtime_error("no hostile page " + name);
}

// Copy-data records sent to the client's frame window one after the other from a thread of
// this process: each is handled on the client's UI thread before its answer comes.
class FrameRoundTrips {
public:
    explicit FrameRoundTrips(HWND hFrame) : m_hFrame(hFrame), m_thread(&FrameRoundTrips::Run, this) {}
    ~FrameRoundTrips()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bStop = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    long LongestMs() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_longestMs;
    }
    int Answered() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_answered;
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_bStop) {
            lock.unlock();
            COPYDATASTRUCT data{0x7E57, 0, nullptr};
            DWORD_PTR result = 0;
            const long start = qrwtest::RealClockMs();
            const LRESULT sent = SendMessageTimeoutA(m_hFrame, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                                                     SMTO_BLOCK, 5000, &result);
            const long took = qrwtest::RealClockMs() - start;
            lock.lock();
            m_longestMs = std::max(m_longestMs, took);
            m_answered += sent != 0;
            m_changed.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_bStop; });
        }
    }

    HWND m_hFrame;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_bStop = false;
    long m_longestMs = 0;
    int m_answered = 0;
    std::thread m_thread;
};

class WebPageEndToEnd : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        m_xvfb = FindOnPath("Xvfb");
        m_xwd = FindOnPath("xwd");
        m_xdotool = FindOnPath("xdotool");
        if (m_xvfb.empty() || m_xwd.empty() || m_xdotool.empty())
            GTEST_SKIP() << "Xvfb, xwd or xdotool is not installed (Debian packages xvfb, x11-apps, xdotool)";
        ASSERT_TRUE(m_x.Start(m_xvfb, SCREEN_WIDTH, SCREEN_HEIGHT)) << "Xvfb did not start";
    }

    // The client at the table with the page as its room's advert page.
    void Start(const HostilePage& page)
    {
        const fs::path advert = fs::path(m_folder.File("web")) / "advert" / "window" / "22378";
        fs::create_directories(advert);
        for (const auto& [name, bytes] : page.files)
            qrwtest::TempFolder::Write((advert / (name == "page.html" ? "pq.htm" : name)).string(), bytes);
        m_web = std::make_unique<WebServer>(m_folder.File("web"));
        ASSERT_NE(m_web->Port(), 0);
        const fs::path program = e2etest::MakeProgramFolder(m_folder, "program", "[GAMESET]\nAdvertACSencond=1\n");
        e2etest::RoomKind kind;
        kind.roomLines = "AdvertHost=127.0.0.1:" + std::to_string(m_web->Port()) + "\n";
        m_session = std::make_unique<Session>(
            "Major=1\nMinor=0\n",
            e2etest::SessionOptions{.bStay = true,
                                    .env = {"DISPLAY=" + m_x.Display(), "SDL_VIDEODRIVER=x11",
                                            "ASAN_OPTIONS=detect_leaks=0",
                                            "VKBR_REGISTRY_FILE=" + m_folder.File("registry.ini")},
                                    .kind = kind,
                                    .client = program.string()});
        const std::string launch = m_session->lobby->Wait("launch uid=11");
        ASSERT_NE(launch, "") << m_session->Everything();
        m_pid = std::stoi(launch.substr(launch.find(" pid=") + 5));
        const std::string ready = m_session->lobby->Wait("ready uid=11 frame=");
        ASSERT_NE(ready, "") << m_session->Everything();
        m_hFrame = reinterpret_cast<HWND>(
            static_cast<uintptr_t>(std::stoul(ready.substr(ready.find("frame=") + 6, 8), nullptr, 16)));
    }

    // Empty once the client has a page process (every one seen meanwhile is kept) or has
    // ended; else what the test fails with.
    std::string WaitForPageProcess()
    {
        return qrwtest::WaitFor("a page process of the client's",
                                [this] {
                                    for (const int pid : qrwtest::ChildProcesses("webpage", m_pid))
                                        m_pagePids.insert(pid);
                                    return !m_pagePids.empty() || m_session->lobby->Saw("exit uid=11");
                                },
                                {.ms = 30000});
    }

    // Clicks the frame's close button; the milliseconds until the lobby saw the client end,
    // -1 when it did not within 30 s.
    long Close()
    {
        const long start = qrwtest::RealClockMs();
        if (std::system(("DISPLAY=" + m_x.Display() + " " + m_xdotool + " mousemove " +
                         std::to_string(SCREEN_WIDTH - 17) + " 14 click 1")
                            .c_str()) != 0)
            return -1;
        return m_session->lobby->Wait("exit uid=11", 30000).empty() ? -1 : qrwtest::RealClockMs() - start;
    }

    // No page process of the client's is left, running or unreaped.
    bool PageProcessesGone() const
    {
        for (const int pid : m_pagePids)
            if (fs::exists("/proc/" + std::to_string(pid)))
                return false;
        return true;
    }

    std::string m_xvfb, m_xwd, m_xdotool;
    // Before the X server: removed once it is gone, and with it the client that writes in it.
    qrwtest::TempFolder m_folder{"e2e-web"};
    XServer m_x;
    std::unique_ptr<WebServer> m_web;
    std::unique_ptr<Session> m_session;
    int m_pid = 0;
    HWND m_hFrame = nullptr;
    std::set<int> m_pagePids;
};

// Where the advert bar shows its page on a 1024 x 768 screen, and what shows there.
constexpr int PAGE_LEFT = 771;
constexpr int PAGE_TOP = 53;

bool GreenBoxShown(const XScreenshot& shot)
{
    return RgbNear(shot.Rgb(PAGE_LEFT + 5, PAGE_TOP + 5), {0, 255, 0}, 2) &&
           RgbNear(shot.Rgb(PAGE_LEFT + 15, PAGE_TOP + 15), {0, 255, 0}, 2);
}

bool ErrorPageShown(const XScreenshot& shot)
{
    if (!RgbNear(shot.Rgb(PAGE_LEFT + 5, PAGE_TOP + 5), {255, 255, 255}, 2))
        return false;
    int ink = 0;
    for (int y = PAGE_TOP; y < PAGE_TOP + 60; ++y)
        for (int x = PAGE_LEFT; x < PAGE_LEFT + 200; ++x) {
            const std::array<int, 3> rgb = shot.Rgb(x, y);
            ink += rgb[0] + rgb[1] + rgb[2] < 200;
        }
    return ink > 20;
}

TEST_P(WebPageEndToEnd, ThePageIsShownBoundedAndTheClientStaysResponsive)
{
    const HostilePage& page = Kind(GetParam());
    Start(page);
    ASSERT_EQ(WaitForPageProcess(), "") << m_session->Everything();
    ASSERT_FALSE(m_session->lobby->Saw("exit uid=11")) << m_session->Everything();
    ASSERT_TRUE(qrwtest::ResetPeakResident(m_pid));
    const long before = qrwtest::ResidentKb(m_pid);
    const EnvironmentValue runtime("XDG_RUNTIME_DIR", m_session->RuntimeFolder().string());
    ASSERT_TRUE(IpcStartup());
    std::optional<FrameRoundTrips> roundTrips(std::in_place, m_hFrame);

    const auto shown = [&page](const XScreenshot& shot) {
        switch (page.shown) {
        case HostilePage::Shown::ErrorPage:
            return ErrorPageShown(shot);
        case HostilePage::Shown::Page:
            return GreenBoxShown(shot);
        case HostilePage::Shown::Either:
            return ErrorPageShown(shot) || GreenBoxShown(shot);
        }
        return false;
    };
    EXPECT_EQ(WaitForScreen(m_xwd, m_x.Display(), m_folder.File("screen.xwd"), shown,
                            {.ms = 60000,
                             .what = "the page or the error page on screen",
                             .ended = [&] { return m_session->lobby->Saw("exit uid=11"); }})
                  .failure,
              "");
    ASSERT_FALSE(m_session->lobby->Saw("exit uid=11")) << "the client ended\n" << m_session->Everything();
    EXPECT_GT(roundTrips->Answered(), 0) << "no round trip to the frame window";
    if (kTimed) {
        EXPECT_LT(roundTrips->LongestMs(), kMaxBlockedMs) << "ms the client's UI thread was blocked";
    }
    roundTrips.reset();
    EXPECT_LT(qrwtest::PeakResidentKb(m_pid) - before, 300 * 1024) << "KB the client grew by";
    const long closing = Close();
    EXPECT_NE(closing, -1) << "the client did not end\n" << m_session->Everything();
    if (kTimed) {
        EXPECT_LT(closing, kMaxCloseMs) << "ms from the close button to the client's end";
    }
    EXPECT_TRUE(PageProcessesGone());
}

// The close while the page's process works on a layout that would never end: the client ends
// at once, and so does its page process.
TEST_F(WebPageEndToEnd, TheClientClosesAtOnceWhileThePageWorks)
{
    Start(Kind("css-tables"));
    ASSERT_EQ(WaitForPageProcess(), "") << m_session->Everything();
    ASSERT_FALSE(m_session->lobby->Saw("exit uid=11")) << m_session->Everything();
    const int page = *m_pagePids.begin();
    ASSERT_EQ(qrwtest::WaitFor("half a second of the page process's work",
                               [page] { return qrwtest::CpuMs(page) >= 500; }, {.ms = 20000}),
              "");
    const long closing = Close();
    EXPECT_NE(closing, -1) << "the client did not end\n" << m_session->Everything();
    if (kTimed) {
        EXPECT_LT(closing, kMaxCloseMs) << "ms from the close button to the client's end";
    }
    EXPECT_TRUE(PageProcessesGone());
}

INSTANTIATE_TEST_SUITE_P(Kinds, WebPageEndToEnd,
                         ::testing::Values("svg-title", "css-tables", "tiled-background", "two-megabytes-of-words"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 c = c == '-' ? '_' : c;
                             return name;
                         });

} // namespace
