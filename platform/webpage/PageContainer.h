#pragma once
// What litehtml asks of its host: fonts and text through the GDI layer, boxes and images
// drawn into the page's pixel buffer, images and style sheets asked of a fetcher (the view,
// in the page's process). Text from litehtml is UTF-8; the GDI layer draws GBK.

#include <litehtml/litehtml.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/webpage/PageCanvas.h"

namespace web {

class PageContainer final : public litehtml::document_container {
public:
    // Fetches the body of a style sheet or image (PAGE_FETCH_STYLE, PAGE_FETCH_IMAGE) at
    // the address (UTF-8); false when there is none.
    using Fetcher = std::function<bool(const std::string& url, uint32_t kind, std::vector<unsigned char>* bytes)>;

    PageContainer();
    virtual ~PageContainer(); // litehtml's base declares none
    PageContainer(const PageContainer&) = delete;
    PageContainer& operator=(const PageContainer&) = delete;

    // The DC whose 32-bit bitmap receives the page, with its pixels and size.
    void SetTarget(HDC hdc, uint32_t* pixels, int width, int height);
    void SetBaseUrl(const std::string& url) { m_baseUrl = url; }
    // The address resolved against the base (UTF-8).
    std::string Resolve(const std::string& url) const;
    // Where style sheets and images come from; nothing is fetched without one.
    void SetFetcher(Fetcher fetcher) { m_fetcher = std::move(fetcher); }
    // From now on only what was fetched is used: nothing more is fetched.
    void StopFetching() { m_bFetching = false; }

    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight, litehtml::font_style italic,
                                   unsigned int decoration, litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr hFont) override;
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override;
    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                   litehtml::web_color color, const litehtml::position& pos) override;
    int pt_to_px(int pt) const override;
    int get_default_font_size() const override;
    const litehtml::tchar_t* get_default_font_name() const override;
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool redraw_on_ready) override;
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& draw_pos,
                      bool root) override;
    void set_caption(const litehtml::tchar_t* caption) override;
    void set_base_url(const litehtml::tchar_t* base_url) override;
    void link(const std::shared_ptr<litehtml::document>& doc, const litehtml::element::ptr& el) override;
    void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr& el) override;
    void set_cursor(const litehtml::tchar_t* cursor) override;
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
    void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override;
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius, bool valid_x,
                  bool valid_y) override;
    void del_clip() override;
    void get_client_rect(litehtml::position& client) const override;
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t* tag_name,
                                                      const litehtml::string_map& attributes,
                                                      const std::shared_ptr<litehtml::document>& doc) override;
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;
    // Words that keep closing punctuation, opening punctuation and numbers off a line's ends,
    // as the engine's own text does.
    void split_text(const char* text, const std::function<void(const litehtml::tchar_t*)>& on_word,
                    const std::function<void(const litehtml::tchar_t*)>& on_space) override;

private:
    const PageBitmap* Image(const std::string& src, const std::string& base);
    void Fetch(const std::string& url, PageBitmap* bitmap);
    bool FetchBytes(const std::string& url, uint32_t kind, size_t cap, std::vector<unsigned char>* bytes);

    HDC m_measure = nullptr; // a DC of its own for text extents
    HDC m_target = nullptr;
    PageCanvas m_canvas;
    int m_width = 0;
    int m_height = 0;
    std::string m_baseUrl;
    // Keyed by resolved address; a failed or refused image is kept empty so it is fetched once.
    std::map<std::string, PageBitmap> m_images;
    size_t m_imageBytes = 0;
    std::set<std::string> m_styles; // addresses of the style sheets asked for
    bool m_bFetching = true;
    Fetcher m_fetcher;
};

} // namespace web
