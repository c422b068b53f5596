// A page through the web view's page container and the layout engine: the input holds the
// page's markup, one style sheet and one image file, cut apart by "\n--\n". Every style
// sheet the page links or imports is that sheet, every image that file, served from
// memory. The page is parsed, laid out at two widths and drawn; it must stay within its
// bounds and never read or write outside a buffer.

#include <litehtml/litehtml.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "platform/gdi/Gdi.h"
#include "platform/webpage/PageDocument.h"
#include "platform/webpage/PageRecords.h"
#include "platform/webpage/PageStyle.h"

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 160;

struct Target {
    HDC hdc = nullptr;
    HBITMAP bitmap = nullptr;
    uint32_t* pixels = nullptr;
    Target()
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = kWidth;
        info.bmiHeader.biHeight = -kHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        hdc = CreateCompatibleDC(nullptr);
        SelectObject(hdc, bitmap);
        pixels = static_cast<uint32_t*>(bits);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static litehtml::context* context = [] {
        auto* c = new litehtml::context;
        c->load_master_stylesheet(web::PAGE_MASTER_CSS);
        return c;
    }();
    static Target target;
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        const size_t cut = input.find("\n--\n", start);
        parts.push_back(input.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
        if (cut == std::string::npos || parts.size() == 3)
            break;
        start = cut + 4;
    }
    parts.resize(3);
    int fetches = 0;
    const auto fetcher = [&parts, &fetches](const std::string&, uint32_t kind, std::vector<unsigned char>* bytes) {
        ++fetches;
        const std::string& body = kind == web::PAGE_FETCH_STYLE ? parts[1] : parts[2];
        bytes->assign(body.begin(), body.end());
        return true;
    };
    web::BuiltPage page = web::BuildPage(parts[0], "http://fuzz.test/dir/page.html", context, kWidth, kHeight, fetcher);
    Check(page.container != nullptr);
    if (!page.document)
        return 0;
    Check(fetches <= web::PAGE_MAX_STYLES + web::PAGE_MAX_IMAGES);
    page.container->SetTarget(target.hdc, target.pixels, kWidth, kHeight);
    page.document->render(kWidth / 2);
    page.document->render(kWidth);
    litehtml::position clip(0, 0, kWidth, kHeight);
    page.document->draw(reinterpret_cast<litehtml::uint_ptr>(target.hdc), 0, 0, &clip);
    Check(fetches <= web::PAGE_MAX_STYLES + web::PAGE_MAX_IMAGES);
    return 0;
}
