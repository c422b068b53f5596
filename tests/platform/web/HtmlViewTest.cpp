// The page view against pages served by Python's http.server on loopback.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>
#include <zlib.h>

#include "platform/web/HtmlView.h"
#include "platform/web/PageFetch.h"
#include "platform/webpage/PageRecords.h"
#include "tests/support/HostilePages.h"
#include "tests/support/PageWait.h"
#include "tests/support/RealClock.h"
#include "tests/support/StallServer.h"
#include "tests/support/WebServer.h"

namespace {

// Records every navigation and every page shown, and cancels the navigations whose address
// holds the given text; with a fetch filter, records each address it is asked about (on the
// page's worker) and refuses those that hold the given text.
class RecordingView : public CHtmlView {
public:
    std::vector<std::string> seen;
    std::vector<std::string> shown;
    int drawn = 0;
    std::string cancelWith;
    bool bFilter = false;
    std::string refuseFetchWith;
    std::shared_ptr<std::vector<std::string>> asked = std::make_shared<std::vector<std::string>>();

protected:
    void OnPageDrawn() override { ++drawn; }
    FetchFilter GetFetchFilter() override
    {
        if (!bFilter)
            return nullptr;
        return [asked = asked, refuse = refuseFetchWith](const std::string& url) {
            asked->push_back(url);
            return refuse.empty() || url.find(refuse) == std::string::npos;
        };
    }
    void OnDocumentComplete(LPCSTR lpszURL) override { shown.push_back(lpszURL); }
    void OnBeforeNavigate2(LPCSTR lpszURL, DWORD, LPCSTR, std::vector<BYTE>&, LPCSTR, BOOL* pbCancel) override
    {
        seen.push_back(lpszURL);
        if (!cancelWith.empty() && std::string(lpszURL).find(cancelWith) != std::string::npos)
            *pbCancel = TRUE;
    }
};

class HtmlViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = "/tmp/qrw-view-XXXXXX";
        m_dir = mkdtemp(pattern.data());
        // A red block at the top left, text below it, and links. The page is UTF-8, written
        // as escapes: plain literals are GBK at run time.
        Write("index.html",
              "<html><head><meta charset=\"utf-8\"></head><body style=\"margin:0\">"
              "<div style=\"width:40px;height:30px;background-color:#ff0000\"></div>"
              "<p id=\"t\" style=\"margin:0;font-size:16px;color:#000\">Text \xe6\x96\x87\xe5\xad\x97</p>"
              "<a id=\"one\" href=\"second.html\" style=\"display:block;width:100px;height:20px\">next</a>"
              "<a href=\"second.html?b\">\xe5\x88\xb7\xe6\x96\xb0\xe6\x8e\x92\xe5\x90\x8d</a> "
              "<a href=\"third.html\"> \xe5\x88\xb7\xe6\x96\xb0\xe6\x8e\x92\xe5\x90\x8d </a> "
              "<a href=\"other.html\">\xe5\x88\xb7\xe6\x96\xb0</a>"
              "</body></html>");
        Write("second.html", "<html><body style=\"margin:0;background-color:#0000ff\">second</body></html>");
        Write("third.html", "<html><body style=\"margin:0;background-color:#00ff00\">third</body></html>");
        std::filesystem::create_directory(m_dir + "/folder");
        Write("folder/index.html", "<html><body style=\"margin:0;background-color:#00ff00\">in</body></html>");
        m_server = std::make_unique<WebServer>(m_dir);
        ASSERT_NE(m_server->Port(), 0);
        m_view.SetViewSize(200, 120);
    }
    void TearDown() override
    {
        m_server.reset();
        std::filesystem::remove_all(m_dir);
    }
    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(m_dir + "/" + name, std::ios::binary) << text;
    }
    uint32_t Pixel(int x, int y)
    {
        const uint32_t* pixels = m_view.Draw();
        return pixels != nullptr ? pixels[y * m_view.GetViewWidth() + x] & 0xFFFFFF : 0xDEADBEEF;
    }
    // Pixels of the rows [y0, y1) that are neither white nor the given background.
    int InkIn(int y0, int y1)
    {
        const uint32_t* pixels = m_view.Draw();
        int ink = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < m_view.GetViewWidth(); ++x)
                ink += (pixels[y * m_view.GetViewWidth() + x] & 0xFFFFFF) != 0xFFFFFF;
        return ink;
    }

    std::string m_dir;
    std::unique_ptr<WebServer> m_server;
    RecordingView m_view;
};

