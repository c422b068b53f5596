/*
 * Draws the small additions that tell one emoticon from another: marks laid over or beside a face,
 * and whole objects shown in place of a face. FaceFrame picks between the two entry points by the
 * mark's place in the enum, and each is one switch that builds a cairo path, sets a colour and
 * fills or strokes it. Nothing is kept between calls, so all motion comes from the frame number,
 * which runs from 0 to 2. Offsets are fractions of the radius r, which lets the same code serve
 * both the 48 and the 32 pixel cells.
 */
#include "tools/skingen/FaceParts.h"

#include "tools/skingen/Cards.h"

#include <cmath>

namespace emoticon {

// The path on cr must be empty on entry, because the first fill or stroke here takes in whatever
// path is already there. FaceFrame calls this last, so a mark covers the eyes and mouth. Colour,
// line width and source stay changed on return.
void MarkOf(cairo_t* cr, Mark mark, double cx, double cy, double r, int frame)
{
    // Negative y is up. FaceFrame has already raised cy by 0.04 of the size in frame 1, which is
    // 0.1 r, so a mark using bob rises 0.18 r in all and seems to hop a little further than the
    // face.
    const double bob = frame == 1 ? -r * 0.08 : 0;
    switch (mark) {
    case Tears:
        SetColor(cr, Hex(0x4AA8FF));
        // The tears start at different heights and fall at different speeds: the left one goes
        // 0.05, 0.20, 0.35 r below the centre over the three frames, the right one 0.2, 0.3, 0.4
        // r.
        Circle(cr, cx - r * 0.4, cy + r * (0.05 + 0.15 * frame), r * 0.12);
        Circle(cr, cx + r * 0.4, cy + r * (0.2 + 0.1 * frame), r * 0.12);
        cairo_fill(cr);
        break;
    case Sweat:
        SetColor(cr, Hex(0x6AC0FF));
        // The curve starts and ends at the same moving tip, so it closes by itself. Its control
        // points stay put while the tip and the round bottom slide down 0.1 r a frame; change the
        // tip in both places.
        cairo_move_to(cr, cx + r * 0.62, cy - r * 0.7 + r * 0.1 * frame);
        cairo_curve_to(cr, cx + r * 0.45, cy - r * 0.4, cx + r * 0.8, cy - r * 0.35, cx + r * 0.62,
                       cy - r * 0.7 + r * 0.1 * frame);
        cairo_fill(cr);
        Circle(cr, cx + r * 0.62, cy - r * 0.45 + r * 0.1 * frame, r * 0.13);
        cairo_fill(cr);
        break;
    case Blush:
        SetColor(cr, Hex(0xFF6A6A), 0.5);
        Circle(cr, cx - r * 0.6, cy + r * 0.15, r * 0.16);
        Circle(cr, cx + r * 0.6, cy + r * 0.15, r * 0.16);
        cairo_fill(cr);
        break;
    case Angry:
        SetColor(cr, kInkBrown);
        cairo_set_line_width(cr, std::max(1.2, r * 0.12));
        // Each brow is its own subpath, so one stroke draws both without a line between them. The
        // inner ends are lower (0.38 r above the centre against 0.55 r), which gives the scowl.
        cairo_move_to(cr, cx - r * 0.6, cy - r * 0.55);
        cairo_line_to(cr, cx - r * 0.2, cy - r * 0.38);
        cairo_move_to(cr, cx + r * 0.6, cy - r * 0.55);
        cairo_line_to(cr, cx + r * 0.2, cy - r * 0.38);
        cairo_stroke(cr);
        TextMark(cr, u8"#", cx + r * 0.72, cy - r * 0.75 + bob, r * 0.6, Palette::kRed);
        break;
    case Question:
        TextMark(cr, u8"?", cx + r * 0.75, cy - r * 0.7 + bob, r * 0.9, Hex(0x2F67B5));
        break;
    case Exclaim:
        TextMark(cr, u8"!", cx + r * 0.8, cy - r * 0.7 + bob, r * 0.9, Palette::kRed);
        break;
    case Zzz:
        TextMark(cr, u8"z", cx + r * 0.55, cy - r * 0.6 + bob, r * 0.45, Hex(0x2F67B5));
        TextMark(cr, u8"Z", cx + r * 0.85, cy - r * 0.95 + bob, r * 0.6, Hex(0x2F67B5));
        break;
    case Nose:
    case Finger:
        SetColor(cr, Hex(0xF6C89A));
        // Both marks are the same upright bar, 0.55 r long; Nose merely starts 0.05 r higher than
        // Finger. The path is preserved after the fill so that the stroke can outline it.
        RoundedRect(cr, cx - r * 0.08, cy + (mark == Nose ? -r * 0.05 : r * 0.0) + bob, r * 0.16, r * 0.55, r * 0.08);
        cairo_fill_preserve(cr);
        SetColor(cr, Hex(0xA07040));
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
        break;
    case Cigarette:
        cairo_rectangle(cr, cx + r * 0.2, cy + r * 0.2, r * 0.6, r * 0.12);
        SetColor(cr, Palette::kWhite);
        cairo_fill(cr);
        // The glowing end starts at 0.75 r while the white part runs to 0.8 r, so it must be
        // painted second to cover the overlap.
        cairo_rectangle(cr, cx + r * 0.75, cy + r * 0.2, r * 0.1, r * 0.12);
        SetColor(cr, Hex(0xFF5A20));
        cairo_fill(cr);
        SetColor(cr, Hex(0xB0B0B0), 0.8);
        // The smoke climbs from 0.1 to 0.25 to 0.4 r above the centre as the frames advance.
        Circle(cr, cx + r * 0.9, cy - r * (0.1 + 0.15 * frame), r * 0.12);
        cairo_fill(cr);
        break;
    case Bleed:
        SetColor(cr, Palette::kRed);
        // The tops stay fixed and only the lengths grow, by 0.1 r a frame, so the streaks run down
        // rather than move.
        cairo_rectangle(cr, cx - r * 0.15, cy + r * 0.0, r * 0.08, r * (0.25 + 0.1 * frame));
        cairo_rectangle(cr, cx + r * 0.07, cy + r * 0.0, r * 0.08, r * (0.3 + 0.1 * frame));
        cairo_fill(cr);
        break;
    case Brick:
        // Bob is subtracted here, unlike in the other marks: it nearly cancels the face's own rise
        // of 0.1 r, so the brick stays almost still while the head comes up towards it.
        cairo_rectangle(cr, cx + r * 0.3, cy - r * 1.0 - bob, r * 0.7, r * 0.4);
        SetColor(cr, Hex(0xB04A2A));
        cairo_fill(cr);
        break;
    case Coins:
        Coin(cr, cx + r * 0.7, cy + r * 0.65 + bob, r * 0.3);
        break;
    case Kiss:
        SetColor(cr, Palette::kRed);
        HeartShape(cr, cx + r * 0.75, cy - r * 0.3 + bob * 2, r * 0.5);
        cairo_fill(cr);
        break;
    case Ghost:
        SetColor(cr, Palette::kWhite, 0.85);
        Circle(cr, cx + r * 0.7, cy - r * 0.75 + bob * 2, r * 0.28);
        // The rectangle is as wide as the circle (0.7 r plus or minus 0.28 r) and hangs from its
        // centre. Both go into one fill, since two translucent fills would show a denser band
        // where they overlap.
        cairo_rectangle(cr, cx + r * 0.42, cy - r * 0.75 + bob * 2, r * 0.56, r * 0.35);
        cairo_fill(cr);
        break;
    case Thumb:
    case Hands:
    case Clap:
    case Wave:
        SetColor(cr, Hex(0xF6C89A));
        Circle(cr, cx + r * 0.75, cy + r * 0.55 + bob, r * 0.25);
        // The second hand moves against the first: in frame 1 the right one goes up 0.08 r and the
        // left one down by as much, relative to the face.
        if (mark == Clap || mark == Hands)
            Circle(cr, cx - r * 0.75, cy + r * 0.55 - bob, r * 0.25);
        cairo_fill_preserve(cr);
        SetColor(cr, Hex(0xA07040));
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
        // Drawn after the outline so that the thumb hides the part of the hand's outline it
        // crosses; it reaches 0.4 r below the centre, and the hand begins at 0.3 r.
        if (mark == Thumb) {
            SetColor(cr, Hex(0xF6C89A));
            RoundedRect(cr, cx + r * 0.68, cy + r * 0.05 + bob, r * 0.14, r * 0.35, r * 0.06);
            cairo_fill(cr);
        }
        break;
    case NoSign:
        SetColor(cr, Palette::kRed);
        cairo_set_line_width(cr, std::max(1.2, r * 0.12));
        Circle(cr, cx + r * 0.7, cy + r * 0.65, r * 0.28);
        cairo_stroke(cr);
        // The slash runs 0.2 r each way from the ring's centre on both axes, about 0.283 r along
        // the diagonal, so its ends land on the ring of radius 0.28 r.
        cairo_move_to(cr, cx + r * 0.5, cy + r * 0.45);
        cairo_line_to(cr, cx + r * 0.9, cy + r * 0.85);
        cairo_stroke(cr);
        break;
    case HeartMark:
        SetColor(cr, Palette::kRed);
        HeartShape(cr, cx + r * 0.75, cy + r * 0.6 + bob, r * 0.5);
        cairo_fill(cr);
        break;
    case Helmet:
        // With y pointing down, the angles from pi to 2 pi give the upper half, and the fill
        // closes it along the flat lower edge. cairo_arc would draw a line from any current point
        // left on the path.
        cairo_arc(cr, cx, cy - r * 0.35, r * 0.95, M_PI, 2 * M_PI);
        SetColor(cr, Hex(0x4A6A3A));
        cairo_fill(cr);
        break;
    case Hat:
        cairo_rectangle(cr, cx - r * 0.55, cy - r * 1.05, r * 1.1, r * 0.5);
        cairo_rectangle(cr, cx - r * 0.85, cy - r * 0.6, r * 1.7, r * 0.15);
        SetColor(cr, Palette::kRed);
        cairo_fill(cr);
        Coin(cr, cx, cy - r * 0.8, r * 0.2);
        break;
    case WhiteFlag:
        cairo_rectangle(cr, cx + r * 0.7, cy - r * 0.9, r * 0.06, r * 1.4);
        SetColor(cr, Hex(0x7A4A22));
        cairo_fill(cr);
        // The cloth begins where the pole ends (0.7 + 0.06 = 0.76 r). Only the cloth bobs; the
        // pole moves with the face.
        cairo_rectangle(cr, cx + r * 0.76, cy - r * 0.9 + bob, r * 0.5, r * 0.35);
        SetColor(cr, Palette::kWhite);
        cairo_fill(cr);
        break;
    case Hammer:
        cairo_rectangle(cr, cx + r * 0.4, cy - r * 1.0 + bob, r * 0.6, r * 0.3);
        SetColor(cr, Hex(0x707070));
        cairo_fill(cr);
        cairo_rectangle(cr, cx + r * 0.65, cy - r * 0.7 + bob, r * 0.1, r * 0.6);
        SetColor(cr, Hex(0x7A4A22));
        cairo_fill(cr);
        break;
    case Party:
        for (int i = 0; i < 6; ++i) {
            static const uint32_t kColors[] = {0xFF4A4A, 0x4AA8FF, 0x4AC060, 0xF2C14E};
            // Colours repeat every four steps and heights every three, both moved on by the frame.
            // Dot 2 in frame 1 takes colour 3 and height 0, the top row. Each dot needs its own
            // fill because its colour differs.
            SetColor(cr, Hex(kColors[(i + frame) % 4]));
            // A step of 1.05 radians is about 60 degrees, so dots 1 and 5, and dots 2 and 4, share
            // nearly the same x. Their indices differ modulo 3, which keeps them on different rows
            // in every frame.
            Circle(cr, cx + r * std::cos(i * 1.05) * 1.0, cy - r * 0.9 + r * 0.15 * ((i + frame) % 3), r * 0.08);
            cairo_fill(cr);
        }
        break;
    case Sick:
        // The band spans 0.1 to 0.45 r below the centre and so lies over the mouth, which
        // FaceFrame places at 0.35 r.
        cairo_rectangle(cr, cx - r * 0.5, cy + r * 0.1, r * 1.0, r * 0.35);
        SetColor(cr, Palette::kWhite);
        cairo_fill(cr);
        break;
    case Fire:
        // Only the tip bobs, while the base stays at 0.3 r above the centre, so the flame
        // stretches in frame 1 instead of moving whole.
        cairo_move_to(cr, cx + r * 0.75, cy - r * 1.05 + bob);
        cairo_curve_to(cr, cx + r * 1.05, cy - r * 0.6, cx + r * 0.95, cy - r * 0.3, cx + r * 0.75, cy - r * 0.3);
        cairo_curve_to(cr, cx + r * 0.55, cy - r * 0.3, cx + r * 0.45, cy - r * 0.6, cx + r * 0.75,
                       cy - r * 1.05 + bob);
        SetColor(cr, Hex(0xFF6A20));
        cairo_fill(cr);
        break;
    case Green:
        SetColor(cr, Hex(0x6ACF4A), 0.8);
        Circle(cr, cx, cy + r * (0.55 + 0.1 * frame), r * 0.18);
        cairo_fill(cr);
        break;
    case Ear:
        SetColor(cr, Hex(0xF6C89A));
        Circle(cr, cx - r * 0.95, cy, r * 0.22);
        Circle(cr, cx + r * 0.95, cy, r * 0.22);
        cairo_fill(cr);
        break;
    // None adds nothing to the face, and the object values belong to ObjectOf.
    default:
        break;
    }
}

// Takes the corner of a square, not a centre and radius as MarkOf does. A value that is not an
// object draws nothing.
void ObjectOf(cairo_t* cr, Mark mark, double x, double y, double size, int frame)
{
    // For the animation, size 40 at (4, 4) gives a centre of (24, 24), raised to 22.4 in frame 1,
    // and r = 16.8.
    const double cx = x + size / 2, cy = y + size / 2 + (frame == 1 ? -size * 0.04 : 0), r = size * 0.42;
    // Rounds the ends of the strokes below, such as the sun's rays and the clock's hands. The
    // setting stays on cr after the return.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    switch (mark) {
    case ObjHeart:
    case ObjBroken:
        // The larger size in frame 1 makes the heart beat. The crack further down is sized by r
        // alone and does not grow with it.
        HeartShape(cr, cx, cy, r * (frame == 1 ? 2.2 : 2.0));
        SetColor(cr, Palette::kRed);
        cairo_fill(cr);
        if (mark == ObjBroken) {
            cairo_move_to(cr, cx, cy - r * 0.35);
            cairo_line_to(cr, cx - r * 0.15, cy);
            cairo_line_to(cr, cx + r * 0.1, cy + r * 0.2);
            cairo_line_to(cr, cx - r * 0.05, cy + r * 0.9);
            SetColor(cr, Palette::kWhite);
            cairo_set_line_width(cr, std::max(1.5, r * 0.12));
            cairo_stroke(cr);
        }
        break;
    case ObjRose:
    case ObjWilted: {
        const bool wilted = mark == ObjWilted;
        cairo_move_to(cr, cx, cy - r * 0.2);
        // For the wilted flower only the second control point shifts sideways, so the stem bends
        // but keeps both its ends. The bloom is painted later and covers the stem's top.
        cairo_curve_to(cr, cx, cy + r * 0.3, wilted ? cx + r * 0.2 : cx, cy + r * 0.6, cx, cy + r);
        SetColor(cr, wilted ? Hex(0x7A6A30) : Hex(0x2E8A3A));
        cairo_set_line_width(cr, std::max(1.5, r * 0.12));
        cairo_stroke(cr);
        Circle(cr, wilted ? cx + r * 0.25 : cx, wilted ? cy - r * 0.1 : cy - r * 0.45, r * 0.45);
        SetColor(cr, wilted ? Hex(0x8A5A40) : Hex(0xE0203A));
        cairo_fill(cr);
        break;
    }
    case ObjMoon:
        Circle(cr, cx, cy, r * 0.85);
        SetColor(cr, Hex(0xF8E070));
        cairo_fill(cr);
        Circle(cr, cx + r * 0.4, cy - r * 0.25, r * 0.7);
        // CLEAR ignores the colour and erases what the second circle covers, leaving a crescent.
        // It would also erase anything drawn there earlier, and OVER must be set again or later
        // drawing on cr would erase too.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        break;
    case ObjSun:
        SetColor(cr, Hex(0xFFB020));
        cairo_set_line_width(cr, std::max(1.5, r * 0.12));
        for (int i = 0; i < 8; ++i) {
            // Rays stand 45 degrees apart and turn 0.2 radians, about 11 degrees, a frame. They
            // start at 0.65 r, which leaves a gap around the disc of 0.5 r.
            const double a = i * M_PI / 4 + frame * 0.2;
            cairo_move_to(cr, cx + r * 0.65 * std::cos(a), cy + r * 0.65 * std::sin(a));
            cairo_line_to(cr, cx + r * 0.98 * std::cos(a), cy + r * 0.98 * std::sin(a));
        }
        cairo_stroke(cr);
        Circle(cr, cx, cy, r * 0.5);
        SetColor(cr, Hex(0xFFD040));
        cairo_fill(cr);
        break;
    case ObjBomb:
        Circle(cr, cx - r * 0.1, cy + r * 0.15, r * 0.7);
        SetColor(cr, Hex(0x202020));
        cairo_fill(cr);
        cairo_move_to(cr, cx + r * 0.35, cy - r * 0.4);
        cairo_curve_to(cr, cx + r * 0.5, cy - r * 0.7, cx + r * 0.7, cy - r * 0.6, cx + r * 0.75, cy - r * 0.85);
        SetColor(cr, Hex(0x8A6A40));
        cairo_set_line_width(cr, std::max(1.2, r * 0.1));
        cairo_stroke(cr);
        Circle(cr, cx + r * 0.78, cy - r * 0.9, r * (frame == 1 ? 0.22 : 0.15));
        SetColor(cr, Hex(0xFF8A20));
        cairo_fill(cr);
        break;
    case ObjGift:
        cairo_rectangle(cr, cx - r * 0.75, cy - r * 0.3, r * 1.5, r * 1.1);
        SetColor(cr, Hex(0xD0303A));
        cairo_fill(cr);
        cairo_rectangle(cr, cx - r * 0.12, cy - r * 0.3, r * 0.24, r * 1.1);
        cairo_rectangle(cr, cx - r * 0.75, cy + r * 0.1, r * 1.5, r * 0.2);
        SetColor(cr, Hex(0xF2C14E));
        cairo_fill(cr);
        // The bow needs no colour of its own: a fill uses up the path but keeps the source, so the
        // ribbon's colour still applies.
        Circle(cr, cx - r * 0.25, cy - r * 0.5, r * 0.22);
        Circle(cr, cx + r * 0.25, cy - r * 0.5, r * 0.22);
        cairo_fill(cr);
        break;
    case ObjPoo:
        for (int i = 0; i < 3; ++i) {
            const double w = r * (0.9 - i * 0.25);
            // Half widths shrink from 0.9 to 0.65 to 0.4 r going up. Layers are 0.5 r high but set
            // 0.45 r apart, so they overlap slightly and leave no gap.
            RoundedRect(cr, cx - w, cy + r * 0.45 - i * r * 0.45, w * 2, r * 0.5, r * 0.25);
        }
        SetColor(cr, Hex(0x7A4A22));
        cairo_fill(cr);
        Circle(cr, cx - r * 0.25, cy + r * 0.1, r * 0.1);
        Circle(cr, cx + r * 0.25, cy + r * 0.1, r * 0.1);
        SetColor(cr, Palette::kWhite);
        cairo_fill(cr);
        break;
    case ObjPhone:
        cairo_save(cr);
        // Moving the origin to the centre first makes the phone rock about its own middle. Frames
        // 0 and 2 tilt one way and frame 1 the other.
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, frame == 1 ? -0.15 : 0.15);
        RoundedRect(cr, -r * 0.9, -r * 0.35, r * 1.8, r * 0.45, r * 0.2);
        RoundedRect(cr, -r * 0.6, -r * 0.1, r * 1.2, r * 0.8, r * 0.2);
        SetColor(cr, Hex(0xC0303A));
        cairo_fill(cr);
        cairo_restore(cr);
        break;
    case ObjClock:
        Circle(cr, cx, cy, r * 0.85);
        SetColor(cr, Palette::kWhite);
        cairo_fill_preserve(cr);
        SetColor(cr, Hex(0x2F67B5));
        cairo_set_line_width(cr, std::max(1.5, r * 0.12));
        cairo_stroke(cr);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx, cy - r * 0.6);
        cairo_move_to(cr, cx, cy);
        // The short hand points right in frame 0 and turns clockwise by 0.7 radians, about 40
        // degrees, a frame. Both hands reuse the rim's line width.
        cairo_line_to(cr, cx + r * 0.4 * std::cos(frame * 0.7), cy + r * 0.4 * std::sin(frame * 0.7));
        SetColor(cr, kInkBrown);
        cairo_stroke(cr);
        break;
    case ObjPig:
        Circle(cr, cx, cy, r * 0.85);
        SetColor(cr, Hex(0xFFB0C0));
        cairo_fill(cr);
        Circle(cr, cx - r * 0.65, cy - r * 0.7, r * 0.25);
        Circle(cr, cx + r * 0.65, cy - r * 0.7, r * 0.25);
        cairo_fill(cr);
        cairo_save(cr);
        cairo_translate(cr, cx, cy + r * 0.2);
        // The scale turns the circle into a snout 1.4 times as wide as it is high. Restoring
        // before the fill is fine for cairo, which keeps the path as already transformed and does
        // not drop it on restore.
        cairo_scale(cr, 1.4, 1);
        Circle(cr, 0, 0, r * 0.25);
        cairo_restore(cr);
        SetColor(cr, Hex(0xFF8AA0));
        cairo_fill(cr);
        SetColor(cr, kInkBrown);
        Circle(cr, cx - r * 0.12, cy + r * 0.2, r * 0.06);
        Circle(cr, cx + r * 0.12, cy + r * 0.2, r * 0.06);
        Circle(cr, cx - r * 0.35, cy - r * 0.2, r * 0.08);
        Circle(cr, cx + r * 0.35, cy - r * 0.2, r * 0.08);
        cairo_fill(cr);
        break;
    case ObjCards:
    case ObjWinHand: {
        const int values[3] = {mark == ObjWinHand ? 53 : 51, mark == ObjWinHand ? 52 : 38, 12};
        for (int i = 0; i < 3; ++i) {
            cairo_save(cr);
            // The cards fan about a point 0.7 r below the centre, turned by -0.35, 0 and 0.35
            // radians plus a slight sway in frame 1. The second translate centres each card above
            // that point. The save and restore in the loop keep the turns from adding up, and
            // later cards cover earlier ones.
            cairo_translate(cr, cx, cy + r * 0.7);
            cairo_rotate(cr, (i - 1) * 0.35 + (frame == 1 ? 0.05 : 0));
            cairo_translate(cr, -r * 0.4, -r * 1.5);
            // Card sizes are cut to whole pixels: r = 16.8 gives 13 by 18.
            DrawCardFace(cr, int(r * 0.8), int(r * 1.1), values[i]);
            cairo_restore(cr);
        }
        break;
    }
    case ObjGold:
        Coin(cr, cx - r * 0.35, cy + r * 0.3, r * 0.45);
        Coin(cr, cx + r * 0.35, cy + r * 0.3, r * 0.45);
        // The top coin is drawn last to overlap the two below, and rises 0.1 r more than they do
        // in frame 1.
        Coin(cr, cx, cy - r * 0.3 + (frame == 1 ? -r * 0.1 : 0), r * 0.45);
        break;
    default:
        break;
    }
}

} // namespace emoticon
