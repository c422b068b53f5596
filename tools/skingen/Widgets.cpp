/*
 * Paints buttons, icons, labels, bars and badges on a cairo context. The boxed pieces fill a w by
 * h box from the origin, while an icon is placed by its centre. ButtonFace lays ButtonBody down
 * first and then sets an icon, a caption or both over it, taking its colours from the same Tone
 * through ToneColor. Captions and labels pass through FitText with the width left to them before
 * CentredText draws them. ButtonBody and RoundBadge leave their line width set on the context,
 * whereas DrawIcon saves and restores the drawing state.
 */
#include "tools/skingen/Widgets.h"

#include <cmath>

Rgb ToneColor(Tone tone)
{
    switch (tone) {
    case Tone::Gold:
        return Hex(0xD9921A);
    case Tone::Red:
        return Hex(0xC23B2E);
    case Tone::Blue:
        return Hex(0x2F67B5);
    case Tone::Wood:
        return Palette::kWood;
    case Tone::Sage:
        return Hex(0x7E9C88);
    case Tone::Board:
        return Palette::kBoardTop;
    case Tone::Light:
        return Hex(0xD2E3C2);
    case Tone::Green:
    // Green shares the default, so a value outside the enum still gets the button colour and every
    // path returns.
    default:
        return Palette::kButton;
    }
}

void ButtonBody(cairo_t* cr, double w, double h, int state, Tone tone)
{
    Rgb base = ToneColor(tone);
    // The grey goes in before the gradient ends are derived, so the fill and the rim both follow
    // the disabled colour.
    if (state == kDisabled)
        base = Mix(Hex(0x9A9A9A), base, 0.15);
    // The corner grows with the height up to a cap: a height of 20 gives 6, a height of 40 would
    // give 12 and is held at 8.
    const double r = std::min(h * 0.3, 8.0);
    Rgb top = Lighter(base, 0.35), bottom = Darker(base, 0.15);
    if (state == kHover) {
        top = Lighter(base, 0.55);
        bottom = Lighter(base, 0.05);
    } else if (state == kPressed) {
        // Pressed turns the shading round, dark above and light below, so the face looks sunk in.
        top = Darker(base, 0.3);
        bottom = Lighter(base, 0.1);
    }
    RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, r);
    FillVertical(cr, 0, h, top, bottom);
    // A gloss over the upper half, none when pressed.
    if (state != kPressed) {
        RoundedRect(cr, 2, 1.5, w - 4, h * 0.45, r * 0.8);
        SetColor(cr, Palette::kWhite, state == kDisabled ? 0.12 : 0.25);
        cairo_fill(cr);
    }
    // The half-pixel inset centres the 1-wide line on the outermost pixels: at w = 100 the left
    // side covers 0 to 1 and the right side 99 to 100. On whole coordinates it would smear over
    // two pixels.
    RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, r);
    cairo_set_line_width(cr, 1);
    // A board button has a gold rim until it is disabled, when it takes the darkened base like the
    // other tones.
    SetColor(cr, tone == Tone::Board && state != kDisabled ? Palette::kGold : Darker(base, 0.45));
    cairo_stroke(cr);
    if (state == kHover) {
        // The hover ring covers 0.75 to 2.25 from the edge, so it has to come after the rim, whose
        // inner part it overlaps.
        RoundedRect(cr, 1.5, 1.5, w - 3, h - 3, r * 0.8);
        cairo_set_line_width(cr, 1.5);
        SetColor(cr, Hex(0xFFE58A));
        cairo_stroke(cr);
    }
}

