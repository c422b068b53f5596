// The page view against pages served by Python's http.server on loopback.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/web/HtmlView.h"
#include "tests/support/WebServer.h"

namespace {

// Records every navigation and every page shown, and cancels the navigations whose address
// holds the given text.
class RecordingView : public CHtmlView {
public:
    std::vector<std::string> seen;
    std::vector<std::string> shown;
    std::string cancelWith;

protected:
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
    EXPECT_EQ(m_view.GetLocationURL(), m_server->Url("/index.html"));
    ASSERT_EQ(m_view.seen.size(), 1u);
    EXPECT_EQ(Pixel(5, 5), 0xFF0000u);
    EXPECT_EQ(Pixel(39, 29), 0xFF0000u);
    EXPECT_EQ(Pixel(45, 5), 0xFFFFFFu);
    // The text line under the block carries ink; rows far below the links do not.
    EXPECT_GT(InkIn(30, 50), 20);
    EXPECT_EQ(InkIn(110, 120), 0);
}

TEST_F(HtmlViewTest, LinkClickGoesThroughTheHookWhichMayCancel)
{
    m_view.Navigate2(m_server->Url("/index.html").c_str());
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
    ASSERT_EQ(m_view.seen.size(), 2u);
    EXPECT_EQ(m_view.seen[1], m_server->Url("/second.html"));
    EXPECT_EQ(m_view.GetLocationURL(), m_server->Url("/index.html")) << "cancelled: the page stays";
    EXPECT_EQ(Pixel(5, 5), 0xFF0000u);
    EXPECT_EQ(m_view.shown, std::vector<std::string>{m_server->Url("/index.html")});

    m_view.cancelWith.clear();
    m_view.OnLButtonDown(10, linkY + 2);
    m_view.OnLButtonUp(10, linkY + 2);
    EXPECT_EQ(m_view.GetLocationURL(), m_server->Url("/second.html"));
    EXPECT_EQ(Pixel(5, 5), 0x0000FFu);
    EXPECT_EQ(m_view.shown.back(), m_server->Url("/second.html")) << "the new page is told";
}

TEST_F(HtmlViewTest, RedirectHopsGoThroughTheHook)
{
    // The server answers a folder without its slash with a redirect.
    m_view.Navigate2(m_server->Url("/folder").c_str());
    ASSERT_EQ(m_view.seen.size(), 2u);
    EXPECT_EQ(m_view.seen[1], m_server->Url("/folder/"));
    EXPECT_EQ(m_view.GetLocationURL(), m_server->Url("/folder/"));
    EXPECT_EQ(Pixel(5, 5), 0x00FF00u);

    // A cancelled hop leaves the previous page.
    m_view.Navigate2(m_server->Url("/index.html").c_str());
    m_view.cancelWith = "folder/";
    m_view.Navigate2(m_server->Url("/folder").c_str());
    EXPECT_EQ(m_view.GetLocationURL(), m_server->Url("/index.html"));
    EXPECT_EQ(Pixel(5, 5), 0xFF0000u);
}

TEST_F(HtmlViewTest, ClickLinkByTextMatchesGbkBytesExactly)
{
    m_view.Navigate2(m_server->Url("/index.html").c_str());
    m_view.cancelWith = "html"; // keep the page: only record what is clicked
    m_view.seen.clear();
    // "刷新排名" (GBK at run time): the two links of that text, spaces around one of them
    // collapse away; "刷新" alone is another link.
    EXPECT_EQ(m_view.ClickLinkByText("刷新排名"), 2);
    ASSERT_EQ(m_view.seen.size(), 2u);
    EXPECT_EQ(m_view.seen[0], m_server->Url("/second.html?b"));
    EXPECT_EQ(m_view.seen[1], m_server->Url("/third.html"));
    EXPECT_EQ(m_view.ClickLinkByText("刷新排"), 0);
    EXPECT_EQ(m_view.ClickLinkByText("none"), 0);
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
        EXPECT_EQ(m_view.ClickLinkByText(c.text), 1) << c.text;
        EXPECT_EQ(m_view.GetLocationURL(), m_server->Url(c.address)) << c.text;
    }
}

TEST_F(HtmlViewTest, ReloadFetchesThePageAgainAndErrorsShowAPage)
{
    m_view.Navigate2(m_server->Url("/second.html").c_str());
    ASSERT_EQ(Pixel(5, 5), 0x0000FFu);
    Write("second.html", "<html><body style=\"margin:0;background-color:#00ff00\">changed</body></html>");
    m_view.Refresh2(REFRESH_COMPLETELY);
    EXPECT_EQ(Pixel(5, 5), 0x00FF00u);
    EXPECT_EQ(m_view.seen.size(), 1u) << "a reload is no navigation";
    EXPECT_EQ(m_view.shown.size(), 2u) << "but shows the page anew";

    m_view.Navigate2(m_server->Url("/missing.html").c_str());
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
    EXPECT_EQ(Pixel(2, 2), 0x00FF00u);
    EXPECT_EQ(Pixel(17, 7), 0x0000FFu);
    EXPECT_EQ(Pixel(25, 5), 0xFFFFFFu);
    EXPECT_EQ(m_view.ClickLinkByText("刷新排名"), 1);
    EXPECT_EQ(m_view.GetLocationURL(), m_server->Url("/second.html"));

    // Bytes that are no image draw nothing and break nothing.
    Write("dot.bmp", "not an image");
    m_view.Navigate2(m_server->Url("/gbk.html").c_str());
    EXPECT_EQ(Pixel(2, 2), 0xFFFFFFu);
}

TEST_F(HtmlViewTest, LinkedStyleSheetsApply)
{
    Write("style.css", "#box { width: 30px; height: 30px; background-color: #ff00ff; }");
    Write("styled.html", "<html><head><link rel=\"stylesheet\" href=\"style.css\"></head>"
                         "<body style=\"margin:0\"><div id=\"box\"></div></body></html>");
    m_view.Navigate2(m_server->Url("/styled.html").c_str());
    EXPECT_EQ(Pixel(10, 10), 0xFF00FFu);
    EXPECT_EQ(Pixel(35, 10), 0xFFFFFFu);
}

} // namespace