TEST_F(HtmlViewTest, DrawsBlocksAndText)
{
    m_view.Navigate2(m_server->Url("/index.html").c_str());
    ASSERT_TRUE(WaitForPage(m_view));
    EXPECT_EQ(m_view.GetLocationURL(), m_server->Url("/index.html"));
    ASSERT_EQ(m_view.seen.size(), 1u);
    EXPECT_EQ(Pixel(5, 5), 0xFF0000u);
    EXPECT_EQ(Pixel(39, 29), 0xFF0000u);
    EXPECT_EQ(Pixel(45, 5), 0xFFFFFFu);
    // The text line under the block carries ink; rows far below the links do not.
    EXPECT_GT(InkIn(30, 50), 20);
    EXPECT_EQ(InkIn(110, 120), 0);
}

// A new size is drawn by the page's process again, while the old drawing stays meanwhile; its
// links move with it. No navigation, no new document.
TEST_F(HtmlViewTest, ANewSizeIsDrawnAgain)
{
    Write("wide.html", "<html><body style=\"margin:0\"><div style=\"height:10px;background-color:#ff0000\"></div>"
                       "<a href=\"second.html\" style=\"display:block;width:50%;height:20px\">half</a></body></html>");
    m_view.Navigate2(m_server->Url("/wide.html").c_str());
    ASSERT_TRUE(WaitForPage(m_view));
    ASSERT_EQ(m_view.drawn, 1);
    m_view.SetViewSize(300, 120);
    EXPECT_TRUE(m_view.GetBusy());
    EXPECT_EQ(Pixel(100, 5), 0xFF0000u) << "the old drawing where it reaches";
    EXPECT_EQ(Pixel(250, 5), 0xFFFFFFu) << "white past it";
    ASSERT_TRUE(WaitForPage(m_view));
    EXPECT_EQ(m_view.drawn, 2);
    EXPECT_EQ(Pixel(250, 5), 0xFF0000u);
    m_view.OnMouseMove(140, 15);
    EXPECT_EQ(m_view.GetCursorName(), "pointer") << "the link is half the new width";
    m_view.OnMouseMove(160, 15);
    EXPECT_EQ(m_view.GetCursorName(), "auto");
    EXPECT_EQ(m_view.seen.size(), 1u);
    EXPECT_EQ(m_view.shown.size(), 1u);
    // Sizes that change while a drawing is under way end in a drawing of the last one.
    m_view.SetViewSize(100, 50);
    m_view.SetViewSize(180, 60);
    ASSERT_TRUE(WaitForPage(m_view));
    EXPECT_EQ(Pixel(175, 5), 0xFF0000u);
    m_view.OnMouseMove(85, 15);
    EXPECT_EQ(m_view.GetCursorName(), "pointer");
    m_view.OnMouseMove(95, 15);
    EXPECT_EQ(m_view.GetCursorName(), "auto");
}

