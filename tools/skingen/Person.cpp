// The person of the character pictures: a young man (character 0) and a young woman (1),
// standing, drawn with shaded clothes and a rim of ink.

#include "tools/skingen/Person.h"

#include <cmath>
#include <functional>

namespace {

const Rgb kSkin = Hex(0xF7D5B5);
const Rgb kSkinShade = Hex(0xE2B18C);
const Rgb kLine = Hex(0x4A2E1C);

struct Look {
    bool female;
    Rgb hair, top, bottom, shoes;
};

const Look kLooks[2] = {
    {false, Hex(0x2E2018), Hex(0x2F67B5), Hex(0x343A4E), Hex(0x4A2E1C)},
    {true, Hex(0x5A3220), Hex(0xC2457A), Hex(0xA8325F), Hex(0xB02A3A)},
};

// Fills the current path top to bottom from a lighter to a darker shade, with an ink rim.
void Shaded(cairo_t* cr, Rgb colour, double top, double height)
{
    cairo_path_t* path = cairo_copy_path(cr);
    FillVertical(cr, top, height, Lighter(colour, 0.18), Darker(colour, 0.18));
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
    SetColor(cr, kLine);
    cairo_set_line_width(cr, 1.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Strokes the current path.
void Line(cairo_t* cr, Rgb colour, double alpha, double width)
{
    SetColor(cr, colour, alpha);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// Both sides of a shape drawn for the left (x < 0) by `side`.
void BothSides(const std::function<void(double side)>& draw)
{
    draw(-1);
    draw(1);
}

void Legs(cairo_t* cr, const Look& look)
{
    if (look.female) {
        BothSides([&](double side) {
            cairo_rectangle(cr, side * 13 - (side < 0 ? 0 : 9), 196, 9, 50);
            Shaded(cr, kSkin, 196, 50);
        });
    } else {
        cairo_move_to(cr, -29, 150);
        cairo_line_to(cr, 29, 150);
        cairo_line_to(cr, 27, 248);
        cairo_line_to(cr, 5, 248);
        cairo_line_to(cr, 1, 172);
        cairo_line_to(cr, -1, 172);
        cairo_line_to(cr, -5, 248);
        cairo_line_to(cr, -27, 248);
        cairo_close_path(cr);
        Shaded(cr, look.bottom, 150, 98);
    }
    BothSides([&](double side) {
        cairo_move_to(cr, side * 4, 256);
        cairo_curve_to(cr, side * 4, 246, side * 10, 243, side * 17, 243);
        cairo_curve_to(cr, side * 26, 243, side * 31, 250, side * 31, 256);
        cairo_close_path(cr);
        Shaded(cr, look.shoes, 243, 13);
    });
}

void Arms(cairo_t* cr, const Look& look)
{
    BothSides([&](double side) {
        // The arm hangs a little away from the body; a short sleeve on her, a long one on him.
        const double sleeveEnd = look.female ? 112 : 146;
        cairo_move_to(cr, side * 27, 86);
        cairo_curve_to(cr, side * 40, 90, side * 45, 108, side * 45, 148);
        cairo_line_to(cr, side * 33, 148);
        cairo_curve_to(cr, side * 33, 124, side * 31, 106, side * 26, 98);
        cairo_close_path(cr);
        Shaded(cr, kSkin, 86, 62);
        cairo_move_to(cr, side * 27, 86);
        cairo_curve_to(cr, side * 40, 90, side * 45, 104, side * 45.5, sleeveEnd);
        cairo_line_to(cr, side * 32.5, sleeveEnd);
        cairo_curve_to(cr, side * 32, 106, side * 31, 102, side * 26, 98);
        cairo_close_path(cr);
        Shaded(cr, Darker(look.top, 0.08), 86, sleeveEnd - 86);
        Ellipse(cr, side * 39, 154, 7, 8);
        Shaded(cr, kSkin, 146, 16);
    });
}

void Body(cairo_t* cr, const Look& look)
{
    cairo_rectangle(cr, -7, 66, 14, 18);
    Shaded(cr, kSkinShade, 66, 18);
    if (look.female) {
        // A dress: fitted to the waist, then a flared skirt to the knee.
        cairo_move_to(cr, -30, 96);
        cairo_curve_to(cr, -30, 86, -22, 82, -10, 80);
        cairo_line_to(cr, 10, 80);
        cairo_curve_to(cr, 22, 82, 30, 86, 30, 96);
        cairo_line_to(cr, 22, 138);
        cairo_curve_to(cr, 30, 160, 38, 184, 42, 200);
        cairo_curve_to(cr, 14, 208, -14, 208, -42, 200);
        cairo_curve_to(cr, -38, 184, -30, 160, -22, 138);
        cairo_close_path(cr);
        Shaded(cr, look.top, 80, 128);
        cairo_move_to(cr, -22, 138);
        cairo_curve_to(cr, -8, 142, 8, 142, 22, 138);
        Line(cr, Palette::kWhite, 0.8, 3);
        // A round white collar.
        cairo_move_to(cr, -12, 80);
        cairo_curve_to(cr, -10, 92, 10, 92, 12, 80);
        cairo_curve_to(cr, 6, 84, -6, 84, -12, 80);
        cairo_close_path(cr);
        SetColor(cr, Palette::kWhite);
        cairo_fill(cr);
        return;
    }
    // A shirt with a white collar, a button placket and a belt.
    cairo_move_to(cr, -34, 98);
    cairo_curve_to(cr, -34, 86, -26, 82, -12, 80);
    cairo_line_to(cr, 12, 80);
    cairo_curve_to(cr, 26, 82, 34, 86, 34, 98);
    cairo_line_to(cr, 30, 152);
    cairo_line_to(cr, -30, 152);
    cairo_close_path(cr);
    Shaded(cr, look.top, 80, 72);
    cairo_move_to(cr, 0, 92);
    cairo_line_to(cr, 0, 146);
    Line(cr, Darker(look.top, 0.35), 1.0, 1);
    for (double y : {100.0, 114.0, 128.0}) {
        Ellipse(cr, 0, y, 1.8, 1.8);
        SetColor(cr, Palette::kWhite);
        cairo_fill(cr);
    }
    BothSides([&](double side) {
        cairo_move_to(cr, side * 1, 92);
        cairo_line_to(cr, side * 12, 79);
        cairo_line_to(cr, side * 15, 88);
        cairo_close_path(cr);
        SetColor(cr, Palette::kWhite);
        cairo_fill_preserve(cr);
        Line(cr, kLine, 1.0, 1);
    });
    cairo_rectangle(cr, -30, 144, 60, 7);
    Shaded(cr, Hex(0x3A2A1C), 144, 7);
    cairo_rectangle(cr, -4, 144.5, 8, 6);
    SetColor(cr, Palette::kGold);
    cairo_fill(cr);
}

void HairBehind(cairo_t* cr, const Look& look)
{
    if (!look.female)
        return;
    cairo_move_to(cr, -28, 44);
    cairo_curve_to(cr, -36, 70, -36, 100, -30, 112);
    cairo_line_to(cr, 30, 112);
    cairo_curve_to(cr, 36, 100, 36, 70, 28, 44);
    cairo_close_path(cr);
    Shaded(cr, look.hair, 44, 68);
}

void Head(cairo_t* cr, const Look& look)
{
    BothSides([&](double side) {
        Ellipse(cr, side * 24, 46, 5, 8);
        Shaded(cr, kSkin, 38, 16);
    });
    Ellipse(cr, 0, 44, 24, 28);
    Shaded(cr, kSkin, 16, 56);
    // Hair over the top of the head, a fringe over the brow.
    cairo_move_to(cr, -26, look.female ? 60 : 48);
    cairo_curve_to(cr, -30, 18, -10, 8, 2, 9);
    cairo_curve_to(cr, 20, 9, 32, 22, 26, look.female ? 60 : 48);
    cairo_curve_to(cr, 24, 34, 14, 30, 6, 28);
    cairo_curve_to(cr, 0, 34, -14, 34, -22, 30);
    cairo_curve_to(cr, -24, 36, -25, 42, -26, look.female ? 60 : 48);
    cairo_close_path(cr);
    Shaded(cr, look.hair, 8, 52);
    cairo_move_to(cr, -12, 14);
    cairo_curve_to(cr, -4, 11, 6, 11, 12, 14);
    Line(cr, Palette::kWhite, 0.3, 2.5);
    if (look.female) {
        cairo_move_to(cr, -25, 30);
        cairo_curve_to(cr, -14, 18, 14, 18, 25, 30);
        Line(cr, Hex(0xF28AB2), 1.0, 4);
    }
    // Eyes with a light in them, brows, nose, a smile and rosy cheeks.
    BothSides([&](double side) {
        Ellipse(cr, side * 9, 47, 4.5, 5.2);
        SetColor(cr, Palette::kWhite);
        cairo_fill(cr);
        Ellipse(cr, side * 9, 47.5, 3.2, 3.8);
        SetColor(cr, Hex(0x3A2410));
        cairo_fill(cr);
        Ellipse(cr, side * 9 + 1, 46, 1.1, 1.1);
        SetColor(cr, Palette::kWhite);
        cairo_fill(cr);
        cairo_move_to(cr, side * 4, look.female ? 39 : 38.5);
        cairo_curve_to(cr, side * 7, 36.5, side * 11, 36.5, side * 14, 38.5);
        Line(cr, Darker(look.hair, 0.1), 1.0, look.female ? 1.2 : 2);
        Ellipse(cr, side * 15, 57, 4, 2.5);
        SetColor(cr, Hex(0xF08A7A), 0.45);
        cairo_fill(cr);
    });
    cairo_move_to(cr, 0.5, 52);
    cairo_line_to(cr, -1.5, 56);
    cairo_line_to(cr, 1, 56.5);
    Line(cr, kSkinShade, 1.0, 1.2);
    cairo_move_to(cr, -6.5, 61);
    cairo_curve_to(cr, -3, 65.5, 3, 65.5, 6.5, 61);
    cairo_curve_to(cr, 3, 62.5, -3, 62.5, -6.5, 61);
    cairo_close_path(cr);
    SetColor(cr, look.female ? Hex(0xD8485A) : Hex(0xB85A4A));
    cairo_fill_preserve(cr);
    Line(cr, kLine, 1.0, 1);
}

} // namespace

void DrawPerson(cairo_t* cr, int character)
{
    const Look& look = kLooks[character];
    cairo_save(cr);
    cairo_translate(cr, kFigureWidth / 2, 6);
    HairBehind(cr, look);
    Legs(cr, look);
    Arms(cr, look);
    Body(cr, look);
    Head(cr, look);
    cairo_restore(cr);
}
