// Pages of a hostile web server in the view with its real page process, served by Python's
// http.server on loopback: each is shown bounded or as the error page, with this process's
// memory growing less than 300 MB, its thread (the view's UI thread) never blocked more than
// 100 ms, and the view's end taking under 2 s while the page's process works.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/web/HtmlView.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/HostilePages.h"
#include "tests/support/PageWait.h"
#include "tests/support/PlatformWaits.h"
#include "tests/support/ProcStatus.h"
#include "tests/support/RealClock.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UiBlocking.h"
#include "tests/support/WebServer.h"

namespace qrwtest {

// Tests are listed by the page's name.
void PrintTo(const HostilePage& page, std::ostream* os) { *os << page.name; }

} // namespace qrwtest

namespace {

using qrwtest::HostilePage;

constexpr long kMaxGrowthKb = 300 * 1024;
constexpr long kMaxBlockedMs = 100;
constexpr long kMaxCloseMs = 2000;
constexpr int kWidth = 240;
constexpr int kHeight = 160;

class HostilePageTest : public ::testing::TestWithParam<HostilePage> {
protected:
    void SetUp() override
    {
        for (const auto& [name, bytes] : GetParam().files)
            qrwtest::TempFolder::Write(m_folder.File(name), bytes);
        m_server = std::make_unique<WebServer>(m_folder.Path());
        ASSERT_NE(m_server->Port(), 0);
    }

    qrwtest::TempFolder m_folder{"hostile"};
    std::unique_ptr<WebServer> m_server;
};

TEST_P(HostilePageTest, IsShownBoundedOrAsTheErrorPage)
{
    const HostilePage& page = GetParam();
    const std::string url = m_server->Url("/page.html");
    ASSERT_TRUE(qrwtest::ResetPeakResident());
    const long before = qrwtest::ResidentKb();
    {
        qrwtest::UiBlockingProbe probe;
        CHtmlView view;
        view.SetViewSize(kWidth, kHeight);
        view.Navigate2(url.c_str());
        const bool done = WaitForPage(view, 60000);
        // Drawing is the view thread's own work, and counts as its blocking.
        const uint32_t* pixels = view.Draw();
        EXPECT_LT(probe.LongestMs(), kMaxBlockedMs) << "ms the view's thread was blocked";
        EXPECT_LT(qrwtest::PeakResidentKb() - before, kMaxGrowthKb) << "KB this process grew by";
        ASSERT_TRUE(done) << "neither the page nor the error page within a minute";
        EXPECT_EQ(view.GetLocationURL(), url);
        ASSERT_NE(pixels, nullptr);
        const uint32_t corner = pixels[5 * kWidth + 5] & 0xFFFFFF;
        int ink = 0;
        for (int i = 0; i < kWidth * 60; ++i)
            ink += (pixels[i] & 0xFFFFFF) != 0xFFFFFF;
        const bool errorPage = corner == 0xFFFFFF && ink > 20;
        const bool ownPage = corner == 0x00FF00;
        if (page.shown == HostilePage::Shown::ErrorPage)
            EXPECT_TRUE(errorPage) << "the error page, not " << std::hex << corner;
        else if (page.shown == HostilePage::Shown::Page)
            EXPECT_TRUE(ownPage) << "the page's green box, not " << std::hex << corner;
        else
            EXPECT_TRUE(errorPage || ownPage) << "the page or the error page, not " << std::hex << corner;
    }

    // The view ends while the page's process works on the page.
    qrwtest::UiBlockingProbe probe;
    auto view = std::make_unique<CHtmlView>();
    view->SetViewSize(kWidth, kHeight);
    view->Navigate2(url.c_str());
    ASSERT_EQ(qrwtest::WaitFor("the view's page process",
                               [&view] { return !qrwtest::ChildProcesses("webpage").empty() || !view->GetBusy(); },
                               {.ms = 20000, .between = qrwtest::HandleMessages}),
              "");
    const long start = qrwtest::RealClockMs();
    view.reset();
    EXPECT_LT(qrwtest::RealClockMs() - start, kMaxCloseMs) << "ms the view took to end";
    EXPECT_EQ(qrwtest::ChildProcesses("webpage").size(), 0u) << "page processes left running or unreaped";
    EXPECT_LT(probe.LongestMs(), kMaxCloseMs);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HostilePageTest, ::testing::ValuesIn(qrwtest::HostilePages()),
                         [](const ::testing::TestParamInfo<HostilePage>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 c = c == '-' ? '_' : c;
                             return name;
                         });

} // namespace
