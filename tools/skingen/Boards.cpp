// Frame pieces, table patterns, boards, bars, dialog templates and small icons.

#include "tools/skingen/Boards.h"

#include "tools/skingen/Cards.h"
#include "tools/skingen/Widgets.h"

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

using Draw = std::function<void(cairo_t*, int w, int h, int frame)>;

struct BoardSpec {
    Pack pack;
    const char8_t* name;
    int width;
    int height;
    int frames;
    Draw draw;
};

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

void FrameStrip(cairo_t* cr, int w, int h)
{
    BarStrip(cr, w, h, Hex(0x2F7A4E), Hex(0x185234));
}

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

void DarkPlate(cairo_t* cr, int w, int h)
{
    RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 8);
    SetColor(cr, Hex(0x0C2416), 0.82);
    cairo_fill_preserve(cr);
    SetColor(cr, Palette::kGold, 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// A dark board for light text, with a lighter well where the client draws a picture.
Draw DarkBoard(double wellX, double wellY, double wellW, double wellH)
{
    return [=](cairo_t* cr, int w, int h, int) {
        RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 10);
        FillVertical(cr, 0, h, Hex(0x1F4A32), Hex(0x0E2618), 0.95);
        RoundedRect(cr, 1.5, 1.5, w - 3, h - 3, 9);
        SetColor(cr, Palette::kGold, 0.85);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        RoundedRect(cr, wellX, wellY, wellW, wellH, 6);
        SetColor(cr, Hex(0x3A6A4E), 0.8);
        cairo_fill_preserve(cr);
        SetColor(cr, Hex(0x8FB09A), 0.8);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    };
}

// A dialog template: frame 0 is the rim with a title strip and a transparent middle (the
// dialog stretches its edges), frame 1 the client background.
void DialogTemplate(cairo_t* cr, int w, int h, int frame, Rgb rim)
{
    const double title = 28, side = 6;
    if (frame == 1) {
        cairo_rectangle(cr, 0, 0, w, h);
        FillVertical(cr, 0, h, Lighter(Palette::kPanel, 0.5), Palette::kPanel);
        return;
    }
    // A pale strip and rims, so that the dialogs' dark titles read on them.
    RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 6);
    FillVertical(cr, 0, h, Lighter(rim, 0.85), Lighter(rim, 0.6));
    RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 6);
    SetColor(cr, Darker(rim, 0.3));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_rectangle(cr, side, title - 2, w - 2 * side, 1);
    SetColor(cr, Palette::kGold, 0.9);
    cairo_fill(cr);
    cairo_rectangle(cr, side, title, w - 2 * side, h - title - side);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_restore(cr);
}

void Badge(cairo_t* cr, int w, int h, int frame)
{
    static const uint32_t kColors[] = {0x9C6B3C, 0xB0B7BE, 0xE0B23A, 0x5FB7E0, 0xB070E0};
    const Rgb c = Hex(kColors[(frame / 3) % 5]);
    const double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) / 2.0 - 1;
    cairo_move_to(cr, cx, cy - r);
    cairo_line_to(cr, cx + r * 0.9, cy - r * 0.4);
    cairo_line_to(cr, cx + r * 0.9, cy + r * 0.4);
    cairo_line_to(cr, cx, cy + r);
    cairo_line_to(cr, cx - r * 0.9, cy + r * 0.4);
    cairo_line_to(cr, cx - r * 0.9, cy - r * 0.4);
    cairo_close_path(cr);
    FillVertical(cr, 0, h, Lighter(c, 0.4), Darker(c, 0.25));
    TextStyle style;
    style.bold = true;
    style.size = h * 0.42;
    style.color = Palette::kWhite;
    style.outline = 1;
    style.outlineColor = Darker(c, 0.6);
    char text[8];
    std::snprintf(text, sizeof text, "%d", frame);
    CentredText(cr, text, cx, cy, style);
}

void RoleIcon(cairo_t* cr, int w, int h, const char8_t* glyph, Rgb color)
{
    const double r = std::min(w, h) / 2.0 - 1;
    cairo_arc(cr, w / 2.0, h / 2.0, r, 0, 2 * M_PI);
    FillVertical(cr, 0, h, Lighter(color, 0.3), Darker(color, 0.2));
    cairo_arc(cr, w / 2.0, h / 2.0, r - 0.5, 0, 2 * M_PI);
    SetColor(cr, Palette::kWhite);
    cairo_set_line_width(cr, std::max(1.0, r * 0.1));
    cairo_stroke(cr);
    TextStyle style;
    style.bold = true;
    style.size = r * 1.15;
    style.color = Palette::kWhite;
    style.outline = 1;
    style.outlineColor = Darker(color, 0.6);
    CentredText(cr, Str(glyph), w / 2.0, h / 2.0, style);
}

