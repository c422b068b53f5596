#pragma once
// The drawing vocabulary every skin picture shares: colours, rounded shapes, gradients and
// text in the two CJK faces.

#include "tools/skingen/Picture.h"

struct Rgb {
    double r, g, b;
};

// 0xRRGGBB.
constexpr Rgb Hex(uint32_t rgb)
{
    return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0};
}
Rgb Mix(Rgb a, Rgb b, double t);
Rgb Lighter(Rgb c, double t);
Rgb Darker(Rgb c, double t);

// The look's colours.
namespace Palette {
constexpr Rgb kBaize = Hex(0x1E6B3A);
constexpr Rgb kBaizeDark = Hex(0x10472A);
constexpr Rgb kIvory = Hex(0xFFFBEF);
constexpr Rgb kRed = Hex(0xD01C1C);
constexpr Rgb kInk = Hex(0x1A1A1A);
constexpr Rgb kBackBlue = Hex(0x1F4FA8);
constexpr Rgb kGold = Hex(0xF2C14E);
constexpr Rgb kWood = Hex(0x7A4A22);
constexpr Rgb kPanel = Hex(0xF3EEDC);
constexpr Rgb kFrame = Hex(0x2F6F4A);
constexpr Rgb kButton = Hex(0x2E7D4F);
constexpr Rgb kWhite = Hex(0xFFFFFF);
// The dialogs' title band and hairline, the boards' body and outer line.
constexpr Rgb kBandTop = Hex(0xE6EFE4);
constexpr Rgb kBandBottom = Hex(0xC6D9C8);
constexpr Rgb kDialogLine = Hex(0x2A5E40);
constexpr Rgb kBoardTop = Hex(0x1F4A32);
constexpr Rgb kBoardBottom = Hex(0x0E2618);
constexpr Rgb kBoardLine = Hex(0x081A0F);
} // namespace Palette

void SetColor(cairo_t* cr, Rgb c, double alpha = 1.0);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// An ellipse centred on (cx, cy), as a new sub-path.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// A vertical gradient from top to bottom colour over y .. y + h.
void FillVertical(cairo_t* cr, double y, double h, Rgb top, Rgb bottom, double alpha = 1.0);
void Clear(cairo_t* cr);

// Faces: the Song face is 宋体, the Hei face 黑体, as the client maps them.
enum class Face { Song, Hei };

struct TextStyle {
    Face face = Face::Hei;
    double size = 14;
    bool bold = false;
    Rgb color = Palette::kInk;
    // An outline around each glyph, 0 for none.
    double outline = 0;
    Rgb outlineColor = Palette::kInk;
};

// The ink of a UTF-8 text drawn from the origin on its baseline (y grows downwards).
struct InkBox {
    double x, y, width, height;
};
InkBox TextInk(cairo_t* cr, const char* text, const TextStyle& style);
// Width and height of the ink of a UTF-8 text.
void MeasureText(cairo_t* cr, const char* text, const TextStyle& style, double* width, double* height);
// Draws the text with its ink centred on (cx, cy).
void CentredText(cairo_t* cr, const char* text, double cx, double cy, const TextStyle& style);
// Draws the text from its left edge at x, its ink centred on cy.
void LeftText(cairo_t* cr, const char* text, double x, double cy, const TextStyle& style);
// Draws the text from x on a baseline, so that the lines of a paragraph stand evenly.
void BaselineText(cairo_t* cr, const char* text, double x, double baseline, const TextStyle& style);
// How far the text advances the pen: the room a line of it takes.
double TextAdvance(cairo_t* cr, const char* text, const TextStyle& style);
// Draws the text with its ink's left edge at x on the baseline y, stretched across by sx; the
// outline keeps its width.
void StretchedText(cairo_t* cr, const char* text, double x, double baseline, double sx, const TextStyle& style);
// The largest size up to style.size at which the text fits into width.
TextStyle FitText(cairo_t* cr, const char* text, double width, TextStyle style);
