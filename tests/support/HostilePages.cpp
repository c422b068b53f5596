/*
 * Builds web pages as strings, with the images they ask for and the outcome expected of each.
 * HostilePages puts the markup together from Repeat and Page; the images come from SolidPng, which
 * wraps one zlib stream in PNG chunks by way of Chunk and Be32. Nothing is kept between calls or
 * written to disk. The repeat counts set how deep, long or heavy a page is, so changing one may
 * change the outcome to expect.
 */
#include "tests/support/HostilePages.h"

#include <zlib.h>

namespace qrwtest {

namespace {

std::string Repeat(const std::string& s, int n)
{
    std::string out;
    out.reserve(s.size() * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

const char kGreenBox[] = "<div style=\"width:20px;height:20px;background-color:#00ff00\"></div>";

// The zero margin puts the first thing in the body right at the top left corner, where the green
// box is expected.
std::string Page(const std::string& head, const std::string& body)
{
    return "<html><head>" + head + "</head><body style=\"margin:0\">" + body + "</body></html>";
}

// The highest byte goes first: 4096 is 0x1000 and becomes 00 00 10 00.
void Be32(std::string& out, uint32_t v)
{
    for (int i = 3; i >= 0; --i)
        out += static_cast<char>(v >> (8 * i) & 0xFF);
}

// The length counts the data alone, while the checksum covers the type as well: IEND has length 0
// and a checksum of its four letters. Four characters of type are read whatever its length, so it
// must have them.
void Chunk(std::string& out, const char* type, const std::string& data)
{
    Be32(out, static_cast<uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    Be32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

} // namespace

std::string SolidPng(uint32_t width, uint32_t height, uint8_t red, uint8_t green, uint8_t blue)
{
    std::string ihdr;
    Be32(ihdr, width);
    Be32(ihdr, height);
    // The length is given because the text holds zero bytes: without it the string would end after
    // two of the five.
    ihdr += std::string("\x08\x02\x00\x00\x00", 5);
    // The extra byte in front is the row's filter type, 0 for none: at width 4096 a row takes 1 +
    // 12288 = 12289 bytes.
    std::string row(1 + static_cast<size_t>(width) * 3, '\0');
    for (uint32_t x = 0; x < width; ++x) {
        row[1 + x * 3] = static_cast<char>(red);
        row[2 + x * 3] = static_cast<char>(green);
        row[3 + x * 3] = static_cast<char>(blue);
    }
    // The rows are deflated one after another, so no whole picture is ever in memory.
    z_stream z{};
    deflateInit(&z, 9);
    std::string packed;
    char out[65536];
    // One turn more than there are rows: the last gives no input and Z_FINISH, which makes deflate
    // write out the end of the stream.
    for (uint32_t y = 0; y <= height; ++y) {
        z.next_in = reinterpret_cast<Bytef*>(row.data());
        z.avail_in = y < height ? static_cast<uInt>(row.size()) : 0;
        const int flush = y < height ? Z_NO_FLUSH : Z_FINISH;
        // A full output buffer may mean that more is pending, so deflate runs again until it
        // leaves room. By then the row is used up, and the same buffer serves for the next.
        do {
            z.next_out = reinterpret_cast<Bytef*>(out);
            z.avail_out = sizeof out;
            deflate(&z, flush);
            packed.append(out, sizeof out - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    std::string png = "\x89PNG\r\n\x1a\n";
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", packed);
    Chunk(png, "IEND", "");
    return png;
}

std::vector<HostilePage> HostilePages()
{
    using Shown = HostilePage::Shown;
    const std::string divs = Repeat("<div>", 20000);
    std::vector<HostilePage> pages;
    // Markup the tag count reads as shallow, which the parser nests 20,000 levels deep.
    for (const auto& [name, opening] : std::vector<std::pair<std::string, std::string>>{
             {"comment-closed-at-once", "<!-->"},
             {"comment-closed-by-bang", "<!-- --!>"},
             {"quote-inside-a-name", "<p a=x\"y>"},
             {"svg-textarea", "<svg><textarea>"},
             {"svg-title", "<svg><title>"},
         })
        pages.push_back({name, {{"page.html", "<html><body>" + opening + divs}}, Shown::ErrorPage});
    // Tables made with CSS, nested: the layout's work doubles with each level.
    pages.push_back({"css-tables",
                     {{"page.html", Page("", Repeat("<div style=\"display:table\"><div style=\"display:table-row\">"
                                                    "<div style=\"display:table-cell\">",
                                                    20) +
                                                 "x")}},
                     Shown::ErrorPage});
    // A box 100,000 pixels square, tiled with a one-pixel image.
    pages.push_back({"tiled-background",
                     {{"page.html", Page("", "<div style=\"width:100000px;height:100000px;"
                                             "background-image:url(dot.png);background-repeat:repeat\"></div>")},
                      {"dot.png", SolidPng(1, 1, 0, 255, 0)}},
                     Shown::Page});
    // Work within every count: 2 MB of words, 35,000 selectors over 9,100 elements, 9,900 spans
    // with generated text.
    pages.push_back({"two-megabytes-of-words",
                     {{"page.html", Page("", kGreenBox + Repeat("word ", (2 * 1024 * 1024 - 4096) / 5))}},
                     Shown::Either});
    std::string selectors = "<style>";
    // Selector 701 asks for a span s701 inside a div c1. The page has only the spans s0 to s4549,
    // so the other 30,450 selectors match nothing.
    for (int i = 0; i < 35000; ++i)
        selectors += "div.c" + std::to_string(i % 700) + " span.s" + std::to_string(i) + " {color:#123456}\n";
    selectors += "</style>";
    std::string spans;
    // Each turn adds two elements, with the class numbers worked out as for the selectors, so that
    // span i is matched by selector i.
    for (int i = 0; i < 4550; ++i)
        spans +=
            "<div class=\"c" + std::to_string(i % 700) + "\"><span class=\"s" + std::to_string(i) + "\">x</span></div>";
    pages.push_back({"many-selectors", {{"page.html", Page(selectors, kGreenBox + spans)}}, Shown::Either});
    pages.push_back({"generated-text",
                     {{"page.html", Page("<style>span::before{content:\"before \"} span::after{content:\" after\"}"
                                         "</style>",
                                         kGreenBox + Repeat("<span>x</span>", 9900))}},
                     Shown::Either});
    // 120 images of 4096 x 4096 pixels after a small one: none is decoded past the page's
    // pixel budget, and only its first 64 addresses are fetched at all.
    std::string images = "<img src=\"small.png\" style=\"display:block\">";
    // The number gives each image an address of its own, though all name the one file big.png. At
    // 16,777,216 pixels each, they come to some 2 billion.
    for (int i = 0; i < 120; ++i)
        images += "<img src=\"big.png?" + std::to_string(i) + "\">";
    pages.push_back({"huge-images",
                     {{"page.html", Page("", images)},
                      {"big.png", SolidPng(4096, 4096, 0, 0, 0)},
                      {"small.png", SolidPng(20, 20, 0, 255, 0)}},
                     Shown::Page});
    // Past the element and nesting counts: 50,000 nested table cells, 200,000 nested blocks.
    pages.push_back(
        {"nested-tables", {{"page.html", Page("", Repeat("<table><tr><td>", 50000) + "x")}}, Shown::ErrorPage});
    pages.push_back({"nested-divs", {{"page.html", Page("", Repeat("<div>", 200000) + "x")}}, Shown::ErrorPage});
    return pages;
}

} // namespace qrwtest
