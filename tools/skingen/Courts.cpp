// The court cards' figures: each half of the panel holds the bust of the jack, queen or king,
// the lower half the upper one turned about the middle, as on a printed deck. The three are
// told apart by what they wear (a feathered cap, a pearl crown and long hair, a tall crown and
// a beard), which still reads on the smallest face.

#include "tools/skingen/Courts.h"

#include "tools/skingen/Suits.h"

#include <cmath>

namespace {

enum class Court { Jack, Queen, King };

const Rgb kSkin = Hex(0xF6D2B0);
const Rgb kOutline = Hex(0x3A2410);

// The robe and its lining: red over blue on the red suits, blue over red on the black ones.
Rgb RobeColour(int suit) { return IsRedSuit(suit) ? Hex(0xC8302A) : Hex(0x24468C); }
Rgb LiningColour(int suit) { return IsRedSuit(suit) ? Hex(0x24468C) : Hex(0xC8302A); }

// Fills the current path and rims it with the outline ink.
void FillRimmed(cairo_t* cr, Rgb fill, double line)
{
    SetColor(cr, fill);
    cairo_fill_preserve(cr);
    SetColor(cr, kOutline);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
}

// Shoulders and robe, from the neck down to the panel's middle line at y = 1.2.
void Robe(cairo_t* cr, int suit, double line)
{
    cairo_move_to(cr, -0.5, 1.2);
    cairo_line_to(cr, -0.5, 0.98);
    cairo_curve_to(cr, -0.5, 0.86, -0.36, 0.8, -0.12, 0.77);
    cairo_line_to(cr, 0.12, 0.77);
    cairo_curve_to(cr, 0.36, 0.8, 0.5, 0.86, 0.5, 0.98);
    cairo_line_to(cr, 0.5, 1.2);
    cairo_close_path(cr);
    FillRimmed(cr, RobeColour(suit), line);
    // Sleeves in the lining's colour at both sides.
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, side * 0.5, 1.2);
        cairo_line_to(cr, side * 0.5, 0.98);
        cairo_curve_to(cr, side * 0.5, 0.9, side * 0.44, 0.86, side * 0.38, 0.85);
        cairo_line_to(cr, side * 0.34, 1.2);
        cairo_close_path(cr);
        FillRimmed(cr, LiningColour(suit), line);
    }
    // The chest in the lining's colour, a gold collar round the neck and a gold band down the
    // middle with its buttons.
    cairo_move_to(cr, -0.16, 0.78);
    cairo_line_to(cr, 0, 1.2);
    cairo_line_to(cr, 0.16, 0.78);
    cairo_close_path(cr);
    FillRimmed(cr, LiningColour(suit), line);
    cairo_move_to(cr, -0.3, 0.82);
    cairo_curve_to(cr, -0.14, 0.98, 0.14, 0.98, 0.3, 0.82);
    cairo_curve_to(cr, 0.14, 0.9, -0.14, 0.9, -0.3, 0.82);
    cairo_close_path(cr);
    FillRimmed(cr, Palette::kGold, line);
    cairo_rectangle(cr, -0.025, 0.94, 0.05, 0.26);
    SetColor(cr, Palette::kGold);
    cairo_fill(cr);
    for (double y : {1.02, 1.12}) {
        Ellipse(cr, 0, y, 0.04, 0.035);
        FillRimmed(cr, Palette::kGold, line);
    }
}

void Hair(cairo_t* cr, Court court, double line)
{
    switch (court) {
    case Court::Queen:
        // Long hair falling past the face to the shoulders.
        cairo_move_to(cr, -0.16, 0.36);
        cairo_curve_to(cr, -0.3, 0.46, -0.3, 0.72, -0.24, 0.86);
        cairo_line_to(cr, 0.24, 0.86);
        cairo_curve_to(cr, 0.3, 0.72, 0.3, 0.46, 0.16, 0.36);
        cairo_close_path(cr);
        FillRimmed(cr, Hex(0xC07A2A), line);
        break;
    case Court::King:
        Ellipse(cr, 0, 0.5, 0.22, 0.2);
        FillRimmed(cr, Hex(0xE4E4E8), line);
        break;
    case Court::Jack:
        // Hair cut round at the jaw.
        cairo_move_to(cr, -0.2, 0.64);
        cairo_curve_to(cr, -0.24, 0.4, -0.12, 0.32, 0, 0.32);
        cairo_curve_to(cr, 0.12, 0.32, 0.24, 0.4, 0.2, 0.64);
        cairo_close_path(cr);
        FillRimmed(cr, Hex(0x7A4A22), line);
        break;
    }
}