void Crown(cairo_t* cr, int w, int h)
{
    cairo_move_to(cr, w * 0.1, h * 0.8);
    cairo_line_to(cr, w * 0.1, h * 0.3);
    cairo_line_to(cr, w * 0.32, h * 0.55);
    cairo_line_to(cr, w * 0.5, h * 0.15);
    cairo_line_to(cr, w * 0.68, h * 0.55);
    cairo_line_to(cr, w * 0.9, h * 0.3);
    cairo_line_to(cr, w * 0.9, h * 0.8);
    cairo_close_path(cr);
    SetColor(cr, Palette::kGold);
    cairo_fill_preserve(cr);
    SetColor(cr, Darker(Palette::kGold, 0.5));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void Shield(cairo_t* cr, int w, int h)
{
    cairo_move_to(cr, w * 0.15, h * 0.15);
    cairo_line_to(cr, w * 0.85, h * 0.15);
    cairo_curve_to(cr, w * 0.85, h * 0.6, w * 0.7, h * 0.8, w * 0.5, h * 0.92);
    cairo_curve_to(cr, w * 0.3, h * 0.8, w * 0.15, h * 0.6, w * 0.15, h * 0.15);
    cairo_close_path(cr);
    SetColor(cr, Hex(0x6A90C8));
    cairo_fill_preserve(cr);
    SetColor(cr, Palette::kWhite);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

// The chat bubble: its tail points to the board of the seat (frames 0 to 4: down-left,
// right, up, down-right, left).
void Bubble(cairo_t* cr, int w, int h, int frame)
{
    const double m = 16;
    RoundedRect(cr, m, m, w - 2 * m, h - 2 * m, 14);
    const double tails[5][6] = {{40, h - m - 1, 30, h - 2.0, 60, h - m - 1},
                                {w - m - 1, 50, w - 2.0, 40, w - m - 1, 70},
                                {w / 2.0 - 12, m + 1, w / 2.0, 2, w / 2.0 + 12, m + 1},
                                {w - 60.0, h - m - 1, w - 30.0, h - 2.0, w - 40.0, h - m - 1},
                                {m + 1, 50, 2, 40, m + 1, 70}};
    const double* t = tails[frame];
    cairo_move_to(cr, t[0], t[1]);
    cairo_line_to(cr, t[2], t[3]);
    cairo_line_to(cr, t[4], t[5]);
    cairo_close_path(cr);
    SetColor(cr, Hex(0x14331F), 0.88);
    cairo_fill(cr);
    RoundedRect(cr, m + 0.5, m + 0.5, w - 2 * m - 1, h - 2 * m - 1, 14);
    SetColor(cr, Palette::kGold, 0.9);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void NamePlate(cairo_t* cr, int w, int h, int frame)
{
    const bool hover = frame % 2 == 1, marked = frame >= 2;
    RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 8);
    const Rgb base = marked ? Hex(0x6B4A12) : Hex(0x16382A);
    FillVertical(cr, 0, h, Lighter(base, hover ? 0.35 : 0.15), Darker(base, 0.2), 0.9);
    RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 8);
    SetColor(cr, hover || marked ? Palette::kGold : Hex(0x6FA386));
    cairo_set_line_width(cr, hover ? 2 : 1);
    cairo_stroke(cr);
}

void CheckBoxFrame(cairo_t* cr, int w, int h, int frame)
{
    RoundedRect(cr, 1.5, 1.5, w - 3, h - 3, 3);
    SetColor(cr, Palette::kWhite);
    cairo_fill_preserve(cr);
    SetColor(cr, Hex(0x4A6A55));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    if (frame == 1)
        DrawIcon(cr, Icon::Check, w / 2.0, h / 2.0, w * 0.8, Hex(0x1F8A3A));
}

void Arrow(cairo_t* cr, int w, int h, int frame, Icon icon)
{
    cairo_rectangle(cr, 0, 0, w, h);
    SetColor(cr, frame ? Hex(0x3F9A66) : Hex(0x25603F));
    cairo_fill(cr);
    DrawIcon(cr, icon, w / 2.0, h / 2.0, w * 0.9, frame ? Hex(0xFFE58A) : Palette::kWhite);
}

void Thumb(cairo_t* cr, int w, int h, int frame)
{
    const Rgb base = frame == 0 ? Hex(0x4E9A6E) : frame == 1 ? Hex(0x6CBB8C) : Hex(0x2F6F4A);
    RoundedRect(cr, 1.5, 1.5, w - 3, h - 3, 4);
    FillVertical(cr, 0, h, Lighter(base, 0.2), base);
    RoundedRect(cr, 1.5, 1.5, w - 3, h - 3, 4);
    SetColor(cr, Darker(base, 0.5));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void Grip(cairo_t* cr, int w, int h, bool vertical)
{
    SetColor(cr, Palette::kWhite, 0.7);
    for (int i = 0; i < 3; ++i) {
        if (vertical)
            cairo_rectangle(cr, 1, 1 + i * 3, w - 2, 1);
        else
            cairo_rectangle(cr, 1 + i * 3, 1, 1, h - 2);
    }
    cairo_fill(cr);
}

void Track(cairo_t* cr, int w, int h)
{
    cairo_rectangle(cr, 0, 0, w, h);
    SetColor(cr, Hex(0xDCE5D8));
    cairo_fill(cr);
    cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
    SetColor(cr, Hex(0xA9B8A6));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void RowBlock(cairo_t* cr, int w, int h, Rgb color, double alpha)
{
    cairo_rectangle(cr, 0, 0, w, h);
    SetColor(cr, color, alpha);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, h - 1, w, 1);
    SetColor(cr, Hex(0xC9D4C4));
    cairo_fill(cr);
}

void Character(cairo_t* cr, int w, int h, bool female)
{
    const bool portrait = w == h;
    const double s = portrait ? w / 100.0 : w / 135.0;
    if (portrait) {
        RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, w * 0.15);
        FillVertical(cr, 0, h, Hex(0xCFE8D6), Hex(0x8CC09E));
    }
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, portrait ? h * 0.4 : h * 0.2);
    cairo_scale(cr, s, s);
    const Rgb cloth = female ? Hex(0xC2457A) : Hex(0x2F67B5);
    // Head, hair, body.
    cairo_arc(cr, 0, 0, 24, 0, 2 * M_PI);
    SetColor(cr, Hex(0xF6D2B0));
    cairo_fill(cr);
    cairo_arc(cr, 0, -4, 25, M_PI, 2 * M_PI);
    SetColor(cr, Hex(0x2B1E16));
    cairo_fill(cr);
    if (female) {
        cairo_rectangle(cr, -26, -6, 9, 40);
        cairo_rectangle(cr, 17, -6, 9, 40);
        cairo_fill(cr);
    }
    cairo_arc(cr, -8, 4, 2.5, 0, 2 * M_PI);
    cairo_arc(cr, 8, 4, 2.5, 0, 2 * M_PI);
    SetColor(cr, Palette::kInk);
    cairo_fill(cr);
    cairo_arc(cr, 0, 10, 7, M_PI * 0.15, M_PI * 0.85);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_move_to(cr, -34, 40);
    cairo_curve_to(cr, -30, 26, 30, 26, 34, 40);
    cairo_line_to(cr, 40, 150);
    cairo_line_to(cr, -40, 150);
    cairo_close_path(cr);
    FillVertical(cr, 26, 124, Lighter(cloth, 0.2), Darker(cloth, 0.2));
    cairo_rectangle(cr, -32, 150, 26, 56);
    cairo_rectangle(cr, 6, 150, 26, 56);
    SetColor(cr, Hex(0x3A3A48));
    cairo_fill(cr);
    cairo_restore(cr);
}