TEST_F(HtmlViewTest, LinkClickGoesThroughTheHookWhichMayCancel)
{
    m_view.Navigate2(m_server->Url("/index.html").c_str());
    ASSERT_TRUE(WaitForPage(m_view));
    ASSERT_EQ(Pixel(5, 5), 0xFF0000u);
    // The block link lies below the text: find its row by hovering for the pointer cursor.
    int linkY = -1;
    for (int y = 30; y < 110 && linkY < 0; ++y) {
        m_view.OnMouseMove(10, y);
        if (m_view.GetCursorName() == "pointer")
            linkY = y;
    }
    ASSERT_GE(linkY, 0);

    m_view.cancelWith = "second.html";
    m_view.OnLButtonDown(10, linkY + 2);
    m_view.OnLButtonUp(10, linkY + 2);
    ASSERT_TRUE(WaitForPage(m_view));
    ASSERT_EQ(m_view.seen.size(), 2u);
    EXPECT_EQ(m_view.seen[1], m_server->Url("/second.html"));
    EXPECT_EQ(m_view.GetLocationURL(), m_server->Url("/index.html")) << "cancelled: the page stays";
    EXPECT_EQ(Pixel(5, 5), 0xFF0000u);
    EXPECT_EQ(m_view.shown, std::vector<std::string>{m_server->Url("/index.html")});

    m_view.cancelWith.clear();
    m_view.OnLButtonDown(10, linkY + 2);
    m_view.OnLButtonUp(10, linkY + 2);
    ASSERT_TRUE(WaitForPage(m_view));
    EXPECT_EQ(m_view.GetLocationURL(), m_server->Url("/second.html"));
    EXPECT_EQ(Pixel(5, 5), 0x0000FFu);
    EXPECT_EQ(m_view.shown.back(), m_server->Url("/second.html")) << "the new page is told";
}

TEST_F(HtmlViewTest, RedirectHopsGoThroughTheHook)
{
    // The server answers a folder without its slash with a redirect.
    m_view.Navigate2(m_server->Url("/folder").c_str());
    ASSERT_TRUE(WaitForPage(m_view));
    ASSERT_EQ(m_view.seen.size(), 2u);
    EXPECT_EQ(m_view.seen[1], m_server->Url("/folder/"));
    EXPECT_EQ(m_view.GetLocationURL(), m_server->Url("/folder/"));
    EXPECT_EQ(Pixel(5, 5), 0x00FF00u);

    // A cancelled hop leaves the previous page.
    m_view.Navigate2(m_server->Url("/index.html").c_str());
    ASSERT_TRUE(WaitForPage(m_view));
    m_view.cancelWith = "folder/";
    m_view.Navigate2(m_server->Url("/folder").c_str());
    ASSERT_TRUE(WaitForPage(m_view));
    EXPECT_EQ(m_view.GetLocationURL(), m_server->Url("/index.html"));
    EXPECT_EQ(Pixel(5, 5), 0xFF0000u);
}

TEST_F(HtmlViewTest, ClickLinkByTextMatchesGbkBytesExactly)
{
    m_view.Navigate2(m_server->Url("/index.html").c_str());
    ASSERT_TRUE(WaitForPage(m_view));
    m_view.cancelWith = "html"; // keep the page: only record what is clicked
    m_view.seen.clear();
    // "刷新排名" (GBK at run time): the two links of that text, spaces around one of them
    // collapse away; "刷新" alone is another link.
    EXPECT_EQ(m_view.ClickLinkByText("刷新排名"), 2);
    ASSERT_TRUE(WaitForPage(m_view));
    ASSERT_EQ(m_view.seen.size(), 2u);
    EXPECT_EQ(m_view.seen[0], m_server->Url("/second.html?b"));
    EXPECT_EQ(m_view.seen[1], m_server->Url("/third.html"));
    EXPECT_EQ(m_view.ClickLinkByText("刷新排"), 0);
    ASSERT_TRUE(WaitForPage(m_view));
    EXPECT_EQ(m_view.ClickLinkByText("none"), 0);
    ASSERT_TRUE(WaitForPage(m_view));
    EXPECT_EQ(m_view.seen.size(), 2u);
}

TEST_F(HtmlViewTest, LinksLeaveNoDotStepsInTheirAddress)
{
    Write("folder/up.html",
          "<html><body><a href=\"../second.html\">up</a> <a href=\"./x/../index.html?a=../b\">here</a>"
          " <a href=\"../../../third.html\">top</a></body></html>");
    const struct {
        const char* text;
        const char* address;
    } cases[] = {
        {"up", "/second.html"},
        {"here", "/folder/index.html?a=../b"},
        {"top", "/third.html"},
    };
    for (const auto& c : cases) {
        m_view.Navigate2(m_server->Url("/folder/up.html").c_str());
        ASSERT_TRUE(WaitForPage(m_view));
        EXPECT_EQ(m_view.ClickLinkByText(c.text), 1) << c.text;
        ASSERT_TRUE(WaitForPage(m_view));
        EXPECT_EQ(m_view.GetLocationURL(), m_server->Url(c.address)) << c.text;
    }
}

