#include "tools/skingen/Draw.h"

#include <cmath>

Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

Rgb Lighter(Rgb c, double t) { return Mix(c, Palette::kWhite, t); }

Rgb Darker(Rgb c, double t) { return Mix(c, Rgb{0, 0, 0}, t); }

void SetColor(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void FillVertical(cairo_t* cr, double y, double h, Rgb top, Rgb bottom, double alpha)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void Clear(cairo_t* cr)
{
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_restore(cr);
}

namespace {

void SelectFace(cairo_t* cr, const TextStyle& style)
{
    cairo_select_font_face(cr, style.face == Face::Song ? "AR PL UMing CN" : "WenQuanYi Zen Hei",
                           CAIRO_FONT_SLANT_NORMAL, style.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, style.size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

void DrawAt(cairo_t* cr, const char* text, double x, double y, const TextStyle& style)
{
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text);
    if (style.outline > 0) {
        SetColor(cr, style.outlineColor);
        cairo_set_line_width(cr, style.outline * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    SetColor(cr, style.color);
    cairo_fill(cr);
}

} // namespace

void MeasureText(cairo_t* cr, const char* text, const TextStyle& style, double* width, double* height)
{
    cairo_save(cr);
    SelectFace(cr, style);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    cairo_restore(cr);
    *width = e.width;
    *height = e.height;
}

void CentredText(cairo_t* cr, const char* text, double cx, double cy, const TextStyle& style)
{
    cairo_save(cr);
    SelectFace(cr, style);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    DrawAt(cr, text, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing, style);
    cairo_restore(cr);
}

void LeftText(cairo_t* cr, const char* text, double x, double cy, const TextStyle& style)
{
    cairo_save(cr);
    SelectFace(cr, style);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    DrawAt(cr, text, x - e.x_bearing, cy - e.height / 2 - e.y_bearing, style);
    cairo_restore(cr);
}

void BaselineText(cairo_t* cr, const char* text, double x, double baseline, const TextStyle& style)
{
    cairo_save(cr);
    SelectFace(cr, style);
    DrawAt(cr, text, x, baseline, style);
    cairo_restore(cr);
}

double TextAdvance(cairo_t* cr, const char* text, const TextStyle& style)
{
    cairo_save(cr);
    SelectFace(cr, style);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    cairo_restore(cr);
    return e.x_advance;
}

TextStyle FitText(cairo_t* cr, const char* text, double width, TextStyle style)
{
    for (; style.size > 6; style.size -= 0.5) {
        double w = 0, h = 0;
        MeasureText(cr, text, style, &w, &h);
        if (w + style.outline * 2 <= width)
            break;
    }
    return style;
}
