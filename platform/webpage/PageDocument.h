#pragma once
// A page in its own process: the markup parsed with its style sheets and images, laid out,
// drawn over white into a pixel buffer, and its links with the boxes where they show.

#include <litehtml/litehtml.h>

#include <memory>
#include <string>

#include "platform/gdi/Gdi.h"
#include "platform/webpage/PageContainer.h"
#include "platform/webpage/PageLinks.h"

namespace web {

// A page ready to draw: its container and its document, laid out at the given width.
struct BuiltPage {
    std::unique_ptr<PageContainer> container;
    std::shared_ptr<litehtml::document> document; // null: the markup is past the page's bounds
    int width = 0;                                // laid out at
};

// The page of the UTF-8 markup at the address, laid out at width when it is above 0; its
// style sheets and images come from the fetcher, and only while it is built.
BuiltPage BuildPage(const std::string& utf8Html, const std::string& utf8Url, litehtml::context* context, int width,
                    int height, PageContainer::Fetcher fetcher);

// A 32-bit DIB to draw a page into: 0x00RRGGBB pixels, rows top-down.
class PageDrawTarget {
public:
    PageDrawTarget() = default;
    ~PageDrawTarget();
    PageDrawTarget(const PageDrawTarget&) = delete;
    PageDrawTarget& operator=(const PageDrawTarget&) = delete;

    // False when the bitmap cannot be made; a side of 0 makes none.
    bool Resize(int width, int height);
    HDC Dc() const { return m_hdc; }
    uint32_t* Pixels() const { return m_pixels; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    HDC m_hdc = nullptr;
    HBITMAP m_hBitmap = nullptr;
    uint32_t* m_pixels = nullptr;
    int m_width = 0;
    int m_height = 0;
};

// Lays the page out again when the target is not the width it was laid out at, and draws
// it over white into the target.
void DrawPage(BuiltPage& page, PageDrawTarget& target);

// The page's links in document order (a and area with href), their addresses resolved and
// their texts as a reader sees them, with their boxes inside width x height.
PageLinks CollectPageLinks(const BuiltPage& page, int width, int height);

} // namespace web
