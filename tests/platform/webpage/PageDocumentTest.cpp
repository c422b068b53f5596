// A page in the page process's own code, in this process: its link boxes against litehtml's
// own hit test, and its tiled backgrounds.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/webpage/PageCanvas.h"
#include "platform/webpage/PageDocument.h"
#include "platform/webpage/PageStyle.h"

namespace {

// Checks collected link areas, the link list and tiled drawing, each against an answer worked out
// separately. Both link tests load the master stylesheet into a litehtml context, build a page
// with BuildPage and hand it to CollectPageLinks. The first then compares LinkAt with litehtml's
// own hover result at each pixel of the view, while the second looks at order, text and resolved
// addresses. The tile test needs no page: it draws a small bitmap into a plain pixel buffer and
// computes what each pixel must hold.
constexpr int kWidth = 200;
constexpr int kHeight = 120;

// The address of the link litehtml finds under the point, as a click there would open it.
std::string LinkUnder(web::BuiltPage& page, int x, int y)
{
    litehtml::position::vector boxes;
    // The hover call has to come first, since it sets the element that get_over_element returns.
    // The boxes it fills are not used here.
    page.document->on_mouse_over(x, y, x, y, boxes);
    // The element hit may be text, an image or a block inside the link, so the walk climbs through
    // the parents until one is a link.
    for (auto el = std::const_pointer_cast<litehtml::element>(page.document->get_over_element()); el;
         el = el->parent()) {
        const char* tag = el->get_tagName();
        // An anchor without an href does not count, and the climb goes on past it.
        if (tag != nullptr && (std::strcmp(tag, "a") == 0 || std::strcmp(tag, "area") == 0) && el->get_attr("href"))
            return page.container->Resolve(el->get_attr("href"));
    }
    return "";
}

TEST(PageDocumentTest, LinkBoxesAreWhereLitehtmlFindsTheLinks)
{
    litehtml::context context;
    context.load_master_stylesheet(web::PAGE_MASTER_CSS);
    const struct {
        const char* name;
        std::string body;
    } cases[] = {
        {"a block link", "<a href=\"a.html\" style=\"display:block;width:80px;height:20px\">a</a>"},
        {"inline links across lines",
         "<p style=\"width:90px\">Some text <a href=\"b.html\">a link that runs over the end of its line</a> and "
         "<a href=\"c.html\">another</a> at its end</p>"},
        {"a link round a block and an image",
         "<a href=\"d.html\"><div style=\"width:50px;height:30px;background-color:#f00\"></div></a>"
         "<a href=\"e.html\"><img src=\"x.png\" width=\"40\" height=\"20\" style=\"border:3px solid #000\"></a>"},
        {"links in a table with padding",
         "<table><tr><td style=\"padding:6px\"><a href=\"f.html\" style=\"padding:4px\">cell</a></td>"
         "<td><a href=\"g.html\"><b>bold</b> <i>it</i></a></td></tr></table>"},
        {"a link past the view", "<div style=\"height:110px\"></div><a href=\"h.html\">low and long link</a>"},
    };
    // In the last case the body's 4 pixel margin and the 110 pixel spacer put the link near y 114,
    // so the 120 pixel view cuts it off at the bottom.
    for (const auto& c : cases) {
        web::BuiltPage page = web::BuildPage("<html><body style=\"margin:4px\">" + c.body + "</body></html>",
                                             "http://page.test/dir/", &context, kWidth, kHeight, nullptr);
        ASSERT_TRUE(page.document) << c.name;
        const web::PageLinks links = web::CollectPageLinks(page, kWidth, kHeight);
        int over = 0, wrong = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const std::string expected = LinkUnder(page, x, y);
                const int link = links.LinkAt(x, y);
                // A negative index means no link and becomes the empty string, which is also what
                // LinkUnder gives off a link, so points outside links are compared too.
                const std::string found = link >= 0 ? links.links[static_cast<size_t>(link)].url : "";
                over += !expected.empty();
                wrong += found != expected;
            }
        }
        // Without this, a page on which neither side finds a link would pass.
        EXPECT_GT(over, 0) << c.name;
        EXPECT_EQ(wrong, 0) << c.name << ": points of " << over << " over links";
    }
}