void Face(cairo_t* cr, Court court, double line)
{
    cairo_rectangle(cr, -0.07, 0.64, 0.14, 0.15);
    FillRimmed(cr, kSkin, line);
    Ellipse(cr, 0, 0.52, 0.16, 0.19);
    FillRimmed(cr, kSkin, line);
    SetColor(cr, kOutline);
    for (double x : {-0.06, 0.06}) {
        Ellipse(cr, x, 0.49, 0.024, 0.03);
        cairo_fill(cr);
    }
    cairo_set_line_width(cr, line);
    cairo_move_to(cr, 0.005, 0.51);
    cairo_line_to(cr, -0.015, 0.57);
    cairo_line_to(cr, 0.01, 0.575);
    cairo_stroke(cr);
    if (court == Court::King) {
        // A full white beard under a moustache.
        cairo_move_to(cr, -0.16, 0.54);
        cairo_curve_to(cr, -0.17, 0.74, -0.07, 0.86, 0, 0.88);
        cairo_curve_to(cr, 0.07, 0.86, 0.17, 0.74, 0.16, 0.54);
        cairo_curve_to(cr, 0.1, 0.62, -0.1, 0.62, -0.16, 0.54);
        cairo_close_path(cr);
        FillRimmed(cr, Hex(0xF2F2F4), line);
        cairo_move_to(cr, -0.09, 0.61);
        cairo_curve_to(cr, -0.04, 0.58, 0.04, 0.58, 0.09, 0.61);
        SetColor(cr, kOutline);
        cairo_stroke(cr);
        return;
    }
    SetColor(cr, court == Court::Queen ? Palette::kRed : kOutline);
    cairo_set_line_width(cr, court == Court::Queen ? line * 1.8 : line);
    cairo_arc(cr, 0, 0.59, 0.05, M_PI * 0.15, M_PI * 0.85);
    cairo_stroke(cr);
    for (double x : {-0.1, 0.1}) {
        Ellipse(cr, x, 0.58, 0.035, 0.022);
        SetColor(cr, Hex(0xF08A7A), 0.7);
        cairo_fill(cr);
    }
}

void Crown(cairo_t* cr, double top, double base, double half, double line)
{
    cairo_move_to(cr, -half, base);
    cairo_line_to(cr, -half, top);
    cairo_line_to(cr, -half / 2, base - (base - top) * 0.45);
    cairo_line_to(cr, 0, top - 0.03);
    cairo_line_to(cr, half / 2, base - (base - top) * 0.45);
    cairo_line_to(cr, half, top);
    cairo_line_to(cr, half, base);
    cairo_close_path(cr);
    FillRimmed(cr, Palette::kGold, line);
}

void Headwear(cairo_t* cr, Court court, int suit, double line)
{
    switch (court) {
    case Court::King:
        Crown(cr, 0.08, 0.37, 0.18, line);
        for (double x : {-0.1, 0.0, 0.1}) {
            Ellipse(cr, x, 0.31, 0.028, 0.028);
            SetColor(cr, x == 0 ? Palette::kRed : Hex(0x2F67B5));
            cairo_fill(cr);
        }
        break;
    case Court::Queen:
        Crown(cr, 0.2, 0.37, 0.14, line);
        for (double x : {-0.14, 0.0, 0.14}) {
            Ellipse(cr, x, x == 0 ? 0.16 : 0.2, 0.035, 0.035);
            FillRimmed(cr, Palette::kWhite, line);
        }
        break;
    case Court::Jack:
        // A flat cap in the robe's colour, a gold feather sweeping up from it.
        cairo_move_to(cr, 0.06, 0.33);
        cairo_curve_to(cr, 0.18, 0.18, 0.3, 0.08, 0.4, 0.02);
        cairo_curve_to(cr, 0.36, 0.16, 0.26, 0.28, 0.12, 0.37);
        cairo_close_path(cr);
        FillRimmed(cr, Palette::kGold, line);
        Ellipse(cr, -0.02, 0.34, 0.23, 0.08);
        FillRimmed(cr, RobeColour(suit), line);
        cairo_rectangle(cr, -0.19, 0.36, 0.34, 0.045);
        FillRimmed(cr, Palette::kGold, line);
        break;
    }
}

void Hand(cairo_t* cr, double x, double y, double line)
{
    Ellipse(cr, x, y, 0.06, 0.055);
    FillRimmed(cr, kSkin, line);
}

