// Card faces, backs, corner tiles and the two marked cards.

#include "tools/skingen/Cards.h"

#include "tools/skingen/Courts.h"
#include "tools/skingen/Suits.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

struct CardSize {
    int width;
    int height;
};

constexpr CardSize kFaceSizes[] = {{50, 68}, {71, 96}, {82, 110}, {98, 132}};
// The marked cards replace the faces of the three size modes; their names give the size
// turned on its side.
constexpr CardSize kMarkedSizes[] = {{50, 68}, {82, 110}, {98, 132}};

// Appends the size to the base name, so 50 and 68 after "牌正面" give "牌正面50x68". The digits and the
// "x" are ASCII, which reads the same as UTF-8, and 32 bytes hold any two ints.
Text SizeName(const char8_t* base, int a, int b)
{
    char size[32];
    std::snprintf(size, sizeof size, "%dx%d", a, b);
    return Text(base) + reinterpret_cast<const char8_t*>(size);
}

void CardBlank(cairo_t* cr, double w, double h, Rgb top, Rgb bottom)
{
    // The radius follows the width but stops at 3 px: a card 98 wide gets 6.86, the 30 px corner
    // tile 3 instead of 2.1. The half-pixel inset puts the 1 px line on whole pixels.
    const double r = std::max(3.0, w * 0.07);
    RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, r);
    FillVertical(cr, 0, h, top, bottom);
    RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, r);
    SetColor(cr, Hex(0x6E6A60));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// The rank and suit index in the top-left corner; the bottom-right one is the same turned.
void CornerIndex(cairo_t* cr, double w, double h, int value)
{
    // Cards below the jokers run suit by suit, thirteen to a suit, so the quotient is the suit and
    // the remainder the rank.
    const int suit = value / 13;
    // Of the face sizes only the 50 px one is small. Its index takes a larger share of the card to
    // stay readable: 68 * 0.25 = 17 px, where 0.21 would give about 14.
    const bool small = w < 60;
    const double cx = w * (small ? 0.16 : 0.13) + 1;
    TextStyle style;
    style.bold = true;
    style.color = SuitColor(suit);
    style.size = h * (small ? 0.25 : 0.21);
    // "10" is drawn narrower so that it keeps the height of the other ranks.
    const bool wide = RankLabel(value)[1] != 0;
    cairo_save(cr);
    // The origin moves to the label's centre before the scaling, so that the squeeze narrows "10"
    // in place instead of pulling it towards the card's left edge. The suit is drawn after the
    // restore and keeps its shape.
    cairo_translate(cr, cx, 0);
    cairo_scale(cr, wide ? 0.72 : 1.0, 1.0);
    CentredText(cr, RankLabel(value), 0, h * (small ? 0.15 : 0.13), style);
    cairo_restore(cr);
    DrawSuit(cr, suit, cx, h * (small ? 0.36 : 0.3), h * (small ? 0.15 : 0.12));
}

void JokerIndex(cairo_t* cr, double w, double h, bool big)
{
    TextStyle style;
    style.bold = true;
    style.color = big ? Palette::kRed : Palette::kInk;
    style.size = h * 0.17;
    const double cx = w * 0.15 + 1;
    CentredText(cr, Str(big ? u8"大" : u8"小"), cx, h * 0.13, style);
    CentredText(cr, Str(u8"王"), cx, h * 0.3, style);
}

// Runs draw twice, the second time under a half turn about the card's centre, which takes (x, y)
// to (w - x, h - y). On a 50 x 68 card a rank at (9, 10.2) comes back upside down at (41, 57.8).
// The callback therefore places its marks for the top-left corner only.
void BothCorners(cairo_t* cr, double w, double h, const std::function<void()>& draw)
{
    draw();
    cairo_save(cr);
    cairo_translate(cr, w, h);
    cairo_rotate(cr, M_PI);
    draw();
    cairo_restore(cr);
}

struct Pip {
    double x, y; // 0 .. 1 across the pip area
};