Draw Panel(const char8_t* title, double titleHeight = 28)
{
    return [title, titleHeight](cairo_t* cr, int w, int h, int) { PanelBox(cr, w, h, Str(title), titleHeight); };
}

// The result box: a title strip, a header row and a band per chair row (rows 38 pixels
// apart from y = 68, as the box lays them out).
Draw ResultBox(const char8_t* title)
{
    // Dark, for the light and gold names the box writes on it.
    return [title](cairo_t* cr, int w, int h, int) {
        RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 12);
        FillVertical(cr, 0, h, Hex(0x1F4A32), Hex(0x0E2618), 0.96);
        RoundedRect(cr, 1.5, 1.5, w - 3, h - 3, 11);
        SetColor(cr, Palette::kGold, 0.9);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        LabelText(cr, w, 36, Str(title), Palette::kGold, 20);
        TextStyle style;
        style.size = 13;
        style.bold = true;
        style.color = Hex(0x9FD0AE);
        const struct {
            const char8_t* text;
            double x;
        } kColumns[] = {{u8"玩家", 65}, {u8"名次", 200}, {u8"输赢", 320}, {u8"胜负", 422}};
        for (const auto& c : kColumns)
            LeftText(cr, Str(c.text), c.x, 54, style);
        for (int row = 0; row < 5; ++row) {
            cairo_rectangle(cr, 10, 68 + 38 * row - 2, w - 20, 36);
            SetColor(cr, Palette::kWhite, row % 2 ? 0.04 : 0.09);
            cairo_fill(cr);
        }
    };
}

