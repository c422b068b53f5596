#include "tools/skingen/Suits.h"

#include <cmath>

namespace {

// Each symbol in a unit box: x from -0.5 to 0.5, y from -0.5 (top) to 0.5.
void HeartPath(cairo_t* cr)
{
    cairo_move_to(cr, 0, 0.5);
    cairo_curve_to(cr, -0.15, 0.3, -0.5, 0.1, -0.5, -0.18);
    cairo_curve_to(cr, -0.5, -0.42, -0.3, -0.5, -0.22, -0.5);
    cairo_curve_to(cr, -0.1, -0.5, -0.02, -0.42, 0, -0.3);
    cairo_curve_to(cr, 0.02, -0.42, 0.1, -0.5, 0.22, -0.5);
    cairo_curve_to(cr, 0.3, -0.5, 0.5, -0.42, 0.5, -0.18);
    cairo_curve_to(cr, 0.5, 0.1, 0.15, 0.3, 0, 0.5);
    cairo_close_path(cr);
}

void DiamondPath(cairo_t* cr)
{
    cairo_move_to(cr, 0, -0.5);
    cairo_curve_to(cr, 0.12, -0.3, 0.25, -0.15, 0.4, 0);
    cairo_curve_to(cr, 0.25, 0.15, 0.12, 0.3, 0, 0.5);
    cairo_curve_to(cr, -0.12, 0.3, -0.25, 0.15, -0.4, 0);
    cairo_curve_to(cr, -0.25, -0.15, -0.12, -0.3, 0, -0.5);
    cairo_close_path(cr);
}

void SpadePath(cairo_t* cr)
{
    cairo_move_to(cr, 0, -0.5);
    cairo_curve_to(cr, 0.15, -0.3, 0.5, -0.12, 0.5, 0.12);
    cairo_curve_to(cr, 0.5, 0.3, 0.32, 0.38, 0.2, 0.36);
    cairo_curve_to(cr, 0.1, 0.35, 0.05, 0.3, 0.03, 0.24);
    cairo_curve_to(cr, 0.05, 0.36, 0.12, 0.46, 0.22, 0.5);
    cairo_line_to(cr, -0.22, 0.5);
    cairo_curve_to(cr, -0.12, 0.46, -0.05, 0.36, -0.03, 0.24);
    cairo_curve_to(cr, -0.05, 0.3, -0.1, 0.35, -0.2, 0.36);
    cairo_curve_to(cr, -0.32, 0.38, -0.5, 0.3, -0.5, 0.12);
    cairo_curve_to(cr, -0.5, -0.12, -0.15, -0.3, 0, -0.5);
    cairo_close_path(cr);
}

void ClubPath(cairo_t* cr)
{
    const double r = 0.21;
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, -0.27, r, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, -0.27, 0.08, r, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0.27, 0.08, r, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -0.08, -0.05);
    cairo_line_to(cr, 0.08, -0.05);
    cairo_curve_to(cr, 0.06, 0.25, 0.12, 0.42, 0.24, 0.5);
    cairo_line_to(cr, -0.24, 0.5);
    cairo_curve_to(cr, -0.12, 0.42, -0.06, 0.25, -0.08, -0.05);
    cairo_close_path(cr);
}

} // namespace

bool IsRedSuit(int suit) { return suit == 0 || suit == 2; }

Rgb SuitColor(int suit) { return IsRedSuit(suit) ? Palette::kRed : Palette::kInk; }

void DrawSuit(cairo_t* cr, int suit, double cx, double cy, double size, bool flipped)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, size, flipped ? -size : size);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    switch (suit) {
    case 0:
        DiamondPath(cr);
        break;
    case 1:
        ClubPath(cr);
        break;
    case 2:
        HeartPath(cr);
        break;
    default:
        SpadePath(cr);
        break;
    }
    SetColor(cr, SuitColor(suit));
    cairo_fill(cr);
    cairo_restore(cr);
}

const char* RankLabel(int value)
{
    static const char* const kLabels[13] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    return kLabels[value % 13];
}
