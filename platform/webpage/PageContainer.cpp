/*
 * Answers the layout engine's callbacks: it measures and draws text through GDI, paints boxes and
 * images through the canvas, and gets images and style sheets through the fetcher. SetTarget
 * supplies the DC and the pixels, which must belong to the same bitmap for text and boxes to land
 * in one picture. Addresses are resolved first and then serve as keys, so images and sheets are
 * each asked for once. After StopFetching, drawing goes on with the images already held.
 */
#include "platform/webpage/PageContainer.h"

#include <litehtml/url.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/webpage/PageImage.h"
#include "platform/webpage/PageRecords.h"
#include "platform/webpage/PageText.h"
#include "platform/webpage/PageWords.h"
#include "platform/win/Gbk.h"

namespace web {

namespace {

constexpr int kDefaultFontSize = 12;
const char kDefaultFace[] = "serif";

HFONT FontOf(litehtml::uint_ptr h) { return reinterpret_cast<HFONT>(h); }

// One UTF-8 sequence at a time, so a character GBK lacks costs only itself.
std::string ToGbk(const char* text)
{
    std::string all(text != nullptr ? text : "");
    std::string out;
    // Text without a no-break space is converted in one go; the slower loop below runs when there
    // is one or when the whole conversion fails.
    if (all.find("\xC2\xA0") == std::string::npos && Utf8ToGbk(all, out))
        return out;
    out.clear();
    for (size_t i = 0; i < all.size();) {
        const unsigned char c = static_cast<unsigned char>(all[i]);
        // The lead byte tells the sequence's length: 0xE4 >> 4 is 0xE, so 3 bytes. A stray
        // continuation byte counts as 1, so the loop still moves forward.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        // A sequence cut off at the end of the text must not reach past it.
        n = std::min(n, all.size() - i);
        const std::string one = all.substr(i, n);
        std::string gbk;
        if (one == "\xC2\xA0")
            out += ' ';
        else if (Utf8ToGbk(one, gbk))
            out += gbk;
        else
            out += '?';
        i += n;
    }
    return out;
}

// The first family of a CSS list, unquoted; generic families become the Song face.
std::string FaceOf(const char* list)
{
    std::string face(list != nullptr ? list : "");
    // Without a comma find gives npos, and substr then keeps the whole list.
    face = face.substr(0, face.find(','));
    face.erase(std::remove_if(face.begin(), face.end(), [](char c) { return c == '"' || c == '\''; }), face.end());
    const size_t first = face.find_first_not_of(" \t");
    const size_t last = face.find_last_not_of(" \t");
    face = first == std::string::npos ? std::string() : face.substr(first, last - first + 1);
    std::string lower = face;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower.empty() || lower == "serif" || lower == "sans-serif" || lower == "monospace" || lower == "cursive" ||
        lower == "fantasy")
        return "宋体";
    std::string gbk = ToGbk(face.c_str());
    // A GDI face name holds 32 bytes with its terminator, which leaves 31 for the name.
    return gbk.substr(0, 31);
}

PageRect RectOf(const litehtml::position& p) { return {p.x, p.y, p.width, p.height}; }

} // namespace

// A memory DC of its own lets text be measured before SetTarget has given anything to draw on.
PageContainer::PageContainer() : m_measure(CreateCompatibleDC(nullptr)) {}

PageContainer::~PageContainer() { DeleteDC(m_measure); }

// The size also becomes the viewport that get_client_rect and get_media_features report, so set it
// before a layout that depends on it. The pixels stay the caller's and must outlive the drawing.
void PageContainer::SetTarget(HDC hdc, uint32_t* pixels, int width, int height)
{
    m_target = hdc;
    m_width = width;
    m_height = height;
    m_canvas.Attach(pixels, width, height);
}

