// The frame window's pieces and the table: baize, halo and corners.

#include "tools/skingen/TablePictures.h"

#include "tools/skingen/BoardList.h"
#include "tools/skingen/Cards.h"

#include <cmath>

namespace {

void Baize(cairo_t* cr, int w, int h)
{
    cairo_rectangle(cr, 0, 0, w, h);
    SetColor(cr, Palette::kBaize);
    cairo_fill(cr);
    // A fine woven lattice that tiles seamlessly at multiples of 8 pixels.
    SetColor(cr, Palette::kWhite, 0.035);
    for (int y = 0; y < h; y += 4)
        for (int x = (y / 4) % 2 * 4; x < w; x += 8) {
            cairo_rectangle(cr, x, y, 4, 2);
        }
    cairo_fill(cr);
    SetColor(cr, Palette::kBaizeDark, 0.25);
    for (int y = 2; y < h; y += 4)
        for (int x = (y / 4) % 2 * 4 + 4; x < w; x += 8)
            cairo_rectangle(cr, x, y, 4, 2);
    cairo_fill(cr);
}

void Halo(cairo_t* cr, int w, int h)
{
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_scale(cr, w / 2.0, h / 2.0);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.55, 0.85, 0.55, 0.35);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.55, 0.85, 0.55, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// A wooden corner: a quarter ring whose open side faces the table's middle.
void Corner(cairo_t* cr, int w, int h, bool right, bool bottom)
{
    cairo_save(cr);
    cairo_translate(cr, right ? w : 0, bottom ? h : 0);
    cairo_scale(cr, right ? -1 : 1, bottom ? -1 : 1);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w, 0);
    cairo_line_to(cr, w, 10);
    cairo_curve_to(cr, w * 0.45, 10, 10, h * 0.45, 10, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    FillVertical(cr, 0, h, Lighter(Palette::kWood, 0.25), Darker(Palette::kWood, 0.2));
    cairo_arc(cr, 14, 14, 4, 0, 2 * M_PI);
    SetColor(cr, Palette::kGold);
    cairo_fill(cr);
    cairo_restore(cr);
}

void FrameStrip(cairo_t* cr, int w, int h) { BarStrip(cr, w, h, Hex(0x2F7A4E), Hex(0x185234)); }

// The title bar's ends: a thin gold line along the bottom that fades towards the middle.
void FrameEnd(cairo_t* cr, int w, int h, bool right)
{
    FrameStrip(cr, w, h);
    cairo_pattern_t* p = cairo_pattern_create_linear(right ? w : 0, 0, right ? 0 : w, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.95, 0.76, 0.31, 0.9);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.95, 0.76, 0.31, 0);
    cairo_rectangle(cr, 0, h - 3, w, 1.5);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// The title bar's middle: a small gold lozenge between two short lines.
void FrameMiddle(cairo_t* cr, int w, int h)
{
    FrameStrip(cr, w, h);
    const double cx = w / 2.0, cy = h / 2.0;
    SetColor(cr, Palette::kGold, 0.9);
    cairo_move_to(cr, cx, cy - 6);
    cairo_line_to(cr, cx + 6, cy);
    cairo_line_to(cr, cx, cy + 6);
    cairo_line_to(cr, cx - 6, cy);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_rectangle(cr, 3, cy - 0.5, cx - 12, 1);
    cairo_rectangle(cr, cx + 9, cy - 0.5, cx - 12, 1);
    cairo_fill(cr);
}

} // namespace

void DrawTablePictures(SkinOutput& out)
{
    DrawBoardList(
        out, {
                 // Frame window.
                 {Pack::Frame, u8"Frame_Top", 200, 30, 1, [](cairo_t* cr, int w, int h, int) { FrameStrip(cr, w, h); }},
                 {Pack::Frame, u8"FramePatternLeft", 120, 30, 1,
                  [](cairo_t* cr, int w, int h, int) { FrameEnd(cr, w, h, false); }},
                 {Pack::Frame, u8"FramePatternRight", 120, 30, 1,
                  [](cairo_t* cr, int w, int h, int) { FrameEnd(cr, w, h, true); }},
                 {Pack::Frame, u8"FramePatternMiddle", 60, 30, 1,
                  [](cairo_t* cr, int w, int h, int) { FrameMiddle(cr, w, h); }},
                 {Pack::Frame, u8"Frame_Left", 6, 100, 1, Bar(0x185234, 0x185234)},
                 {Pack::Frame, u8"Frame_Right", 6, 100, 1, Bar(0x185234, 0x185234)},
                 {Pack::Frame, u8"Frame_Bottom", 200, 6, 1, Bar(0x1E6040, 0x123E28)},
                 {Pack::Frame, u8"GameIcon", 24, 24, 1,
                  [](cairo_t* cr, int, int, int) {
                      cairo_save(cr);
                      cairo_translate(cr, 4, 4);
                      cairo_rotate(cr, -0.25);
                      DrawCardBack(cr, 12, 17);
                      cairo_restore(cr);
                      cairo_save(cr);
                      cairo_translate(cr, 9, 5);
                      cairo_rotate(cr, 0.15);
                      DrawCardFace(cr, 12, 17, 51);
                      cairo_restore(cr);
                  }},
                 // Table.
                 {Pack::Frame, u8"TablePatten", 64, 64, 1, [](cairo_t* cr, int w, int h, int) { Baize(cr, w, h); }},
                 // The view's pattern lies in the table's middle over the frame's halo: it stays
                 // clear, or it shows as a dark square there.
                 {Pack::Common, u8"bit_BkgPattern", 64, 64, 1, [](cairo_t*, int, int, int) {}},
                 {Pack::Frame, u8"TableHalo", 400, 400, 1, [](cairo_t* cr, int w, int h, int) { Halo(cr, w, h); }},
                 {Pack::Frame, u8"TableCornerLT", 48, 48, 1,
                  [](cairo_t* cr, int w, int h, int) { Corner(cr, w, h, false, false); }},
                 {Pack::Frame, u8"TableCornerRT", 48, 48, 1,
                  [](cairo_t* cr, int w, int h, int) { Corner(cr, w, h, true, false); }},
                 {Pack::Frame, u8"TableCornerLB", 48, 48, 1,
                  [](cairo_t* cr, int w, int h, int) { Corner(cr, w, h, false, true); }},
                 {Pack::Frame, u8"TableCornerRB", 48, 48, 1,
                  [](cairo_t* cr, int w, int h, int) { Corner(cr, w, h, true, true); }},
             });
}