TEST_F(HtmlViewTest, ReloadFetchesThePageAgainAndErrorsShowAPage)
{
    m_view.Navigate2(m_server->Url("/second.html").c_str());
    ASSERT_TRUE(WaitForPage(m_view));
    ASSERT_EQ(Pixel(5, 5), 0x0000FFu);
    Write("second.html", "<html><body style=\"margin:0;background-color:#00ff00\">changed</body></html>");
    m_view.Refresh2(REFRESH_COMPLETELY);
    ASSERT_TRUE(WaitForPage(m_view));
    EXPECT_EQ(Pixel(5, 5), 0x00FF00u);
    EXPECT_EQ(m_view.seen.size(), 1u) << "a reload is no navigation";
    EXPECT_EQ(m_view.shown.size(), 2u) << "but shows the page anew";

    m_view.Navigate2(m_server->Url("/missing.html").c_str());
    ASSERT_TRUE(WaitForPage(m_view));
    EXPECT_EQ(m_view.GetLocationURL(), m_server->Url("/missing.html"));
    EXPECT_EQ(Pixel(5, 5), 0xFFFFFFu);
    EXPECT_GT(InkIn(0, 60), 20) << "the error page has text";
}

TEST_F(HtmlViewTest, GbkPagesAndImages)
{
    // A 2 x 1 BMP (green, blue), 24 bits, rows padded to 4 bytes, drawn 20 x 10.
    std::string bmp = "BM";
    const auto le32 = [&bmp](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp += static_cast<char>(v >> (8 * i) & 0xFF);
    };
    const auto le16 = [&bmp](uint16_t v) {
        bmp += static_cast<char>(v & 0xFF);
        bmp += static_cast<char>(v >> 8);
    };
    le32(62);
    le32(0);
    le32(54);
    le32(40);
    le32(2);
    le32(1);
    le16(1);
    le16(24);
    le32(0);
    le32(8);
    le32(2835);
    le32(2835);
    le32(0);
    le32(0);
    bmp += std::string("\x00\xff\x00\xff\x00\x00\x00\x00", 8);
    Write("dot.bmp", bmp);
    // Plain literals are GBK at run time: this page is GBK, as it says.
    Write("gbk.html", "<html><head><meta charset=\"gbk\"></head><body style=\"margin:0\">"
                      "<img src=\"dot.bmp\" width=\"20\" height=\"10\" style=\"display:block\">"
                      "<a href=\"second.html\">刷新排名</a></body></html>");
    m_view.Navigate2(m_server->Url("/gbk.html").c_str());
    ASSERT_TRUE(WaitForPage(m_view));
    EXPECT_EQ(Pixel(2, 2), 0x00FF00u);
    EXPECT_EQ(Pixel(17, 7), 0x0000FFu);
    EXPECT_EQ(Pixel(25, 5), 0xFFFFFFu);
    EXPECT_EQ(m_view.ClickLinkByText("刷新排名"), 1);
    ASSERT_TRUE(WaitForPage(m_view));
    EXPECT_EQ(m_view.GetLocationURL(), m_server->Url("/second.html"));

    // Bytes that are no image draw nothing and break nothing.
    Write("dot.bmp", "not an image");
    m_view.Navigate2(m_server->Url("/gbk.html").c_str());
    ASSERT_TRUE(WaitForPage(m_view));
    EXPECT_EQ(Pixel(2, 2), 0xFFFFFFu);
}