namespace {

// "." and ".." steps of a path taken out, as a browser does before it fetches or shows it.
std::string RemoveDotSegments(const std::string& path)
{
    // Steps are kept on a stack that ".." pops: "/a/b/../c" keeps a, drops b and gives "/a/c".
    std::vector<std::string> kept;
    size_t start = path.empty() || path[0] != '/' ? 0 : 1;
    const bool bAbsolute = start == 1;
    // The test is <= so that a path ending in a slash yields one last empty step, which puts that
    // slash back when the steps are joined.
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string step = path.substr(start, end - start);
        const bool bLast = end == path.size();
        if (step == "..") {
            // A ".." above the root has nothing to pop and is dropped.
            if (!kept.empty())
                kept.pop_back();
            // A final ".." names a directory, so an empty step keeps the trailing slash: "/a/b/.."
            // becomes "/a/".
            if (bLast)
                kept.emplace_back();
        } else if (step == ".") {
            if (bLast)
                kept.emplace_back();
        } else {
            kept.push_back(step);
        }
        start = end + 1;
    }
    std::string result = bAbsolute ? "/" : "";
    for (size_t i = 0; i < kept.size(); ++i)
        result += (i > 0 ? "/" : "") + kept[i];
    return result;
}

} // namespace

std::string PageContainer::Resolve(const std::string& url) const
{
    // Without a base there is nothing to resolve against, and the address passes through
    // unchanged.
    if (m_baseUrl.empty())
        return url;
    const litehtml::url resolved = litehtml::resolve(litehtml::url(m_baseUrl), litehtml::url(url));
    // A path without a dot cannot hold "." or ".." steps, so it needs no rebuilding.
    if (resolved.path().find('.') == std::string::npos)
        return resolved.string();
    return litehtml::url(resolved.scheme(), resolved.authority(), RemoveDotSegments(resolved.path()), resolved.query(),
                         resolved.fragment())
        .string();
}

litehtml::uint_ptr PageContainer::create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                              litehtml::font_style italic, unsigned int decoration,
                                              litehtml::font_metrics* fm)
{
    const std::string face = FaceOf(faceName);
    // A negative height asks GDI for the character height without internal leading, which is what
    // a CSS font size means. The minimum of 1 matters because a height of 0 would select a default
    // size.
    HFONT font = CreateFontA(-std::max(size, 1), 0, 0, 0, weight, italic == litehtml::fontStyleItalic,
                             (decoration & litehtml::font_decoration_underline) != 0,
                             (decoration & litehtml::font_decoration_linethrough) != 0, GB2312_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face.c_str());
    // If the font cannot be made, the metrics stay untouched and the handle returned is 0.
    // Otherwise the engine holds the font until it calls delete_font.
    if (font != nullptr && fm != nullptr) {
        HGDIOBJ old = SelectObject(m_measure, font);
        TEXTMETRICA tm{};
        GetTextMetricsA(m_measure, &tm);
        SIZE x{};
        GetTextExtentPoint32A(m_measure, "x", 1, &x);
        // The old font goes back into the DC because a font must not be deleted while it is
        // selected.
        SelectObject(m_measure, old);
        fm->ascent = tm.tmAscent;
        fm->descent = tm.tmDescent;
        fm->height = tm.tmHeight;
        // The x-height is taken as half the ascent, at least 1: an ascent of 13 gives 6.
        fm->x_height = std::max<int>(tm.tmAscent / 2, 1);
        // Underlined text needs its spaces drawn too, or the line would break between words.
        fm->draw_spaces = (decoration & litehtml::font_decoration_underline) != 0;
    }
    return reinterpret_cast<litehtml::uint_ptr>(font);
}

void PageContainer::delete_font(litehtml::uint_ptr hFont) { DeleteObject(FontOf(hFont)); }

// Uses the same conversion as draw_text, so the width measured is that of the bytes drawn,
// including any '?' put in for a missing character.
int PageContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont)
{
    const std::string gbk = ToGbk(text);
    HGDIOBJ old = SelectObject(m_measure, FontOf(hFont));
    SIZE size{};
    GetTextExtentPoint32A(m_measure, gbk.c_str(), static_cast<int>(gbk.size()), &size);
    SelectObject(m_measure, old);
    return size.cx;
}

void PageContainer::draw_text(litehtml::uint_ptr, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                              litehtml::web_color color, const litehtml::position& pos)
{
    // Layout can run without a target; text is then measured but not drawn.
    if (m_target == nullptr)
        return;
    const std::string gbk = ToGbk(text);
    HGDIOBJ old = SelectObject(m_target, FontOf(hFont));
    SetTextColor(m_target, RGB(color.red, color.green, color.blue));
    // The background has been painted into the same bitmap already, and opaque text cells would
    // cover it.
    SetBkMode(m_target, TRANSPARENT);
    TextOutA(m_target, pos.x, pos.y, gbk.c_str(), static_cast<int>(gbk.size()));
    SelectObject(m_target, old);
}