// Gives the pips for the ranks 2 to 10 as fractions, which the caller scales to the card. The
// default case is the ten, so a count outside 2 to 9 also yields ten pips.
std::vector<Pip> PipLayout(int count)
{
    const double l = 0, m = 0.5, r = 1;
    switch (count) {
    case 2:
        return {{m, 0}, {m, 1}};
    case 3:
        return {{m, 0}, {m, 0.5}, {m, 1}};
    case 4:
        return {{l, 0}, {r, 0}, {l, 1}, {r, 1}};
    case 5:
        return {{l, 0}, {r, 0}, {m, 0.5}, {l, 1}, {r, 1}};
    case 6:
        return {{l, 0}, {r, 0}, {l, 0.5}, {r, 0.5}, {l, 1}, {r, 1}};
    case 7:
        return {{l, 0}, {r, 0}, {m, 0.25}, {l, 0.5}, {r, 0.5}, {l, 1}, {r, 1}};
    case 8:
        return {{l, 0}, {r, 0}, {m, 0.25}, {l, 0.5}, {r, 0.5}, {m, 0.75}, {l, 1}, {r, 1}};
    case 9:
        return {{l, 0}, {r, 0}, {l, 1.0 / 3}, {r, 1.0 / 3}, {m, 0.5}, {l, 2.0 / 3}, {r, 2.0 / 3}, {l, 1}, {r, 1}};
    default:
        return {{l, 0},       {r, 0},       {m, 1.0 / 6}, {l, 1.0 / 3}, {r, 1.0 / 3},
                {l, 2.0 / 3}, {r, 2.0 / 3}, {m, 5.0 / 6}, {l, 1},       {r, 1}};
    }
}

void NumberCentre(cairo_t* cr, double w, double h, int value)
{
    const int suit = value / 13;
    // The remainder 0 is the two: value 20 has suit 1 and remainder 7, hence nine pips.
    const int count = value % 13 + 2;
    // Too narrow for a pip pattern beside the index, so one large suit mark stands for them all.
    if (w < 60) {
        DrawSuit(cr, suit, w * 0.56, h * 0.58, h * 0.36);
        return;
    }
    const double left = w * 0.36, right = w * 0.64, top = h * 0.19, bottom = h * 0.81;
    const double size = h * 0.12;
    for (const Pip& pip : PipLayout(count)) {
        const double x = left + (right - left) * pip.x, y = top + (bottom - top) * pip.y;
        // Pips below the middle are flagged to DrawSuit; one at exactly 0.5 is not.
        DrawSuit(cr, suit, x, y, size, pip.y > 0.5);
    }
}

void AceCentre(cairo_t* cr, double w, double h, int value)
{
    const int suit = value / 13;
    const double size = h * (w < 60 ? 0.4 : 0.42);
    const double cx = w * (w < 60 ? 0.56 : 0.5), cy = h * (w < 60 ? 0.56 : 0.5);
    // The pale gold disc goes down first, so that the suit lies on top of it.
    cairo_arc(cr, cx, cy, size * 0.7, 0, 2 * M_PI);
    SetColor(cr, Palette::kGold, 0.35);
    cairo_fill(cr);
    DrawSuit(cr, suit, cx, cy, size);
}