// Every style sheet and image a page asks for meets the view's filter, each hop of a redirect
// again; what it refuses stays out.
TEST_F(HtmlViewTest, EveryFetchMeetsTheFilter)
{
    Write("style.css", "#box { width: 30px; height: 30px; background-color: #ff00ff; }");
    Write("refused.css", "#box { background-color: #00ff00; }");
    Write("red.png", qrwtest::SolidPng(10, 10, 255, 0, 0));
    Write("filtered.html", "<html><head><link rel=\"stylesheet\" href=\"style.css\">"
                           "<link rel=\"stylesheet\" href=\"refused.css\"></head><body style=\"margin:0\">"
                           "<div id=\"box\"></div><img src=\"red.png\" style=\"display:block\">"
                           "<img src=\"red.png?refused\" style=\"display:block\"><img src=\"folder\"></body></html>");
    m_view.bFilter = true;
    m_view.refuseFetchWith = "refused";
    m_view.Navigate2(m_server->Url("/filtered.html").c_str());
    ASSERT_TRUE(WaitForPage(m_view));
    EXPECT_EQ(Pixel(10, 10), 0xFF00FFu) << "the sheet it lets through applies, the refused one does not";
    EXPECT_EQ(Pixel(5, 35), 0xFF0000u) << "the image it lets through is drawn";
    EXPECT_EQ(Pixel(5, 45), 0xFFFFFFu) << "the refused one is not";
    const std::vector<std::string> expected = {m_server->Url("/style.css"), m_server->Url("/refused.css"),
                                               m_server->Url("/red.png"),   m_server->Url("/red.png?refused"),
                                               m_server->Url("/folder"),    m_server->Url("/folder/")};
    EXPECT_EQ(*m_view.asked, expected) << "each address once, and a redirect's next hop too";
}

TEST_F(HtmlViewTest, LinkedStyleSheetsApply)
{
    Write("style.css", "#box { width: 30px; height: 30px; background-color: #ff00ff; }");
    Write("styled.html", "<html><head><link rel=\"stylesheet\" href=\"style.css\"></head>"
                         "<body style=\"margin:0\"><div id=\"box\"></div></body></html>");
    m_view.Navigate2(m_server->Url("/styled.html").c_str());
    ASSERT_TRUE(WaitForPage(m_view));
    EXPECT_EQ(Pixel(10, 10), 0xFF00FFu);
    EXPECT_EQ(Pixel(35, 10), 0xFFFFFFu);
}

// Style sheets that import themselves or each other end: each address is fetched once, and
// a chain stops after the page's few sheets.
TEST_F(HtmlViewTest, StyleImportsEndOnCyclesAndChains)
{
    Write("self.css", "@import url(self.css);\n@import url(other.css);\n#a { width:20px; height:20px; "
                      "background-color:#ff0000; }");
    Write("other.css", "@import url(self.css);\n#b { width:20px; height:20px; background-color:#00ff00; }");
    Write("cycle.html", "<html><head><link rel=\"stylesheet\" href=\"self.css\"></head><body style=\"margin:0\">"
                        "<div id=\"a\"></div><div id=\"b\"></div></body></html>");
    m_view.Navigate2(m_server->Url("/cycle.html").c_str());
    ASSERT_TRUE(WaitForPage(m_view));
    EXPECT_EQ(Pixel(5, 5), 0xFF0000u);
    EXPECT_EQ(Pixel(5, 25), 0x00FF00u);

    // chain0.css imports chain1.css and so on, 40 deep; each paints its own row.
    std::string body;
    for (int i = 0; i < 40; ++i) {
        Write("chain" + std::to_string(i) + ".css", "@import url(chain" + std::to_string(i + 1) + ".css);\n#c" +
                                                        std::to_string(i) +
                                                        " { height:2px; background-color:#0000ff; }");
        body += "<div id=\"c" + std::to_string(i) + "\" style=\"height:2px\"></div>";
    }
    Write("chain.html", "<html><head><link rel=\"stylesheet\" href=\"chain0.css\"></head><body style=\"margin:0\">" +
                            body + "</body></html>");
    m_view.Navigate2(m_server->Url("/chain.html").c_str());
    ASSERT_TRUE(WaitForPage(m_view));
    EXPECT_EQ(Pixel(5, 1), 0x0000FFu) << "the first sheet applies";
    EXPECT_EQ(Pixel(5, 79), 0xFFFFFFu) << "the fortieth is never fetched";
}

long ResidentMb()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