// A null caption counts as an empty one. The slot matters only to a caption without an icon; the
// icon layouts do not read it.
void ButtonFace(cairo_t* cr, double w, double h, int state, Tone tone, const char* caption, Icon icon, double slot)
{
    ButtonBody(cr, w, h, state, tone);
    // Only the icon and the caption move, one pixel right and down; the body stays in its box.
    const double shift = state == kPressed ? 1 : 0;
    const Rgb ink = state == kDisabled ? Hex(0xDADADA) : Palette::kWhite;
    if (icon != Icon::None) {
        const double size = std::min(w, h) * 0.62;
        const bool withCaption = caption && *caption;
        // Beside a caption the icon takes the square at the left end: at w = 100, h = 30 its
        // centre is 17 and its size 18.6. Alone it sits in the middle, at 50.
        const double cx = withCaption ? h * 0.5 + 2 : w / 2;
        DrawIcon(cr, icon, cx + shift, h / 2 + shift, size, ink);
        if (!withCaption)
            return;
        TextStyle style;
        style.size = h * 0.5;
        style.color = ink;
        style.outline = state == kDisabled ? 0 : 1;
        style.outlineColor = Darker(ToneColor(tone), 0.5);
        // The caption gets what the icon's square leaves, less 3 on each side: at w = 100, h = 30
        // it may be 64 wide around 65, so it runs from 33 to 97.
        style = FitText(cr, caption, w - h - 6, style);
        CentredText(cr, caption, (w + h) / 2 + shift, h / 2 + shift, style);
        return;
    }
    if (!caption || !*caption)
        return;
    TextStyle style;
    style.size = std::min(h * 0.55, 20.0);
    style.bold = h >= 28;
    style.color = ink;
    style.outline = state == kDisabled ? 0 : 1.2;
    style.outlineColor = Darker(ToneColor(tone), 0.55);
    // Text is centred in the part before the slot: at w = 120 and a slot of 20 it may be 92 wide
    // around 50, ending at 96 while the slot starts at 100.
    style = FitText(cr, caption, w - slot - 8, style);
    CentredText(cr, caption, (w - slot) / 2 + shift, h / 2 + shift, style);
}

namespace {

// Points right at angle 0. Cairo's y axis runs down, so a positive angle turns clockwise and half
// of pi points down.
void Triangle(cairo_t* cr, double cx, double cy, double s, double angle)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, s * 0.35, 0);
    cairo_line_to(cr, -s * 0.25, -s * 0.35);
    cairo_line_to(cr, -s * 0.25, s * 0.35);
    cairo_close_path(cr);
    // The path is already fixed in device space, so restoring the transform does not move it, and
    // the fill uses the caller's colour.
    cairo_restore(cr);
    cairo_fill(cr);
}

// CentredText takes its ink from the style, so the colour is handed over here and not read from
// the context.
void Glyph(cairo_t* cr, const char8_t* text, double cx, double cy, double s, Rgb color)
{
    TextStyle style;
    style.size = s * 0.9;
    style.bold = true;
    style.color = color;
    CentredText(cr, Str(text), cx, cy, style);
}

} // namespace