// At 96 pixels and 72 points to the inch, 12pt gives 16px. Multiplying first keeps the precision:
// 10pt is 960 / 72 = 13, rounded down.
int PageContainer::pt_to_px(int pt) const { return pt * 96 / 72; }

int PageContainer::get_default_font_size() const { return kDefaultFontSize; }

const litehtml::tchar_t* PageContainer::get_default_font_name() const { return kDefaultFace; }

// Whatever its type, a marker other than none is painted as a filled rectangle.
void PageContainer::draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker& marker)
{
    if (marker.marker_type == litehtml::list_style_type_none)
        return;
    const litehtml::web_color& c = marker.color;
    m_canvas.Fill(RectOf(marker.pos), c.red, c.green, c.blue, c.alpha);
}

bool PageContainer::FetchBytes(const std::string& url, uint32_t kind, size_t cap, std::vector<unsigned char>* bytes)
{
    // The cap is checked once the body has arrived; a longer body counts as a failed fetch, though
    // the bytes remain in the vector.
    return m_fetcher && m_fetcher(url, kind, bytes) && bytes->size() <= cap;
}

// Decodes only what the page's pixel budget still holds, told by the header first.
void PageContainer::Fetch(const std::string& url, PageBitmap* bitmap)
{
    std::vector<unsigned char> bytes;
    uint32_t width = 0, height = 0;
    // m_imageBytes never exceeds the budget, so the unsigned subtraction cannot wrap. The size is
    // worked out in 64 bits at 4 bytes a pixel: 1000 x 500 needs 2,000,000 bytes.
    if (!FetchBytes(url, PAGE_FETCH_IMAGE, IMAGE_CAP, &bytes) ||
        !PageImageSize(bytes.data(), bytes.size(), &width, &height) ||
        uint64_t(width) * height * 4 > PAGE_MAX_IMAGE_BYTES - m_imageBytes)
        return;
    // The decoded size is checked again, since the header's figures need not match what the
    // decoder produced. A failure leaves an empty bitmap, which Image reports as no image.
    if (!DecodePageImage(bytes.data(), bytes.size(), bitmap) ||
        bitmap->bgra.size() > PAGE_MAX_IMAGE_BYTES - m_imageBytes) {
        *bitmap = PageBitmap();
        return;
    }
    m_imageBytes += bitmap->bgra.size();
}

// Returns null for an image that is absent, failed or refused. The pointer stays valid while the
// container lives, because later insertions into a std::map do not move its entries.
const PageBitmap* PageContainer::Image(const std::string& src, const std::string& base)
{
    std::string url = src;
    if (!base.empty())
        url = litehtml::resolve(litehtml::url(base), litehtml::url(src)).string();
    else
        url = Resolve(src);
    auto found = m_images.find(url);
    if (found == m_images.end()) {
        PageBitmap bitmap;
        // Nothing is stored here, so an address first met after StopFetching is not marked as
        // failed.
        if (!m_bFetching)
            return nullptr;
        // Once the map is full, a new address gets an empty entry without being fetched.
        if (m_images.size() < static_cast<size_t>(PAGE_MAX_IMAGES))
            Fetch(url, &bitmap);
        found = m_images.emplace(url, std::move(bitmap)).first;
    }
    return found->second.width > 0 ? &found->second : nullptr;
}

// Fills the cache early, so that get_image_size and draw_background find the image there.
void PageContainer::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool)
{
    if (src != nullptr && *src != '\0')
        Image(src, baseurl != nullptr ? baseurl : "");
}

void PageContainer::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz)
{
    const PageBitmap* bitmap = src != nullptr && *src != '\0' ? Image(src, baseurl != nullptr ? baseurl : "") : nullptr;
    // A missing image reports 0 x 0.
    sz.width = bitmap != nullptr ? bitmap->width : 0;
    sz.height = bitmap != nullptr ? bitmap->height : 0;
}

void PageContainer::draw_background(litehtml::uint_ptr, const litehtml::background_paint& bg)
{
    const PageRect clip = RectOf(bg.clip_box);
    // The colour goes down first, so it shows through the transparent parts of the image and
    // stands alone when the image is missing.
    m_canvas.Fill(clip, bg.color.red, bg.color.green, bg.color.blue, bg.color.alpha);
    if (bg.image.empty())
        return;
    const PageBitmap* bitmap = Image(bg.image, bg.baseurl);
    const int w = bg.image_size.width;
    const int h = bg.image_size.height;
    if (bitmap == nullptr || w <= 0 || h <= 0)
        return;
    const bool repeatX =
        bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_x;
    const bool repeatY =
        bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_y;
    // A box far larger than the view costs only the pixels of it that show.
    m_canvas.DrawTiled(*bitmap, bg.position_x, bg.position_y, w, h, repeatX, repeatY, clip);
}

