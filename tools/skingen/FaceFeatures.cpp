/*
 * Draws the features of an emoticon face, with sizes given as fractions of a radius so that they
 * scale together. Circle and HeartShape only append to the path, while the other functions paint.
 * Eye and MouthOf first set a common ink, pen width and round cap, which the single cases then
 * override, and they leave the last settings on the context. They expect an empty path on entry,
 * since an arc or line would otherwise be joined to the old point; each fill or stroke empties it
 * again for the next shape.
 */
#include "tools/skingen/FaceParts.h"

#include <cmath>

namespace emoticon {

void Circle(cairo_t* cr, double x, double y, double r)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
}

void HeartShape(cairo_t* cr, double cx, double cy, double s)
{
    // Two mirrored curves run from the bottom tip to the notch and back. For s = 10 the tip lies 5
    // below the centre and the notch 2 above it.
    cairo_move_to(cr, cx, cy + s * 0.5);
    cairo_curve_to(cr, cx - s * 0.6, cy, cx - s * 0.5, cy - s * 0.55, cx, cy - s * 0.2);
    cairo_curve_to(cr, cx + s * 0.5, cy - s * 0.55, cx + s * 0.6, cy, cx, cy + s * 0.5);
    cairo_close_path(cr);
}

void TextMark(cairo_t* cr, const char8_t* text, double x, double y, double size, Rgb color)
{
    TextStyle style;
    style.size = size;
    style.bold = true;
    style.color = color;
    // The white rim keeps the mark readable on any ground; its floor of 0.8 takes over below size
    // 10.
    style.outline = std::max(0.8, size * 0.08);
    style.outlineColor = Palette::kWhite;
    CentredText(cr, Str(text), x, y, style);
}

void Coin(cairo_t* cr, double x, double y, double r)
{
    Circle(cr, x, y, r);
    SetColor(cr, Hex(0xF2C14E));
    cairo_fill_preserve(cr);
    SetColor(cr, Hex(0x9A6A00));
    cairo_set_line_width(cr, std::max(0.8, r * 0.15));
    cairo_stroke(cr);
    TextMark(cr, u8"¥", x, y, r * 1.4, Hex(0x9A6A00));
}

void Eye(cairo_t* cr, Eyes eyes, double x, double y, double r, bool blink, bool left)
{
    SetColor(cr, kInkBrown);
    cairo_set_line_width(cr, std::max(1.0, r * 0.5));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Only eyes that can close do so: Happy, Wide, Sideways and Dot turn into Shut for the blink,
    // while glasses, hearts, spirals, stars and crosses keep their shape.
    if (blink && eyes != Cool && eyes != Hearts && eyes != Spiral && eyes != Stars && eyes != Cross)
        eyes = Shut;
    switch (eyes) {
    case Happy:
        // With y growing downwards, 1.5 pi points up, so this arc is an arch; the one for Shut
        // passes 0.5 pi and sags instead.
        cairo_arc(cr, x, y + r * 0.5, r, M_PI * 1.15, M_PI * 1.85);
        cairo_stroke(cr);
        break;
    case Shut:
        cairo_arc(cr, x, y - r * 0.3, r, M_PI * 0.2, M_PI * 0.8);
        cairo_stroke(cr);
        break;
    case Cross:
        cairo_move_to(cr, x - r, y - r);
        cairo_line_to(cr, x + r, y + r);
        cairo_move_to(cr, x + r, y - r);
        cairo_line_to(cr, x - r, y + r);
        cairo_stroke(cr);
        break;
    case Hearts:
        SetColor(cr, Palette::kRed);
        HeartShape(cr, x, y, r * 2.4);
        cairo_fill(cr);
        break;
    case Wide:
        Circle(cr, x, y, r * 1.15);
        SetColor(cr, Palette::kWhite);
        cairo_fill_preserve(cr);
        SetColor(cr, kInkBrown);
        cairo_set_line_width(cr, std::max(0.8, r * 0.25));
        cairo_stroke(cr);
        Circle(cr, x, y, r * 0.45);
        cairo_fill(cr);
        break;
    case Cool:
        RoundedRect(cr, x - r * 1.5, y - r * 0.8, r * 3, r * 1.7, r * 0.5);
        SetColor(cr, Hex(0x101010));
        cairo_fill(cr);
        // The bridge leaves the lens's right edge towards the other eye, so one eye alone draws
        // it. It is 0.8 r long and just meets a second lens of the same size whose centre is 1.5 +
        // 0.8 + 1.5 = 3.8 r away.
        if (left) {
            cairo_move_to(cr, x + r * 1.5, y - r * 0.3);
            cairo_line_to(cr, x + r * 2.3, y - r * 0.3);
            cairo_set_line_width(cr, std::max(1.0, r * 0.35));
            cairo_stroke(cr);
        }
        break;
    case Sideways:
        Circle(cr, x, y, r);
        SetColor(cr, Palette::kWhite);
        cairo_fill_preserve(cr);
        SetColor(cr, kInkBrown);
        cairo_set_line_width(cr, std::max(0.8, r * 0.25));
        cairo_stroke(cr);
        // The pupil's centre moves about 0.54 r up and to the right; with its own 0.45 r it
        // reaches 0.99 r and so stays within the white.
        Circle(cr, x + r * 0.45, y - r * 0.3, r * 0.45);
        cairo_fill(cr);
        break;
    case Spiral:
        cairo_set_line_width(cr, std::max(0.8, r * 0.3));
        // Two turns whose radius grows evenly from 0 to r, r / 2 after the first. With no current
        // point the first cairo_line_to acts as a move.
        for (double a = 0; a < 4 * M_PI; a += 0.3) {
            const double rr = r * a / (4 * M_PI);
            cairo_line_to(cr, x + rr * std::cos(a), y + rr * std::sin(a));
        }
        cairo_stroke(cr);
        break;
    case Stars:
        SetColor(cr, Hex(0xF2A000));
        for (int i = 0; i < 10; ++i) {
            // Ten corners 36 degrees apart, starting straight up: even ones are the tips at 1.3 r,
            // odd ones the notches at 0.5 r.
            const double a = -M_PI / 2 + i * M_PI / 5, rr = i % 2 ? r * 0.5 : r * 1.3;
            cairo_line_to(cr, x + rr * std::cos(a), y + rr * std::sin(a));
        }
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
    case Dot:
        Circle(cr, x, y, r * 0.65);
        cairo_fill(cr);
        break;
    }
}