// Only adds the outline to the path; the caller sets the colour and fills or strokes it. Ten
// points, 36 degrees apart, alternate between the outer and the inner radius, starting straight up
// at (cx, cy - outer).
void Star(cairo_t* cr, double cx, double cy, double outer, double inner)
{
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5, r = i % 2 ? inner : outer;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void JokerCentre(cairo_t* cr, double w, double h, bool big)
{
    const double cx = w * 0.54, cy = h * 0.46, r = h * (w < 60 ? 0.2 : 0.24);
    Star(cr, cx, cy, r, r * 0.45);
    SetColor(cr, big ? Palette::kGold : Hex(0xB8BCC4));
    cairo_fill_preserve(cr);
    SetColor(cr, big ? Palette::kRed : Palette::kInk);
    cairo_set_line_width(cr, std::max(1.0, w * 0.025));
    cairo_stroke(cr);
    TextStyle style;
    style.bold = true;
    style.color = big ? Palette::kRed : Palette::kInk;
    style.size = h * 0.1;
    // FitText hands back the style to draw with, so its result has to replace the old one before
    // the text is placed.
    style = FitText(cr, "JOKER", w * 0.42, style);
    CentredText(cr, "JOKER", cx - w * 0.04, h * 0.76, style);
}

// Paints one face from its value: ground, centre, then both corner indices on top. Jokers are
// taken first because the split by thirteen holds only for suited cards. A value from kSmallJoker
// up that is not kBigJoker is drawn as the small joker.
void DrawFace(cairo_t* cr, double w, double h, int value)
{
    if (value >= kSmallJoker) {
        const bool big = value == kBigJoker;
        CardBlank(cr, w, h, big ? Hex(0xFFF6E0) : Hex(0xF7F7F7), big ? Hex(0xF5E2B8) : Hex(0xDEDFE3));
        JokerCentre(cr, w, h, big);
        BothCorners(cr, w, h, [&] { JokerIndex(cr, w, h, big); });
        return;
    }
    CardBlank(cr, w, h, Palette::kIvory, Hex(0xF1EAD6));
    // Places 0 to 8 are the ranks 2 to 10, 9 to 11 the court cards and 12 the ace. Value 22 is 13
    // + 9, a court card of suit 1; value 25 is the ace of that suit.
    const int place = value % 13;
    if (place == 12)
        AceCentre(cr, w, h, value);
    else if (place >= 9)
        DrawCourtCentre(cr, w, h, value);
    else
        NumberCentre(cr, w, h, value);
    BothCorners(cr, w, h, [&] { CornerIndex(cr, w, h, value); });
}

void DrawBack(cairo_t* cr, double w, double h)
{
    CardBlank(cr, w, h, Palette::kWhite, Hex(0xECECEC));
    const double m = std::max(3.0, w * 0.07);
    RoundedRect(cr, m, m, w - 2 * m, h - 2 * m, m * 0.6);
    FillVertical(cr, m, h - 2 * m, Lighter(Palette::kBackBlue, 0.15), Darker(Palette::kBackBlue, 0.2));
    // A lattice of light diagonals inside the blue panel.
    cairo_save(cr);
    // The panel's outline is laid again as a clip, so that the diagonals can run past its edges;
    // the restore after the stroke lifts it.
    RoundedRect(cr, m, m, w - 2 * m, h - 2 * m, m * 0.6);
    cairo_clip(cr);
    const double step = std::max(5.0, w * 0.11);
    SetColor(cr, Palette::kWhite, 0.22);
    cairo_set_line_width(cr, std::max(1.0, w * 0.015));
    // Each line moves h sideways on its way down, one to the right and one to the left from the
    // same start. The starts must therefore reach h beyond both sides to fill the lower corners:
    // on a 50 x 68 card from -68 to below 118, in steps of 5.5.
    for (double d = -h; d < w + h; d += step) {
        cairo_move_to(cr, d, 0);
        cairo_line_to(cr, d + h, h);
        cairo_move_to(cr, d, 0);
        cairo_line_to(cr, d - h, h);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    // Gold medallion.
    const double cx = w / 2, cy = h / 2, r = w * 0.26;
    cairo_move_to(cr, cx, cy - r * 1.3);
    cairo_line_to(cr, cx + r, cy);
    cairo_line_to(cr, cx, cy + r * 1.3);
    cairo_line_to(cr, cx - r, cy);
    cairo_close_path(cr);
    SetColor(cr, Palette::kGold);
    cairo_fill_preserve(cr);
    SetColor(cr, Palette::kWhite);
    cairo_set_line_width(cr, std::max(1.0, w * 0.02));
    cairo_stroke(cr);
    TextStyle style;
    style.face = Face::Song;
    style.bold = true;
    style.color = Darker(Palette::kBackBlue, 0.1);
    style.size = r * 1.1;
    CentredText(cr, Str(u8"牌"), cx, cy, style);
}

// The called card's corner: "叫" over a small star, so that the strip a hand leaves uncovered
// still tells the card.
void CalledIndex(cairo_t* cr, double w, double h)
{
    TextStyle style;
    style.bold = true;
    style.color = Palette::kRed;
    style.size = h * 0.15;
    // Clear of the gold rim above and of the big star's left point below.
    const double cx = w * 0.17 + 1;
    CentredText(cr, Str(u8"叫"), cx, h * 0.15, style);
    Star(cr, cx, h * 0.29, h * 0.06, h * 0.025);
    SetColor(cr, Palette::kRed);
    cairo_fill(cr);
}

// A marked card: frame 0 the called card, frame 1 card 215, both gold-rimmed.
void DrawMarked(cairo_t* cr, double w, double h, int frame)
{
    // Frame 1 is a complete big joker with its own two corners; any other frame is the called
    // card, indexed at the top left only.
    if (frame == 1) {
        DrawFace(cr, w, h, kBigJoker);
    } else {
        CardBlank(cr, w, h, Hex(0xFFF3C4), Hex(0xF2D27A));
        const double cx = w * 0.5, cy = h * 0.45, r = h * 0.22;
        Star(cr, cx, cy, r, r * 0.45);
        SetColor(cr, Palette::kRed);
        cairo_fill(cr);
        TextStyle style;
        style.bold = true;
        style.color = Palette::kRed;
        style.size = h * 0.16;
        style = FitText(cr, Str(u8"叫牌"), w * 0.8, style);
        CentredText(cr, Str(u8"叫牌"), cx, h * 0.8, style);
        CalledIndex(cr, w, h); // the caption takes the lower corner
    }
    // Drawn last, so the rim lies over the face in both frames. The inset and the line grow with
    // the card, from 2 and 1.75 px at 50 wide to 3.92 and 3.43 px at 98.
    const double inset = std::max(2.0, w * 0.04);
    RoundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, w * 0.05);
    SetColor(cr, Hex(0xD89B00));
    cairo_set_line_width(cr, std::max(1.5, w * 0.035));
    cairo_stroke(cr);
}

// A corner tile, as high as a line of chat text: rank and suit side by side.
void DrawCornerTile(cairo_t* cr, double w, double h, int value)
{
    CardBlank(cr, w, h, Palette::kIvory, Hex(0xEFE7D0));
    TextStyle style;
    style.bold = true;
    style.size = h * 0.72;
    // A joker has no suit mark, so its two characters take the whole tile, fitted to the width
    // less 3 px: 27 of 30.
    if (value >= kSmallJoker) {
        style.color = value == kBigJoker ? Palette::kRed : Palette::kInk;
        style = FitText(cr, Str(value == kBigJoker ? u8"大王" : u8"小王"), w - 3, style);
        CentredText(cr, Str(value == kBigJoker ? u8"大王" : u8"小王"), w / 2, h / 2, style);
        return;
    }
    style.color = SuitColor(value / 13);
    // The rank is held to 55% of the width, 16.5 px of 30, to leave room for the suit on its
    // right.
    style = FitText(cr, RankLabel(value), w * 0.55, style);
    CentredText(cr, RankLabel(value), w * 0.33, h / 2, style);
    DrawSuit(cr, value / 13, w * 0.74, h / 2, h * 0.6);
}

} // namespace