void PageContainer::draw_borders(litehtml::uint_ptr, const litehtml::borders& borders, const litehtml::position& p,
                                 bool)
{
    // Sides are drawn as plain rectangles inside the box. Left and right run its full height and
    // come last, so they cover the corners of top and bottom.
    const auto side = [this](const litehtml::border& b, const PageRect& r) {
        if (b.width > 0 && b.style != litehtml::border_style_none && b.style != litehtml::border_style_hidden)
            m_canvas.Fill(r, b.color.red, b.color.green, b.color.blue, b.color.alpha);
    };
    side(borders.top, {p.x, p.y, p.width, borders.top.width});
    side(borders.bottom, {p.x, p.bottom() - borders.bottom.width, p.width, borders.bottom.width});
    side(borders.left, {p.x, p.y, borders.left.width, p.height});
    side(borders.right, {p.right() - borders.right.width, p.y, borders.right.width, p.height});
}

void PageContainer::set_caption(const litehtml::tchar_t*) {}

void PageContainer::set_base_url(const litehtml::tchar_t* base_url)
{
    // Resolved against the present base first, so a relative base address in the page works as
    // well.
    if (base_url != nullptr && *base_url != '\0')
        m_baseUrl = Resolve(base_url);
}

void PageContainer::link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) {}

// Links are the view's: it keeps their boxes and follows their clicks (PageDocument.h).
void PageContainer::on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) {}

void PageContainer::set_cursor(const litehtml::tchar_t*) {}

// Works byte by byte: in the C locale ASCII letters change and the bytes of longer UTF-8 sequences
// stay as they are. Capitalize touches just the first byte.
void PageContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt)
{
    if (tt == litehtml::text_transform_uppercase)
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    else if (tt == litehtml::text_transform_lowercase)
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    else if (tt == litehtml::text_transform_capitalize && !text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
}

void PageContainer::import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl)
{
    const std::string full =
        baseurl.empty() ? Resolve(url) : litehtml::resolve(litehtml::url(baseurl), litehtml::url(url)).string();
    // Each sheet once per page, and only so many: a sheet that imports itself, or a chain
    // of them, ends here.
    if (!m_bFetching || m_styles.size() >= static_cast<size_t>(PAGE_MAX_STYLES) || !m_styles.insert(full).second)
        return;
    std::vector<unsigned char> bytes;
    // The sheet's own address becomes the base, so relative addresses inside it resolve against
    // the sheet and not the page. On failure text and baseurl keep their values.
    if (FetchBytes(full, PAGE_FETCH_STYLE, STYLE_CAP, &bytes)) {
        text = PageTextToUtf8(bytes);
        baseurl = full;
    }
}

// Clips to the plain rectangle, without rounding its corners. Each call needs a matching del_clip,
// or later boxes stay cut to it.
void PageContainer::set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool, bool)
{
    m_canvas.PushClip(RectOf(pos));
}

void PageContainer::del_clip() { m_canvas.PopClip(); }

void PageContainer::get_client_rect(litehtml::position& client) const
{
    client = litehtml::position(0, 0, m_width, m_height);
}

std::shared_ptr<litehtml::element> PageContainer::create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                                 const std::shared_ptr<litehtml::document>&)
{
    return nullptr; // litehtml's own elements; scripts among them never run
}

void PageContainer::get_media_features(litehtml::media_features& media) const
{
    media.type = litehtml::media_type_screen;
    media.width = m_width;
    media.height = m_height;
    media.device_width = m_width;
    media.device_height = m_height;
    // Describes a colour screen with 8 bits per component; the resolution of 96 agrees with
    // pt_to_px.
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    media.resolution = 96;
}

void PageContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const
{
    language = "zh";
    culture = "zh-CN";
}

void PageContainer::split_text(const char* text, const std::function<void(const litehtml::tchar_t*)>& on_word,
                               const std::function<void(const litehtml::tchar_t*)>& on_space)
{
    SplitPageText(text, on_word, on_space);
}

} // namespace web
