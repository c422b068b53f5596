#include "platform/webpage/PageDocument.h"

#include <algorithm>
#include <cstring>

#include "platform/webpage/PageLimits.h"
#include "platform/webpage/PageRecords.h"

namespace web {

namespace {

// The text of an element as a reader sees it: white space runs become one space, none at the ends.
std::string VisibleText(const litehtml::element::ptr& el)
{
    litehtml::tstring raw;
    el->get_text(raw);
    std::string text;
    bool space = false;
    for (char c : raw) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
            space = !text.empty();
            continue;
        }
        if (space)
            text += ' ';
        space = false;
        text += c;
    }
    return text;
}

bool IsLink(const litehtml::element::ptr& el)
{
    const char* tag = el->get_tagName();
    return tag != nullptr && (std::strcmp(tag, "a") == 0 || std::strcmp(tag, "area") == 0) && el->get_attr("href");
}

// Collects a document's links and the boxes of what each holds, the view's size clipping them.
class LinkCollector {
public:
    LinkCollector(const PageContainer& container, int width, int height)
        : m_container(container), m_width(width), m_height(height)
    {
    }

    // shown: no element above is hidden.
    void Walk(const litehtml::element::ptr& el, bool shown = true)
    {
        if (!el || m_links.links.size() == PAGE_MAX_LINKS)
            return;
        shown = shown && el->is_visible();
        if (IsLink(el)) {
            PageLink link;
            link.url = m_container.Resolve(el->get_attr("href"));
            link.text = VisibleText(el);
            link.bTextCut = link.text.size() > PAGE_MAX_LINK_TEXT;
            if (link.bTextCut)
                link.text.clear();
            m_links.links.push_back(std::move(link));
            if (shown)
                AddBoxes(el, static_cast<uint32_t>(m_links.links.size() - 1));
        }
        for (size_t i = 0; i < el->get_children_count(); ++i)
            Walk(el->get_child(static_cast<int>(i)), shown);
    }

    PageLinks Take() { return std::move(m_links); }

private:
    // What the element shows, and what it holds (a link inside it is a link of its own),
    // where litehtml's hit test finds them: a block's border box, an inline element's line
    // boxes (in its parent's place).
    void AddBoxes(const litehtml::element::ptr& el, uint32_t link)
    {
        // Hidden, or white space the line dropped at its end.
        if (!el->is_visible() || m_links.areas.size() == PAGE_MAX_AREAS)
            return;
        if (el->get_display() == litehtml::display_inline) {
            litehtml::position::vector boxes;
            el->get_inline_boxes(boxes);
            const litehtml::element::ptr parent = el->parent();
            const litehtml::position origin = parent ? parent->get_placement() : litehtml::position();
            for (const litehtml::position& b : boxes)
                AddBox({b.x + origin.x, b.y + origin.y, b.width, b.height, link});
        } else {
            const litehtml::position p = el->get_placement();
            AddBox({p.x - el->padding_left() - el->border_left(), p.y - el->padding_top() - el->border_top(),
                    p.width + el->padding_left() + el->padding_right() + el->border_left() + el->border_right(),
                    p.height + el->padding_top() + el->padding_bottom() + el->border_top() + el->border_bottom(),
                    link});
        }
        for (size_t i = 0; i < el->get_children_count(); ++i) {
            const litehtml::element::ptr child = el->get_child(static_cast<int>(i));
            if (child && !IsLink(child))
                AddBoxes(child, link);
        }
    }

    // The box cut to the view; one that goes on the last box of its link's line joins it.
    // litehtml's hit test holds a box's right and bottom edges too, and so does this one.
    void AddBox(PageArea box)
    {
        ++box.width;
        ++box.height;
        const int x0 = std::max(box.x, 0), y0 = std::max(box.y, 0);
        const long long x1 = std::min<long long>(static_cast<long long>(box.x) + box.width, m_width);
        const long long y1 = std::min<long long>(static_cast<long long>(box.y) + box.height, m_height);
        if (x1 <= x0 || y1 <= y0)
            return;
        box = {x0, y0, static_cast<int>(x1 - x0), static_cast<int>(y1 - y0), box.link};
        if (!m_links.areas.empty()) {
            PageArea& last = m_links.areas.back();
            if (last.link == box.link && last.y == box.y && last.height == box.height && box.x >= last.x &&
                box.x <= last.x + last.width) {
                last.width = std::max(last.width, box.x + box.width - last.x);
                return;
            }
        }
        m_links.areas.push_back(box);
    }

    const PageContainer& m_container;
    int m_width;
    int m_height;
    PageLinks m_links;
};

} // namespace

BuiltPage BuildPage(const std::string& utf8Html, const std::string& utf8Url, litehtml::context* context, int width,
                    int height, PageContainer::Fetcher fetcher)
{
    BuiltPage page;
    page.container = std::make_unique<PageContainer>();
    page.container->SetFetcher(std::move(fetcher));
    page.container->SetBaseUrl(utf8Url);
    page.container->SetTarget(nullptr, nullptr, width, height);
    // A cheap first look: markup plainly too large or too deep is not parsed at all.
    if (PageWithinLimits(utf8Html))
        page.document = litehtml::document::createFromUTF8(utf8Html.c_str(), page.container.get(), context);
    if (page.document && width > 0) {
        page.document->render(width);
        page.width = width;
    }
    // The page is drawn from what it fetched while it was built (an image only a hover
    // style names stays out).
    page.container->StopFetching();
    return page;
}

PageDrawTarget::~PageDrawTarget() { Resize(0, 0); }

bool PageDrawTarget::Resize(int width, int height)
{
    if (m_hdc != nullptr)
        DeleteDC(m_hdc);
    if (m_hBitmap != nullptr)
        DeleteObject(m_hBitmap);
    m_hdc = nullptr;
    m_hBitmap = nullptr;
    m_pixels = nullptr;
    m_width = 0;
    m_height = 0;
    if (width <= 0 || height <= 0)
        return true;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_hBitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (m_hBitmap == nullptr)
        return false;
    m_hdc = CreateCompatibleDC(nullptr);
    SelectObject(m_hdc, m_hBitmap);
    m_pixels = static_cast<uint32_t*>(bits);
    m_width = width;
    m_height = height;
    return true;
}

void DrawPage(BuiltPage& page, PageDrawTarget& target)
{
    page.container->SetTarget(target.Dc(), target.Pixels(), target.Width(), target.Height());
    if (page.document && target.Width() > 0 && target.Width() != page.width) {
        page.document->render(target.Width());
        page.width = target.Width();
    }
    if (target.Pixels() == nullptr)
        return;
    std::fill(target.Pixels(), target.Pixels() + static_cast<size_t>(target.Width()) * target.Height(), 0x00FFFFFFu);
    if (page.document) {
        litehtml::position clip(0, 0, target.Width(), target.Height());
        page.document->draw(reinterpret_cast<litehtml::uint_ptr>(target.Dc()), 0, 0, &clip);
    }
}

PageLinks CollectPageLinks(const BuiltPage& page, int width, int height)
{
    LinkCollector collector(*page.container, width, height);
    if (page.document)
        collector.Walk(page.document->root());
    return collector.Take();
}

} // namespace web