Draw Bar(uint32_t top, uint32_t bottom)
{
    return [top, bottom](cairo_t* cr, int w, int h, int) { BarStrip(cr, w, h, Hex(top), Hex(bottom)); };
}

Draw IconOf(Icon icon, uint32_t color)
{
    return [icon, color](cairo_t* cr, int w, int h, int) {
        DrawIcon(cr, icon, w / 2.0, h / 2.0, std::min(w, h) * 0.85, Hex(color));
    };
}

Draw Role(const char8_t* glyph, uint32_t color)
{
    return [glyph, color](cairo_t* cr, int w, int h, int) { RoleIcon(cr, w, h, glyph, Hex(color)); };
}

// The rules of the game, one page per picture.
const char8_t* const kRulePages[] = {
    u8"【基本规则】\n五人游戏，使用四副牌共216张。\n庄家44张，其余每人43张。\n"
    u8"先出完牌的依次为头科、二科、三科，\n最后两家为二落、大落。",
    u8"【牌的大小】\n3最小，依次是4至K、A、2、小王、大王，\n地主叫出的那张牌最大。\n"
    u8"出牌只有一种：点数相同的牌，张数不限；\n2、王和叫出的牌可以顶替其他点数。",
    u8"【压牌】\n跟牌的张数必须与上家相同，\n从小到大每一张都要比上家的大。\n"
    u8"轮到自己时可以不出。\n3只能在手中只剩3时一次出完。",
    u8"【叫盟友】\n买三之后，地主叫一张牌找盟友，\n持有这张牌的玩家就是地主的盟友。\n"
    u8"地主也可以让位，把牌交给下一家叫。",
    u8"【明打与暗打】\n有盟友时，地主选择明打或暗打，\n明打得分翻倍。\n地主也可以不找盟友，一人独打。",
    u8"【计分】\n按地主和盟友的名次计分，输赢相抵。\n独打时地主得头科赢16分，得大落输16分。\n"
    u8"托管出牌的玩家在结算时要受罚。",
};