// A PNG of the given size, all black: a few kilobytes of file for many megabytes of pixels.
std::string BlackPng(uint32_t width, uint32_t height)
{
    const auto be32 = [](std::string& out, uint32_t v) {
        for (int i = 3; i >= 0; --i)
            out += static_cast<char>(v >> (8 * i) & 0xFF);
    };
    const auto chunk = [&be32](std::string& out, const char* type, const std::string& data) {
        be32(out, static_cast<uint32_t>(data.size()));
        const std::string body = std::string(type, 4) + data;
        out += body;
        be32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
    };
    std::string ihdr;
    be32(ihdr, width);
    be32(ihdr, height);
    ihdr += std::string("\x08\x02\x00\x00\x00", 5);
    const std::vector<unsigned char> raw(static_cast<size_t>(height) * (1 + width * 3), 0);
    uLongf packedSize = compressBound(raw.size());
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, raw.data(), raw.size(), 9);
    packed.resize(packedSize);
    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", "");
    return png;
}

// 120 images of 4096 x 4096 pixels: none is decoded past the page's pixel budget (32 MB),
// and only the page's first 64 image addresses are fetched at all.
TEST_F(HtmlViewTest, HugeImagesStayWithinThePagesBudget)
{
    Write("big.png", BlackPng(4096, 4096));
    Write("small.png", BlackPng(8, 8));
    std::string html = "<html><body style=\"margin:0\"><img src=\"small.png\" style=\"display:block\">";
    for (int i = 0; i < 120; ++i)
        html += "<img src=\"big.png?" + std::to_string(i) + "\">";
    Write("images.html", html + "</body></html>");
    const long before = ResidentMb();
    m_view.Navigate2(m_server->Url("/images.html").c_str());
    ASSERT_TRUE(WaitForPage(m_view));
    EXPECT_EQ(Pixel(4, 4), 0x000000u) << "the small image is drawn";
    EXPECT_EQ(Pixel(4, 12), 0xFFFFFFu);
    EXPECT_LT(ResidentMb() - before, 100) << "MB taken by the page";
}

// Markup past the element or nesting bounds never reaches the layout: the error page shows
// at once. 50,000 nested table cells and 200,000 nested blocks are the hostile cases.
TEST_F(HtmlViewTest, OversizedMarkupShowsTheErrorPage)
{
    std::string cells, divs;
    for (int i = 0; i < 50000; ++i)
        cells += "<table><tr><td>";
    for (int i = 0; i < 200000; ++i)
        divs += "<div>";
    for (const std::string* page : {&cells, &divs}) {
        Write("deep.html", "<html><body style=\"margin:0;background-color:#ff0000\">" + *page + "x</body></html>");
        const long before = ResidentMb();
        m_view.Navigate2(m_server->Url("/deep.html").c_str());
        ASSERT_TRUE(WaitForPage(m_view));
        EXPECT_LT(ResidentMb() - before, 100) << "MB taken by the page";
        EXPECT_EQ(m_view.GetLocationURL(), m_server->Url("/deep.html"));
        EXPECT_EQ(Pixel(5, 5), 0xFFFFFFu) << "not the page's own colour";
        EXPECT_GT(InkIn(0, 60), 20) << "the error page's text";
    }
    // Within the bounds the page lays out: eight nested tables and a hundred nested blocks.
    std::string nested = "<html><body style=\"margin:0\">";
    for (int i = 0; i < 8; ++i)
        nested += "<table style=\"border-spacing:0\"><tr><td style=\"padding:0\">";
    for (int i = 0; i < 100; ++i)
        nested += "<div>";
    Write("nested.html",
          nested + "<div style=\"width:30px;height:30px;background-color:#00ff00\"></div></body></html>");
    m_view.Navigate2(m_server->Url("/nested.html").c_str());
    ASSERT_TRUE(WaitForPage(m_view));
    EXPECT_EQ(Pixel(5, 5), 0x00FF00u);
}