void DrawIcon(cairo_t* cr, Icon icon, double cx, double cy, double s, Rgb color)
{
    // The matching restore at the end gives the caller back its colour, line width and cap, so a
    // case may change them freely but must leave by break, not return.
    cairo_save(cr);
    SetColor(cr, color);
    // Small icons keep a visible line: size 10 would give 1.4 and is raised to 1.5, size 20 gives
    // 2.8.
    cairo_set_line_width(cr, std::max(1.5, s * 0.14));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Shapes are laid out in fractions of this half size, so they scale with s and stay about the
    // centre.
    const double h = s / 2;
    switch (icon) {
    case Icon::Close:
        cairo_move_to(cr, cx - h * 0.7, cy - h * 0.7);
        cairo_line_to(cr, cx + h * 0.7, cy + h * 0.7);
        cairo_move_to(cr, cx + h * 0.7, cy - h * 0.7);
        cairo_line_to(cr, cx - h * 0.7, cy + h * 0.7);
        cairo_stroke(cr);
        break;
    case Icon::Minimise:
        cairo_move_to(cr, cx - h * 0.7, cy + h * 0.5);
        cairo_line_to(cr, cx + h * 0.7, cy + h * 0.5);
        cairo_stroke(cr);
        break;
    case Icon::Maximise:
        cairo_rectangle(cr, cx - h * 0.7, cy - h * 0.6, h * 1.4, h * 1.2);
        cairo_stroke(cr);
        break;
    case Icon::Restore:
        cairo_set_line_width(cr, std::max(1.2, s * 0.1));
        cairo_rectangle(cr, cx - h * 0.35, cy - h * 0.75, h * 1.05, h * 0.9);
        cairo_stroke(cr);
        cairo_rectangle(cr, cx - h * 0.75, cy - h * 0.25, h * 1.05, h * 0.9);
        cairo_stroke(cr);
        break;
    case Icon::Left:
    case Icon::Previous:
        Triangle(cr, cx, cy, s, M_PI);
        break;
    case Icon::Right:
    case Icon::Next:
    case Icon::Play:
        Triangle(cr, cx, cy, s, 0);
        break;
    case Icon::Up:
        Triangle(cr, cx, cy, s, -M_PI / 2);
        break;
    case Icon::Down:
        Triangle(cr, cx, cy, s, M_PI / 2);
        break;
    case Icon::Stop:
        cairo_rectangle(cr, cx - h * 0.55, cy - h * 0.55, h * 1.1, h * 1.1);
        cairo_fill(cr);
        break;
    case Icon::Reset:
        // The arc runs clockwise from the upper right round to the top, leaving a gap between; the
        // small triangle sits at its end and points right, the way the turn goes on.
        cairo_arc(cr, cx, cy, h * 0.6, -M_PI * 0.2, M_PI * 1.5);
        cairo_stroke(cr);
        Triangle(cr, cx + h * 0.15, cy - h * 0.6, s * 0.55, 0);
        break;
    case Icon::Face:
        // cairo_arc draws a straight line from any current point to its start, so each part is
        // stroked or filled, which clears the path, before the next begins.
        cairo_arc(cr, cx, cy, h * 0.8, 0, 2 * M_PI);
        cairo_stroke(cr);
        cairo_arc(cr, cx - h * 0.3, cy - h * 0.2, h * 0.12, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_arc(cr, cx + h * 0.3, cy - h * 0.2, h * 0.12, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_arc(cr, cx, cy, h * 0.45, M_PI * 0.2, M_PI * 0.8);
        cairo_stroke(cr);
        break;
    case Icon::Voice:
        cairo_move_to(cr, cx - h * 0.8, cy - h * 0.3);
        cairo_line_to(cr, cx - h * 0.4, cy - h * 0.3);
        cairo_line_to(cr, cx + h * 0.1, cy - h * 0.75);
        cairo_line_to(cr, cx + h * 0.1, cy + h * 0.75);
        cairo_line_to(cr, cx - h * 0.4, cy + h * 0.3);
        cairo_line_to(cr, cx - h * 0.8, cy + h * 0.3);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_arc(cr, cx + h * 0.1, cy, h * 0.5, -M_PI / 4, M_PI / 4);
        cairo_stroke(cr);
        cairo_arc(cr, cx + h * 0.1, cy, h * 0.85, -M_PI / 4, M_PI / 4);
        cairo_stroke(cr);
        break;
    case Icon::Check:
        cairo_move_to(cr, cx - h * 0.6, cy);
        cairo_line_to(cr, cx - h * 0.15, cy + h * 0.5);
        cairo_line_to(cr, cx + h * 0.7, cy - h * 0.55);
        cairo_stroke(cr);
        break;
    case Icon::Open:
        cairo_move_to(cr, cx - h * 0.8, cy + h * 0.6);
        cairo_line_to(cr, cx - h * 0.8, cy - h * 0.6);
        cairo_line_to(cr, cx - h * 0.2, cy - h * 0.6);
        cairo_line_to(cr, cx, cy - h * 0.35);
        cairo_line_to(cr, cx + h * 0.8, cy - h * 0.35);
        cairo_line_to(cr, cx + h * 0.8, cy + h * 0.6);
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
    case Icon::Help:
        Glyph(cr, u8"?", cx, cy, s, color);
        break;
    case Icon::Settings:
        cairo_arc(cr, cx, cy, h * 0.45, 0, 2 * M_PI);
        cairo_stroke(cr);
        // Eight separate spokes, 45 degrees apart, are gathered in one path and stroked together
        // after the loop.
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            cairo_move_to(cr, cx + h * 0.6 * std::cos(a), cy + h * 0.6 * std::sin(a));
            cairo_line_to(cr, cx + h * 0.85 * std::cos(a), cy + h * 0.85 * std::sin(a));
        }
        cairo_stroke(cr);
        break;
    case Icon::Shop:
        cairo_move_to(cr, cx - h * 0.8, cy - h * 0.5);
        cairo_line_to(cr, cx + h * 0.8, cy - h * 0.5);
        cairo_line_to(cr, cx + h * 0.6, cy + h * 0.3);
        cairo_line_to(cr, cx - h * 0.6, cy + h * 0.3);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_arc(cr, cx - h * 0.4, cy + h * 0.65, h * 0.15, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_arc(cr, cx + h * 0.4, cy + h * 0.65, h * 0.15, 0, 2 * M_PI);
        cairo_fill(cr);
        break;
    case Icon::Clear:
        Glyph(cr, u8"清", cx, cy, s, color);
        break;
    case Icon::Camera:
        RoundedRect(cr, cx - h * 0.8, cy - h * 0.45, h * 1.6, h * 1.1, h * 0.2);
        cairo_fill(cr);
        // The lens is translucent black over the body, which would hide it if it were drawn in the
        // same ink.
        cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
        cairo_arc(cr, cx, cy + h * 0.1, h * 0.32, 0, 2 * M_PI);
        cairo_fill(cr);
        break;
    case Icon::Complain:
        Glyph(cr, u8"!", cx, cy, s, color);
        break;
    case Icon::Safe:
        RoundedRect(cr, cx - h * 0.75, cy - h * 0.7, h * 1.5, h * 1.4, h * 0.15);
        cairo_stroke(cr);
        cairo_arc(cr, cx, cy, h * 0.3, 0, 2 * M_PI);
        cairo_stroke(cr);
        break;
    case Icon::None:
        break;
    }
    cairo_restore(cr);
}

void LabelText(cairo_t* cr, double w, double h, const char* text, Rgb color, double size)
{
    TextStyle style;
    style.size = size;
    style.bold = true;
    style.color = color;
    // The outline follows the size asked for, before fitting: size 12 gives 1.5, size 24 gives
    // 2.4.
    style.outline = std::max(1.5, size * 0.1);
    style.outlineColor = Hex(0x2A1A08);
    style = FitText(cr, text, w - 2, style);
    CentredText(cr, text, w / 2, h / 2, style);
}

void BarStrip(cairo_t* cr, double w, double h, Rgb top, Rgb bottom)
{
    cairo_rectangle(cr, 0, 0, w, h);
    FillVertical(cr, 0, h, top, bottom);
    // Both edge lines lie over the gradient, so they must be drawn after it.
    cairo_rectangle(cr, 0, 0, w, 1);
    SetColor(cr, Palette::kWhite, 0.4);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, h - 1, w, 1);
    SetColor(cr, Darker(bottom, 0.4));
    cairo_fill(cr);
}

void RoundBadge(cairo_t* cr, double w, double h, const char* glyph, Rgb color)
{
    // One pixel is kept free for the rim: a 32 by 32 box gives r = 15, and the rim, 1.5 wide
    // around 14.5, reaches 15.25 of the 16 there are.
    const double r = std::min(w, h) / 2.0 - 1;
    cairo_arc(cr, w / 2.0, h / 2.0, r, 0, 2 * M_PI);
    FillVertical(cr, 0, h, Lighter(color, 0.3), Darker(color, 0.2));
    cairo_arc(cr, w / 2.0, h / 2.0, r - 0.5, 0, 2 * M_PI);
    SetColor(cr, Palette::kWhite);
    cairo_set_line_width(cr, std::max(1.0, r * 0.1));
    cairo_stroke(cr);
    TextStyle style;
    style.bold = true;
    // The glyph is sized from the radius alone, 17.25 for r = 15, and is not fitted to the disc's
    // width.
    style.size = r * 1.15;
    style.color = Palette::kWhite;
    style.outline = 1;
    style.outlineColor = Darker(color, 0.6);
    CentredText(cr, glyph, w / 2.0, h / 2.0, style);
}