void DrawCardFace(cairo_t* cr, int width, int height, int value) { DrawFace(cr, width, height, value); }

void DrawCardBack(cairo_t* cr, int width, int height) { DrawBack(cr, width, height); }

// Writes the faces and backs in every face size, then the marked cards, then the corner tiles, all
// to the common pack.
void DrawCards(SkinOutput& out)
{
    for (const CardSize& s : kFaceSizes) {
        // The frame number is passed on as the card value, so the strip's order is the order of
        // the values; the corner tiles below follow the same rule.
        Picture faces(s.width, s.height, kCardValues, [&](cairo_t* cr, int f) { DrawFace(cr, s.width, s.height, f); });
        out.Image(Pack::Common, SizeName(u8"牌正面", s.width, s.height), faces);
        Picture back(s.width, s.height, 1, [&](cairo_t* cr, int) { DrawBack(cr, s.width, s.height); });
        out.Image(Pack::Common, SizeName(u8"牌背面", s.width, s.height), back);
    }
    for (const CardSize& s : kMarkedSizes) {
        Picture marked(s.width, s.height, 2, [&](cairo_t* cr, int f) { DrawMarked(cr, s.width, s.height, f); });
        // Height goes first here, unlike the faces above: the 98 x 132 strip ends in "132x98".
        out.Image(Pack::Common, SizeName(u8"珑岫", s.height, s.width), marked);
    }
    Picture corners(30, 20, kCardValues, [](cairo_t* cr, int f) { DrawCornerTile(cr, 30, 20, f); });
    out.Image(Pack::Common, u8"牌角", corners);
}