void MouthOf(cairo_t* cr, Mouth mouth, double cx, double cy, double r, int frame)
{
    SetColor(cr, kInkBrown);
    cairo_set_line_width(cr, std::max(1.0, r * 0.09));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Frame 1 stretches Open, Grin, Small and the tip of Tongue by a fifth, which animates the
    // mouth; the other mouths look the same in each frame.
    const double open = frame == 1 ? 1.2 : 1.0;
    switch (mouth) {
    case Smile:
        cairo_arc(cr, cx, cy - r * 0.1, r * 0.38, M_PI * 0.15, M_PI * 0.85);
        cairo_stroke(cr);
        break;
    case Frown:
        cairo_arc(cr, cx, cy + r * 0.45, r * 0.32, M_PI * 1.2, M_PI * 1.8);
        cairo_stroke(cr);
        break;
    case Open:
        cairo_save(cr);
        cairo_translate(cr, cx, cy + r * 0.15);
        cairo_scale(cr, 1, open);
        Circle(cr, 0, 0, r * 0.2);
        cairo_restore(cr);
        SetColor(cr, Hex(0x8A2010));
        cairo_fill(cr);
        break;
    case Flat:
        cairo_move_to(cr, cx - r * 0.3, cy + r * 0.2);
        cairo_line_to(cr, cx + r * 0.3, cy + r * 0.2);
        cairo_stroke(cr);
        break;
    case Grin:
        cairo_move_to(cr, cx - r * 0.45, cy);
        // A cubic curve reaches three quarters of the way to its control points, so the grin is
        // about 0.41 r deep, or 0.5 r in frame 1, while its corners stay put.
        cairo_curve_to(cr, cx - r * 0.3, cy + r * 0.55 * open, cx + r * 0.3, cy + r * 0.55 * open, cx + r * 0.45, cy);
        cairo_close_path(cr);
        SetColor(cr, Palette::kWhite);
        cairo_fill_preserve(cr);
        SetColor(cr, kInkBrown);
        cairo_stroke(cr);
        break;
    case Small:
        Circle(cr, cx, cy + r * 0.2, r * 0.08 * open);
        cairo_fill(cr);
        break;
    case Tongue:
        cairo_arc(cr, cx, cy - r * 0.1, r * 0.35, M_PI * 0.15, M_PI * 0.85);
        cairo_stroke(cr);
        // The smile's lowest point is at cy + 0.25 r, so the tongue overlaps it and has to be
        // painted after the line.
        Circle(cr, cx + r * 0.1, cy + r * 0.3, r * 0.14 * open);
        SetColor(cr, Hex(0xFF5A7A));
        cairo_fill(cr);
        break;
    case Zip:
        cairo_move_to(cr, cx - r * 0.35, cy + r * 0.2);
        cairo_line_to(cr, cx + r * 0.35, cy + r * 0.2);
        cairo_stroke(cr);
        // The mouth line is already stroked with the thicker pen, so the thinner width set below
        // applies to these five teeth alone. They reach 0.26 r to either side, inside the line's
        // 0.35 r.
        for (int i = -2; i <= 2; ++i) {
            cairo_move_to(cr, cx + i * r * 0.13, cy + r * 0.12);
            cairo_line_to(cr, cx + i * r * 0.13, cy + r * 0.28);
        }
        cairo_set_line_width(cr, std::max(0.8, r * 0.05));
        cairo_stroke(cr);
        break;
    case Wavy:
        cairo_move_to(cr, cx - r * 0.35, cy + r * 0.2);
        // Both curves start and end at the height cy + 0.2 r, each rising first and then dipping,
        // so the two waves join evenly in the middle.
        cairo_curve_to(cr, cx - r * 0.2, cy + r * 0.05, cx - r * 0.1, cy + r * 0.35, cx, cy + r * 0.2);
        cairo_curve_to(cr, cx + r * 0.1, cy + r * 0.05, cx + r * 0.2, cy + r * 0.35, cx + r * 0.35, cy + r * 0.2);
        cairo_stroke(cr);
        break;
    case Pout:
        Circle(cr, cx, cy + r * 0.2, r * 0.11);
        SetColor(cr, Hex(0xD04050));
        cairo_fill(cr);
        break;
    }
}

} // namespace emoticon