TEST(PageDocumentTest, LinksKeepTheirOrderTextAndAddress)
{
    litehtml::context context;
    context.load_master_stylesheet(web::PAGE_MASTER_CSS);
    web::BuiltPage page =
        web::BuildPage("<html><body><a href=\"../up.html\">  Up \n there </a><a name=\"x\">no href</a>"
                       "<div style=\"display:none\"><a href=\"hidden.html\">hidden</a></div>"
                       "<map><area href=\"area.html\"></map><a href=\"long.html\">" +
                           std::string(300, 'x') + "</a></body></html>",
                       "http://page.test/dir/page.html", &context, kWidth, kHeight, nullptr);
    const web::PageLinks links = web::CollectPageLinks(page, kWidth, kHeight);
    // The anchor with only a name is not counted, which leaves index 0 for up.html, 1 for the
    // hidden link, 2 for the area and 3 for the long one.
    ASSERT_EQ(links.links.size(), 4u);
    EXPECT_EQ(links.links[0].url, "http://page.test/up.html");
    // Blanks at the ends are dropped and the run with the line break in it becomes one space.
    EXPECT_EQ(links.links[0].text, "Up there");
    EXPECT_EQ(links.links[1].url, "http://page.test/dir/hidden.html") << "clicked by its text, though not shown";
    EXPECT_EQ(links.links[2].url, "http://page.test/dir/area.html");
    // A text of 300 characters is not shortened: it is dropped whole and the flag tells of it.
    EXPECT_TRUE(links.links[3].bTextCut);
    EXPECT_EQ(links.links[3].text, "");
    for (const web::PageArea& a : links.areas)
        EXPECT_NE(a.link, 1u) << "a hidden link has no box";
}

// A 2 x 2 image of four colours drawn 4 x 4 from (x, y), tiled as asked over a 12 x 10 canvas
// within (1, 1, 10, 8): every pixel is the tile's that covers it.
TEST(PageCanvasTest, TilesCoverTheVisiblePartFromTheirOrigin)
{
    web::PageBitmap bitmap;
    bitmap.width = 2;
    bitmap.height = 2;
    // Four bytes a pixel, blue first and alpha last, row by row: red and green above, blue and
    // white below, matching the colours listed next.
    const uint8_t bgra[16] = {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255};
    bitmap.bgra.assign(bgra, bgra + 16);
    const uint32_t colours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    const struct {
        int x, y;
        bool repeatX, repeatY;
    } cases[] = {{3, 2, false, false}, {3, 2, true, false},  {3, 2, false, true},
                 {3, 2, true, true},   {-7, -9, true, true}, {100000, -100000, true, true}};
    for (const auto& c : cases) {
        // The background value is none of the four tile colours, so a pixel left undrawn can be
        // told from a drawn one.
        std::vector<uint32_t> pixels(12 * 10, 0x123456);
        web::PageCanvas canvas;
        canvas.Attach(pixels.data(), 12, 10);
        canvas.DrawTiled(bitmap, c.x, c.y, 4, 4, c.repeatX, c.repeatY, {1, 1, 10, 8});
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 12; ++x) {
                const long long dx = x - c.x, dy = y - c.y;
                const bool inX = c.repeatX || (dx >= 0 && dx < 4);
                const bool inY = c.repeatY || (dy >= 0 && dy < 4);
                // The clip is x, y, width and height, so it takes in columns 1 to 10 and rows 1 to
                // 8.
                const bool inside = x >= 1 && x < 11 && y >= 1 && y < 9;
                // C++ keeps the sign in a remainder, hence the second modulo. For dx = -1 it gives
                // -1, then 3, then 3, and halving for the doubled size gives image column 1.
                const int tx = static_cast<int>(((dx % 4) + 4) % 4) / 2, ty = static_cast<int>(((dy % 4) + 4) % 4) / 2;
                const uint32_t expected = inside && inX && inY ? colours[ty * 2 + tx] : 0x123456;
                ASSERT_EQ(pixels[static_cast<size_t>(y) * 12 + x], expected)
                    << "at " << x << "," << y << " origin " << c.x << "," << c.y;
            }
        }
    }
}

} // namespace
