/*
 * Wraps a cairo context in colour, shape, gradient and text helpers. The two shape functions only
 * append to the current path, leaving the caller to fill, stroke or clip it, while FillVertical
 * and the text functions paint. Text is handled as glyph outlines: SelectFace sets the font, the
 * glyphs become a path, and FillOutlined strokes and fills it. Measuring and drawing go through
 * the same SelectFace so that their sizes agree.
 */
#include "tools/skingen/Draw.h"

#include <cmath>

// Linear per channel and unclamped, so t belongs in 0 to 1: a channel of 0.2 mixed with white at
// 0.25 gives 0.2 + 0.8 * 0.25 = 0.4.
Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

Rgb Lighter(Rgb c, double t) { return Mix(c, Palette::kWhite, t); }

Rgb Darker(Rgb c, double t) { return Mix(c, Rgb{0, 0, 0}, t); }

void SetColor(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // A radius above half the shorter side would make the corner arcs overlap: a 40 x 10 box asked
    // for 8 gets 5, and so round ends.
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// A unit circle under a scaled matrix. The path outlives the restore, so a later stroke has an
// even width. Neither radius may be zero, which cairo rejects as an invalid matrix.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void FillVertical(cairo_t* cr, double y, double h, Rgb top, Rgb bottom, double alpha)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
    cairo_set_source(cr, p);
    // The fill consumes the path; a caller that also wants to clip or stroke the shape has to
    // build it again.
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

// Fills the current path in the style's colour over its outline.
void FillOutlined(cairo_t* cr, const TextStyle& style)
{
    if (style.outline > 0) {
        SetColor(cr, style.outlineColor);
        // The stroke straddles the glyph's edge and the fill then covers its inner half, so an
        // outline of 1.5 needs a pen of 3.
        cairo_set_line_width(cr, style.outline * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    SetColor(cr, style.color);
    cairo_fill(cr);
}

void DrawAt(cairo_t* cr, const char* text, double x, double y, const TextStyle& style)
{
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text);
    FillOutlined(cr, style);
}

} // namespace

InkBox TextInk(cairo_t* cr, const char* text, const TextStyle& style)
{
    // The outlines' own extents: the font's box for a glyph is rounded to whole pixels.
    cairo_save(cr);
    SelectFace(cr, style);
    // cairo_save does not cover the path: a leftover one would widen the extents, and a path the
    // caller had pending is lost here.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_text_path(cr, text);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    cairo_new_path(cr);
    cairo_restore(cr);
    return {x1, y1, x2 - x1, y2 - y1};
}

void MeasureText(cairo_t* cr, const char* text, const TextStyle& style, double* width, double* height)
{
    const InkBox ink = TextInk(cr, text, style);
    *width = ink.width;
    *height = ink.height;
}

void StretchedText(cairo_t* cr, const char* text, double x, double baseline, double sx, const TextStyle& style)
{
    const InkBox ink = TextInk(cr, text, style);
    cairo_save(cr);
    SelectFace(cr, style);
    cairo_translate(cr, x, baseline);
    cairo_scale(cr, sx, 1);
    // Starting at -ink.x puts the ink's left edge at local 0, which the scale leaves in place, so
    // it lands on x for any sx.
    cairo_move_to(cr, -ink.x, 0);
    cairo_text_path(cr, text);
    cairo_restore(cr);
    // The path keeps the stretch; the outline is stroked unstretched.
    FillOutlined(cr, style);
}

void CentredText(cairo_t* cr, const char* text, double cx, double cy, const TextStyle& style)
{
    cairo_save(cr);
    SelectFace(cr, style);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    // The bearings lead from the pen's origin to the ink. With cy 30, height 10 and y_bearing -9
    // the baseline is 30 - 5 + 9 = 34, and the ink spans 25 to 35.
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
    // The outline adds its width on both sides. Size 6 is the floor and is returned unmeasured, so
    // a long text can still be wider than asked; a style that starts at 6 or less comes back
    // unchanged.
    for (; style.size > 6; style.size -= 0.5) {
        double w = 0, h = 0;
        MeasureText(cr, text, style, &w, &h);
        if (w + style.outline * 2 <= width)
            break;
    }
    return style;
}
