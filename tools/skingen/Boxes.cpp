/*
 * Paints the dialogs' template and the boards over the table with cairo, in layers from the back
 * to the front. A board is built by BoardGround first and BoardWell second, since the ground fills
 * the whole area and would cover a well drawn before it; TextBoard does both in that order. The
 * cream of the dialogs' ground and of the text wells comes from one helper, so the two match.
 */
#include "tools/skingen/Boxes.h"

#include "tools/skingen/Widgets.h"

namespace {

void CreamFill(cairo_t* cr, double y, double h)
{
    FillVertical(cr, y, h, Lighter(Palette::kPanel, 0.5), Palette::kPanel);
}

} // namespace

void DialogTemplate(cairo_t* cr, int w, int h, int frame)
{
    const double title = 28, side = 6;
    if (frame == 1) {
        cairo_rectangle(cr, 0, 0, w, h);
        CreamFill(cr, 0, h);
        return;
    }
    RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 6);
    FillVertical(cr, 0, h, Palette::kBandTop, Palette::kBandBottom);
    RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 6);
    SetColor(cr, Palette::kDialogLine);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_rectangle(cr, side, title - 2, w - 2 * side, 1);
    SetColor(cr, Palette::kGold, 0.9);
    cairo_fill(cr);
    // Cuts the middle out of the band already painted: at 120 x 90 the hole is 108 x 56 from (6,
    // 28). Save and restore keep the clear operator from later drawing; the path is not part of
    // the saved state, so the rectangle is still there to fill.
    cairo_rectangle(cr, side, title, w - 2 * side, h - title - side);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_restore(cr);
}

void DialogFaceGround(cairo_t* cr, int w, int h)
{
    RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 8);
    FillVertical(cr, 0, h, Lighter(Palette::kBandTop, 0.4), Palette::kBandBottom);
    RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 8);
    SetColor(cr, Palette::kDialogLine);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void BoardGround(cairo_t* cr, double w, double h, const char* title, double titleHeight)
{
    const double r = 10;
    RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, r);
    FillVertical(cr, 0, h, Palette::kBoardTop, Palette::kBoardBottom);
    RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, r);
    SetColor(cr, Palette::kBoardLine);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    RoundedRect(cr, 2, 2, w - 4, h - 4, r - 1.5);
    SetColor(cr, Palette::kGold, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // A null or empty title, or a zero height, leaves the board plain. The text size stops at 18:
    // a 28 px strip gives 15.68, a 36 px one would give 20.16.
    if (title && *title && titleHeight > 0)
        LabelText(cr, w, titleHeight + 2, title, Palette::kGold, std::min(18.0, titleHeight * 0.56));
}

void BoardWell(cairo_t* cr, double x, double y, double w, double h, Well well)
{
    RoundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, 5);
    // Both branches must leave the rounded outline as the current path and the line colour set,
    // for the stroke they share below.
    if (well == Well::Text) {
        CreamFill(cr, y, h);
        RoundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, 5);
        SetColor(cr, Darker(Palette::kGold, 0.3), 0.8);
    } else {
        SetColor(cr, Hex(0x3A6A4E), 0.8);
        cairo_fill_preserve(cr);
        SetColor(cr, Palette::kGold, 0.5);
    }
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void TextBoard(cairo_t* cr, double w, double h, const char* title, double titleHeight)
{
    BoardGround(cr, w, h, title, titleHeight);
    BoardWell(cr, kBoardRim, titleHeight, w - 2 * kBoardRim, h - titleHeight - kBoardRim, Well::Text);
}