// 300 links of the same text give one click per address, four addresses at most: the page
// does not decide how many pages (or outside link openers) one click starts.
TEST_F(HtmlViewTest, ClickLinkByTextOpensEachAddressOnceAndFewInAll)
{
    std::string same, distinct;
    for (int i = 0; i < 300; ++i) {
        same += "<a href=\"second.html?x\">go</a> ";
        distinct += "<a href=\"second.html?" + std::to_string(i % 7) + "\">go</a> ";
    }
    Write("same.html", "<html><body>" + same + "</body></html>");
    Write("distinct.html", "<html><body>" + distinct + "</body></html>");
    m_view.cancelWith = "second.html";
    m_view.Navigate2(m_server->Url("/same.html").c_str());
    ASSERT_TRUE(WaitForPage(m_view));
    m_view.seen.clear();
    EXPECT_EQ(m_view.ClickLinkByText("go"), 1);
    ASSERT_TRUE(WaitForPage(m_view));
    EXPECT_EQ(m_view.seen, std::vector<std::string>{m_server->Url("/second.html?x")});

    m_view.Navigate2(m_server->Url("/distinct.html").c_str());
    ASSERT_TRUE(WaitForPage(m_view));
    m_view.seen.clear();
    EXPECT_EQ(m_view.ClickLinkByText("go"), 4);
    ASSERT_TRUE(WaitForPage(m_view));
    const std::vector<std::string> expected = {m_server->Url("/second.html?0"), m_server->Url("/second.html?1"),
                                               m_server->Url("/second.html?2"), m_server->Url("/second.html?3")};
    EXPECT_EQ(m_view.seen, expected);
}

// A server that says nothing, or trickles a few bytes at a time, never holds the view's
// thread: the navigation returns at once, the old page stays drawn and usable, a new
// navigation replaces the stalled one, and the view ends at once with a fetch under way.
TEST_F(HtmlViewTest, StalledServersNeverHoldTheViewsThread)
{
    for (StallServer::Mode mode : {StallServer::Mode::Silent, StallServer::Mode::Trickle}) {
        StallServer server(mode);
        ASSERT_NE(server.Port(), 0);
        m_view.Navigate2(m_server->Url("/index.html").c_str());
        ASSERT_TRUE(WaitForPage(m_view));

        // A wait for the stalled server would take its 15 s connect or 30 s stall limit; what
        // the view does itself takes well under a second, more on a loaded machine.
        long start = qrwtest::RealClockMs();
        m_view.Navigate2(server.Url("/stall.html").c_str());
        EXPECT_LT(qrwtest::RealClockMs() - start, 5000);
        EXPECT_TRUE(m_view.GetBusy());
        ASSERT_TRUE(server.WaitAccepted(1, 20000));
        EXPECT_EQ(Pixel(5, 5), 0xFF0000u) << "the old page is still drawn";
        EXPECT_EQ(m_view.GetLocationURL(), m_server->Url("/index.html"));
        EXPECT_EQ(m_view.ClickLinkByText("next"), 1) << "and its links work";
        ASSERT_TRUE(WaitForPage(m_view, 5000)) << "the click replaced the stalled navigation";
        EXPECT_EQ(m_view.GetLocationURL(), m_server->Url("/second.html"));
        EXPECT_EQ(Pixel(5, 5), 0x0000FFu);

        auto view = std::make_unique<RecordingView>();
        view->SetViewSize(100, 100);
        view->Navigate2(server.Url("/stall.html").c_str());
        ASSERT_TRUE(server.WaitAccepted(2, 20000));
        start = qrwtest::RealClockMs();
        view.reset();
        EXPECT_LT(qrwtest::RealClockMs() - start, 5000) << "the view ends without waiting for the server";
    }
}

// A page's style sheets and images share one deadline: a fetch gets only what is left of it.
TEST(PageFetchTest, AResourceFetchEndsWithinTheTimeLeft)
{
    StallServer server(StallServer::Mode::Trickle);
    ASSERT_NE(server.Port(), 0);
    std::vector<unsigned char> bytes;
    const long start = qrwtest::RealClockMs();
    EXPECT_FALSE(web::FetchResource(server.Url("/a.css"), web::STYLE_CAP, &bytes, nullptr, 1200));
    EXPECT_LT(qrwtest::RealClockMs() - start, 4000);
    EXPECT_FALSE(web::FetchResource(server.Url("/b.css"), web::STYLE_CAP, &bytes, nullptr, 0));
    EXPECT_EQ(server.Accepted(), 1) << "no time left: not even asked for";
}

} // namespace
