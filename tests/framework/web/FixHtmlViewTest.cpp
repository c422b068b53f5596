// The host filter of the page view on a page's own fetches: with the filter on, a page shows
// the images of the listed hosts only; with it off, every one.

#include <gtest/gtest.h>

#include <string>

#include "framework/web/FixHtmlView.h"
#include "tests/framework/web/WhitelistFile.h"
#include "tests/support/HostilePages.h"
#include "tests/support/PageWait.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WebServer.h"

namespace {

// Serves a page and a red image from one local server and a blue image from another, then draws
// the page and reads its pixels to see which images were fetched. The list names only the first
// server's host and port. The list path and filter flag are set before navigating, and the pixels
// are read after the page has loaded.
const uint8_t kKey[16] = {2, 7, 1, 8, 2, 8, 1, 8, 2, 8, 4, 5, 9, 0, 4, 5};

TEST(FixHtmlViewTest, APageFetchesImagesOfListedHostsOnly)
{
    qrwtest::TempFolder listed("listed"), other("other"), lists("lists");
    qrwtest::TempFolder::Write(listed.File("red.png"), qrwtest::SolidPng(10, 10, 255, 0, 0));
    qrwtest::TempFolder::Write(other.File("blue.png"), qrwtest::SolidPng(10, 10, 0, 0, 255));
    WebServer listedServer(listed.Path()), otherServer(other.Path());
    ASSERT_NE(listedServer.Port(), 0);
    ASSERT_NE(otherServer.Port(), 0);
    // Block images without a margin stack exactly: red fills rows 0 to 9, blue rows 10 to 19.
    qrwtest::TempFolder::Write(
        listed.File("page.html"),
        "<html><body style=\"margin:0\"><img src=\"red.png\" style=\"display:block\"><img src=\"" +
            otherServer.Url("/blue.png") + "\" style=\"display:block\"></body></html>");
    WriteWhitelistKey(lists.Path(), kKey);
    WriteWhitelistHosts(lists.File("domain.dat"), kKey, {"127.0.0.1:" + std::to_string(listedServer.Port())});
    for (const int filter : {1, 0}) {
        CFixHtmlView view;
        view.SetWhitelistPath(lists.File("domain.dat").c_str());
        view.m_bFilter = filter;
        view.SetViewSize(20, 20);
        view.Navigate2(listedServer.Url("/page.html").c_str());
        ASSERT_TRUE(WaitForPage(view));
        ASSERT_EQ(view.GetLocationURL(), listedServer.Url("/page.html"));
        const uint32_t* pixels = view.Draw();
        EXPECT_EQ(pixels[5 * 20 + 5] & 0xFFFFFF, 0xFF0000u) << "filter " << filter << ": the listed host's image";
        // Index 15 * 20 + 5 = 305 is row 15, column 5; without the blue image the white page shows
        // there.
        EXPECT_EQ(pixels[15 * 20 + 5] & 0xFFFFFF, filter ? 0xFFFFFFu : 0x0000FFu)
            << "filter " << filter << ": the other host's image";
    }
}

} // namespace