void RulePage(cairo_t* cr, int w, int h, int page)
{
    TextStyle style;
    style.face = Face::Song;
    style.size = 16;
    style.color = Hex(0x3A2A10);
    std::string text = Str(kRulePages[page]);
    double y = 24;
    size_t start = 0;
    bool first = true;
    while (start <= text.size()) {
        const size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        TextStyle lineStyle = style;
        if (first) {
            lineStyle.face = Face::Hei;
            lineStyle.size = 20;
            lineStyle.color = Hex(0x8A2A10);
        }
        LeftText(cr, line.c_str(), 20, y, lineStyle);
        y += first ? 40 : 30;
        first = false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    (void)w;
    (void)h;
}

std::vector<BoardSpec> Boards()
{
    std::vector<BoardSpec> b = {
        // Frame window.
        {Pack::Frame, u8"Frame_Top", 200, 30, 1, [](cairo_t* cr, int w, int h, int) { FrameStrip(cr, w, h); }},
        {Pack::Frame, u8"FramePatternLeft", 120, 30, 1, [](cairo_t* cr, int w, int h, int) { FrameEnd(cr, w, h, false); }},
        {Pack::Frame, u8"FramePatternRight", 120, 30, 1, [](cairo_t* cr, int w, int h, int) { FrameEnd(cr, w, h, true); }},
        {Pack::Frame, u8"FramePatternMiddle", 60, 30, 1, [](cairo_t* cr, int w, int h, int) { FrameMiddle(cr, w, h); }},
        {Pack::Frame, u8"Frame_Left", 6, 100, 1, Bar(0x185234, 0x185234)},
        {Pack::Frame, u8"Frame_Right", 6, 100, 1, Bar(0x185234, 0x185234)},
        {Pack::Frame, u8"Frame_Bottom", 200, 6, 1, Bar(0x1E6040, 0x123E28)},
        {Pack::Frame, u8"GameIcon", 24, 24, 1, [](cairo_t* cr, int, int, int) {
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
        {Pack::Common, u8"bit_BkgPattern", 64, 64, 1, [](cairo_t* cr, int w, int h, int) { Baize(cr, w, h); }},
        {Pack::Frame, u8"TableHalo", 400, 400, 1, [](cairo_t* cr, int w, int h, int) { Halo(cr, w, h); }},
        {Pack::Frame, u8"TableCornerLT", 48, 48, 1, [](cairo_t* cr, int w, int h, int) { Corner(cr, w, h, false, false); }},
        {Pack::Frame, u8"TableCornerRT", 48, 48, 1, [](cairo_t* cr, int w, int h, int) { Corner(cr, w, h, true, false); }},
        {Pack::Frame, u8"TableCornerLB", 48, 48, 1, [](cairo_t* cr, int w, int h, int) { Corner(cr, w, h, false, true); }},
        {Pack::Frame, u8"TableCornerRB", 48, 48, 1, [](cairo_t* cr, int w, int h, int) { Corner(cr, w, h, true, true); }},
        // Boards and dialogs.
        {Pack::Frame, u8"bit_systemboard", 290, 190, 1, Panel(u8"系统提示")},
        {Pack::Frame, u8"MatchResultDlg", 280, 240, 1, DarkBoard(11, 11, 56, 56)},
        {Pack::Frame, u8"bit_playerdetail", 290, 320, 1, DarkBoard(6, 6, 143, 278)},
        {Pack::Frame, u8"系统信息框模板", 120, 90, 2,
         [](cairo_t* cr, int w, int h, int f) { DialogTemplate(cr, w, h, f, Palette::kFrame); }},
        {Pack::Frame, u8"系统通知框模板", 120, 90, 2,
         [](cairo_t* cr, int w, int h, int f) { DialogTemplate(cr, w, h, f, Hex(0x2F5F8F)); }},
        {Pack::Frame, u8"系统通知框_头像背景", 64, 64, 1, [](cairo_t* cr, int w, int h, int) {
             RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 8);
             FillVertical(cr, 0, h, Hex(0xE8F2FA), Hex(0xB8D0E6));
             RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 8);
             SetColor(cr, Hex(0x5A7A9A));
             cairo_stroke(cr);
         }},
        {Pack::Frame, u8"保险箱广告", 340, 56, 1, [](cairo_t* cr, int w, int h, int) {
             RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 6);
             FillVertical(cr, 0, h, Hex(0xFFF4D0), Hex(0xF2D88A));
             LabelText(cr, w, h, Str(u8"保险箱：银子存得安心，取得放心"), Hex(0x7A4A10), 18);
         }},
        {Pack::Frame, u8"保险箱框线", 340, 2, 1, Bar(0xB9B08F, 0xE8E0C0)},
        {Pack::Frame, u8"Rep_bitBoard", 620, 44, 1, [](cairo_t* cr, int w, int h, int) { DarkPlate(cr, w, h); }},
        {Pack::Frame, u8"Rep_Rrogressbar", 160, 12, 2, [](cairo_t* cr, int w, int h, int f) {
             RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, h / 2.0);
             if (f == 0)
                 FillVertical(cr, 0, h, Hex(0x2A3A30), Hex(0x4A5A50));
             else
                 FillVertical(cr, 0, h, Hex(0xFFE58A), Hex(0xD9921A));
         }},
        // Match list and the player's badge.
        {Pack::Frame, u8"SystemMatchListBar", 250, 330, 1, [](cairo_t* cr, int w, int h, int) {
             // A dark head for the match name, the yellow clock and the portrait; the
             // ranking list below it on a light ground.
             cairo_rectangle(cr, 0, 0, w, h);
             FillVertical(cr, 0, 150, Hex(0x245A3C), Hex(0x12331F));
             cairo_rectangle(cr, 0, 150, w, h - 150);
             SetColor(cr, Hex(0xF4F8EF));
             cairo_fill(cr);
             cairo_rectangle(cr, 0, 149, w, 2);
             SetColor(cr, Palette::kGold);
             cairo_fill(cr);
             cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
             SetColor(cr, Hex(0x5F8F6F));
             cairo_set_line_width(cr, 1);
             cairo_stroke(cr);
             RoundedRect(cr, 10, 94, 52, 52, 6);
             SetColor(cr, Hex(0x3A6A4E));
             cairo_fill(cr);
         }},
        {Pack::Frame, u8"MatchListBlock", 250, 22, 5, [](cairo_t* cr, int w, int h, int f) {
             static const uint32_t kRows[] = {0xFFE9A0, 0xFFFFFF, 0xF1F6EE, 0xE4F0FA, 0xF8E8E0};
             RowBlock(cr, w, h, Hex(kRows[f]), 1.0);
         }},
        {Pack::Frame, u8"bit_Duan", 30, 30, 20, [](cairo_t* cr, int w, int h, int f) { Badge(cr, w, h, f); }},
        {Pack::Common, u8"PlayerBoardSmall", 190, 60, 4, [](cairo_t* cr, int w, int h, int f) { NamePlate(cr, w, h, f); }},
        // Side column.
        {Pack::Chat, u8"bit_SystemBar", 250, 40, 3, [](cairo_t* cr, int w, int h, int f) {
             cairo_rectangle(cr, 0, 0, w, h);
             SetColor(cr, Hex(0xE9EFE4));
             cairo_fill(cr);
             cairo_rectangle(cr, 0.5, f == 0 ? 0.5 : -1, w - 1, f == 2 ? h - 1 : h + 2);
             SetColor(cr, Hex(0x5F8F6F));
             cairo_set_line_width(cr, 1);
             cairo_stroke(cr);
         }},
        {Pack::Chat, u8"SystemOperateBar", 250, 36, 1, Bar(0x3A8A5C, 0x1E5C3A)},
        {Pack::Chat, u8"SystemChatBox1", 250, 160, 1, [](cairo_t* cr, int w, int h, int) {
             cairo_rectangle(cr, 0, 0, w, h);
             SetColor(cr, Hex(0xFBFCF8));
             cairo_fill(cr);
             cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
             SetColor(cr, Hex(0x8FB09A));
             cairo_stroke(cr);
         }},
        {Pack::Chat, u8"SystemChatBox2", 250, 160, 1, [](cairo_t* cr, int w, int h, int) {
             cairo_rectangle(cr, 0, 0, w, h);
             SetColor(cr, Hex(0xF4F8EF));
             cairo_fill(cr);
             cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
             SetColor(cr, Hex(0x8FB09A));
             cairo_stroke(cr);
         }},
        {Pack::Chat, u8"SystemInputBar", 250, 62, 1, Bar(0xD8E6D2, 0xB4CCB0)},
        {Pack::Chat, u8"InputBoxBkg", 60, 24, 1, [](cairo_t* cr, int w, int h, int) {
             RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 4);
             SetColor(cr, Palette::kWhite);
             cairo_fill_preserve(cr);
             SetColor(cr, Hex(0x6F9A7E));
             cairo_set_line_width(cr, 1);
             cairo_stroke(cr);
         }},
        {Pack::Chat, u8"快速设银图标", 24, 24, 1, Role(u8"银", 0x8C969E)},
        {Pack::Chat, u8"保险箱图标", 24, 24, 1, IconOf(Icon::Safe, 0xD9921A)},
        {Pack::Chat, u8"lx系统通知", 40, 16, 1, [](cairo_t* cr, int w, int h, int) {
             RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 3);
             SetColor(cr, Palette::kRed);
             cairo_fill(cr);
             TextStyle style;
             style.size = 11;
             style.color = Palette::kWhite;
             CentredText(cr, Str(u8"系统"), w / 2.0, h / 2.0, style);
         }},
        {Pack::Chat, u8"lx蓝钻", 16, 16, 1, [](cairo_t* cr, int w, int h, int) {
             cairo_move_to(cr, w / 2.0, 1);
             cairo_line_to(cr, w - 1.0, h * 0.4);
             cairo_line_to(cr, w / 2.0, h - 1.0);
             cairo_line_to(cr, 1, h * 0.4);
             cairo_close_path(cr);
             FillVertical(cr, 0, h, Hex(0x9FD8FF), Hex(0x1F5FD0));
         }},
        {Pack::Chat, u8"lx网上充值", 64, 18, 1, [](cairo_t* cr, int w, int h, int) {
             RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 4);
             SetColor(cr, Hex(0xD9921A));
             cairo_fill(cr);
             TextStyle style;
             style.size = 12;
             style.color = Palette::kWhite;
             CentredText(cr, Str(u8"网上充值"), w / 2.0, h / 2.0, style);
         }},
        {Pack::Chat, u8"bitHistoryTitle", 250, 22, 1, Bar(0x3A8A5C, 0x24663F)},
        {Pack::Chat, u8"jf_line", 250, 1, 1, Bar(0xB4CCB0, 0xB4CCB0)},
        // User list.
        {Pack::Chat, u8"SystemUserListBar", 250, 22, 1, Bar(0x3A8A5C, 0x24663F)},
        {Pack::Chat, u8"SystemDivide", 2, 18, 1, [](cairo_t* cr, int, int h, int) {
             cairo_rectangle(cr, 0, 0, 1, h);
             SetColor(cr, Darker(Palette::kFrame, 0.4));
             cairo_fill(cr);
             cairo_rectangle(cr, 1, 0, 1, h);
             SetColor(cr, Palette::kWhite, 0.5);
             cairo_fill(cr);
         }},
        {Pack::Chat, u8"UserListBlock", 250, 22, 3, [](cairo_t* cr, int w, int h, int f) {
             static const uint32_t kRows[] = {0xDDEFFF, 0xFFE9A0, 0xFFFFFF};
             RowBlock(cr, w, h, Hex(kRows[f]), 1.0);
         }},
        {Pack::Chat, u8"滚动角", 16, 16, 1, [](cairo_t* cr, int w, int h, int) { Track(cr, w, h); }},
        {Pack::Chat, u8"bit_LookOn", 22, 16, 1, [](cairo_t* cr, int w, int h, int) {
             cairo_save(cr);
             cairo_translate(cr, w / 2.0, h / 2.0);
             cairo_scale(cr, w / 2.0 - 1, h / 2.0 - 2);
             cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
             cairo_restore(cr);
             SetColor(cr, Palette::kWhite);
             cairo_fill(cr);
             cairo_arc(cr, w / 2.0, h / 2.0, h * 0.3, 0, 2 * M_PI);
             SetColor(cr, Hex(0x2F67B5));
             cairo_fill(cr);
         }},
        // Scroll bars and the splitter.
        {Pack::Frame, u8"ScrollBar_VertBack", 16, 64, 1, [](cairo_t* cr, int w, int h, int) { Track(cr, w, h); }},
        {Pack::Frame, u8"ScrollBar_HorzBack", 64, 16, 1, [](cairo_t* cr, int w, int h, int) { Track(cr, w, h); }},
        {Pack::Frame, u8"ScrollBar_VertBtn", 16, 40, 3, [](cairo_t* cr, int w, int h, int f) { Thumb(cr, w, h, f); }},
        {Pack::Frame, u8"ScrollBar_HorzBtn", 40, 16, 3, [](cairo_t* cr, int w, int h, int f) { Thumb(cr, w, h, f); }},
        {Pack::Frame, u8"ScrollBar_VertPattern", 8, 8, 1, [](cairo_t* cr, int w, int h, int) { Grip(cr, w, h, true); }},
        {Pack::Frame, u8"ScrollBar_HorzPattern", 8, 8, 1, [](cairo_t* cr, int w, int h, int) { Grip(cr, w, h, false); }},
        {Pack::Frame, u8"左右分隔条_bg", 8, 100, 1, Bar(0x2F7A4E, 0x185234)},
        {Pack::Frame, u8"箭头右", 8, 40, 2, [](cairo_t* cr, int w, int h, int f) { Arrow(cr, w, h, f, Icon::Right); }},
        {Pack::Frame, u8"箭头左", 8, 40, 2, [](cairo_t* cr, int w, int h, int f) { Arrow(cr, w, h, f, Icon::Left); }},
        // Card table boxes and icons.
        {Pack::Common, u8"比赛信息框", 220, 110, 1, [](cairo_t* cr, int w, int h, int) { DarkPlate(cr, w, h); }},
        {Pack::Common, u8"结算框_优化1", 520, 330, 1, ResultBox(u8"本局结算")},
        {Pack::Common, u8"结算框_优化2", 520, 330, 1, ResultBox(u8"本局结算（地主独打）")},
        {Pack::Common, u8"bit_gamesetboard", 270, 220, 1, Panel(u8"游戏设置")},
        {Pack::Common, u8"复选框", 16, 16, 2, [](cairo_t* cr, int w, int h, int f) { CheckBoxFrame(cr, w, h, f); }},
        {Pack::Common, u8"语音框_1", 200, 53, 1, [](cairo_t* cr, int w, int h, int) {
             RoundedRect(cr, 0.5, 0.5, w - 1, h + 12, 10);
             FillVertical(cr, 0, h, Hex(0x3A8A5C), Hex(0xF3EEDC));
             LabelText(cr, w, 34, Str(u8"语音短句"), Palette::kWhite, 16);
         }},
        {Pack::Common, u8"语音框_2", 200, 20, 1, [](cairo_t* cr, int w, int h, int) {
             cairo_rectangle(cr, 0.5, 0, w - 1, h);
             SetColor(cr, Palette::kPanel);
             cairo_fill(cr);
             cairo_move_to(cr, 0.5, 0);
             cairo_line_to(cr, 0.5, h);
             cairo_move_to(cr, w - 0.5, 0);
             cairo_line_to(cr, w - 0.5, h);
             SetColor(cr, Hex(0x2F6F4A));
             cairo_stroke(cr);
         }},
        {Pack::Common, u8"语音框_3", 200, 19, 1, [](cairo_t* cr, int w, int h, int) {
             RoundedRect(cr, 0.5, -12, w - 1, h + 11.5, 10);
             SetColor(cr, Palette::kPanel);
             cairo_fill_preserve(cr);
             SetColor(cr, Hex(0x2F6F4A));
             cairo_stroke(cr);
         }},
        {Pack::Common, u8"icon_地主", 34, 34, 1, Role(u8"地", 0xC23B2E)},
        {Pack::Common, u8"icon_老炮", 34, 34, 1, Role(u8"炮", 0xD9921A)},
        {Pack::Common, u8"icon_农民", 34, 34, 1, Role(u8"农", 0x2E7D4F)},
        {Pack::Common, u8"icon_问号", 34, 34, 1, Role(u8"?", 0x6A7A8A)},
        {Pack::Common, u8"icon_老炮_F", 24, 24, 1, Role(u8"炮", 0xD9921A)},
        {Pack::Common, u8"icon_农民_F", 24, 24, 1, Role(u8"农", 0x2E7D4F)},
        {Pack::Common, u8"icon_问号_F", 24, 24, 1, Role(u8"?", 0x6A7A8A)},
        {Pack::Common, u8"ico_King", 26, 22, 1, [](cairo_t* cr, int w, int h, int) { Crown(cr, w, h); }},
        {Pack::Common, u8"ico_Soldier", 22, 24, 1, [](cairo_t* cr, int w, int h, int) { Shield(cr, w, h); }},
        {Pack::Common, u8"图标_胜败", 60, 60, 2, [](cairo_t* cr, int w, int h, int f) {
             RoleIcon(cr, w, h, f == 0 ? u8"胜" : u8"败", f == 0 ? Hex(0xC23B2E) : Hex(0x5A6A7A));
         }},
        {Pack::Common, u8"chat", 187, 140, 5, [](cairo_t* cr, int w, int h, int f) { Bubble(cr, w, h, f); }},
        {Pack::Rule, u8"PL_RuleBG", 560, 420, 1, Panel(u8"游戏规则", 40)},
    };
    for (int page = 0; page < 6; ++page) {
        static const char8_t* const kNames[] = {u8"Rule1", u8"Rule2", u8"Rule3", u8"Rule4", u8"Rule5", u8"Rule6"};
        b.push_back({Pack::Rule, kNames[page], 400, 300, 1,
                     [page](cairo_t* cr, int w, int h, int) { RulePage(cr, w, h, page); }});
    }
    // The character pictures as skin images, by id and kind.
    for (int id = 0; id < 2; ++id) {
        static const int kSizes[3][2] = {{32, 32}, {48, 48}, {135, 270}};
        for (int kind = 1; kind <= 3; ++kind) {
            static char8_t names[2][3][32];
            std::snprintf(reinterpret_cast<char*>(names[id][kind - 1]), 32, "Character%dType%d", id, kind);
            b.push_back({Pack::Frame, names[id][kind - 1], kSizes[kind - 1][0], kSizes[kind - 1][1], 1,
                         [id](cairo_t* cr, int w, int h, int) { Character(cr, w, h, id == 1); }});
        }
    }
    return b;
}

} // namespace

void DrawBoards(SkinOutput& out)
{
    for (const BoardSpec& s : Boards()) {
        Picture picture(s.width, s.height, s.frames, [&s](cairo_t* cr, int f) { s.draw(cr, s.width, s.height, f); });
        out.Image(s.pack, s.name, picture);
    }
}

void DrawCharacterFiles(SkinOutput& out)
{
    static const struct {
        const char8_t* file;
        int w, h;
    } kFiles[] = {{u8"32x32.png", 32, 32}, {u8"48x48.png", 48, 48}, {u8"135x270.png", 135, 270}};
    for (int id = 0; id < 2; ++id)
        for (const auto& f : kFiles) {
            Picture picture(f.w, f.h, 1, [&](cairo_t* cr, int) { Character(cr, f.w, f.h, id == 1); });
            const Text folder = u8"Share/Image/Character/" + Text(id == 0 ? u8"0" : u8"1") + u8"/";
            out.HallPng(folder + f.file, picture);
        }
}