// What the figure holds: the king a sword, the queen a flower, the jack a halberd.
void Emblem(cairo_t* cr, Court court, double line)
{
    switch (court) {
    case Court::King:
        cairo_move_to(cr, 0.33, 0.14);
        cairo_line_to(cr, 0.37, 0.2);
        cairo_line_to(cr, 0.37, 0.9);
        cairo_line_to(cr, 0.29, 0.9);
        cairo_line_to(cr, 0.29, 0.2);
        cairo_close_path(cr);
        FillRimmed(cr, Hex(0xD8DCE2), line);
        cairo_rectangle(cr, 0.23, 0.88, 0.2, 0.05);
        FillRimmed(cr, Palette::kGold, line);
        break;
    case Court::Queen:
        cairo_move_to(cr, -0.3, 0.98);
        cairo_line_to(cr, -0.34, 0.66);
        SetColor(cr, Hex(0x2E7D4F));
        cairo_set_line_width(cr, line * 1.5);
        cairo_stroke(cr);
        for (int i = 0; i < 5; ++i) {
            const double a = i * 2 * M_PI / 5;
            Ellipse(cr, -0.34 + 0.055 * std::cos(a), 0.62 + 0.055 * std::sin(a), 0.045, 0.045);
        }
        SetColor(cr, Palette::kRed);
        cairo_fill(cr);
        Ellipse(cr, -0.34, 0.62, 0.03, 0.03);
        SetColor(cr, Palette::kGold);
        cairo_fill(cr);
        break;
    case Court::Jack:
        cairo_rectangle(cr, -0.4, 0.2, 0.04, 1.0);
        FillRimmed(cr, Palette::kWood, line);
        cairo_move_to(cr, -0.38, 0.06);
        cairo_line_to(cr, -0.33, 0.22);
        cairo_line_to(cr, -0.26, 0.26);
        cairo_line_to(cr, -0.26, 0.36);
        cairo_line_to(cr, -0.38, 0.32);
        cairo_close_path(cr);
        FillRimmed(cr, Hex(0xD8DCE2), line);
        break;
    }
}

// The hand on the emblem, in front of the robe.
void EmblemHand(cairo_t* cr, Court court, double line)
{
    switch (court) {
    case Court::King:
        Hand(cr, 0.33, 0.96, line);
        break;
    case Court::Queen:
        Hand(cr, -0.3, 0.98, line);
        break;
    case Court::Jack:
        Hand(cr, -0.38, 1.0, line);
        break;
    }
}

// One bust in a unit-wide box whose bottom, y = 1.2, is the panel's middle line; the small
// face leaves out what it holds and its suit, which would only blur the head and crown.
void Bust(cairo_t* cr, Court court, int suit, double line, bool detailed)
{
    if (court == Court::Queen)
        Hair(cr, court, line);
    Robe(cr, suit, line);
    if (court != Court::Queen)
        Hair(cr, court, line);
    Face(cr, court, line);
    Headwear(cr, court, suit, line);
    if (!detailed)
        return;
    Emblem(cr, court, line);
    EmblemHand(cr, court, line);
    DrawSuit(cr, suit, court == Court::Jack ? 0.36 : -0.36, court == Court::Jack ? 0.5 : 0.16, 0.16);
}

} // namespace

void DrawCourtCentre(cairo_t* cr, double w, double h, int value)
{
    const int suit = value / 13;
    const Court court = Court(value % 13 - 9);
    const bool small = w < 60;
    const double x = w * (small ? 0.3 : 0.26), y = h * 0.09, fw = w * (small ? 0.72 : 0.74) - x, fh = h * 0.82;
    const double radius = w * 0.05;
    RoundedRect(cr, x, y, fw, fh, radius);
    SetColor(cr, IsRedSuit(suit) ? Hex(0xFCEFE0) : Hex(0xEAF0F6));
    cairo_fill(cr);

    // Each half: the bust scaled to the panel's width, standing on the middle line.
    cairo_save(cr);
    RoundedRect(cr, x, y, fw, fh, radius);
    cairo_clip(cr);
    const double scale = std::min(fw, fh / 2 / 1.2);
    const double line = 0.8 / scale; // a device pixel at most, in the bust's units
    for (int half = 0; half < 2; ++half) {
        cairo_save(cr);
        cairo_translate(cr, x + fw / 2, y + fh / 2);
        cairo_rotate(cr, half * M_PI);
        cairo_translate(cr, 0, -1.2 * scale);
        cairo_scale(cr, scale, scale);
        Bust(cr, court, suit, line, !small);
        cairo_restore(cr);
    }
    cairo_restore(cr);

    // The middle line and the panel's rim in the suit's ink.
    cairo_move_to(cr, x, y + fh / 2);
    cairo_line_to(cr, x + fw, y + fh / 2);
    SetColor(cr, Palette::kGold);
    cairo_set_line_width(cr, std::max(1.0, w * 0.015));
    cairo_stroke(cr);
    RoundedRect(cr, x, y, fw, fh, radius);
    SetColor(cr, SuitColor(suit));
    cairo_set_line_width(cr, std::max(1.0, w * 0.02));
    cairo_stroke(cr);
}
