// Boards, dialog templates and the card table's boxes and icons.

#include "tools/skingen/Boards.h"

#include "tools/skingen/BoardList.h"
#include "tools/skingen/Boxes.h"

#include <cmath>

namespace {

void DarkPlate(cairo_t* cr, int w, int h)
{
    RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 8);
    SetColor(cr, Hex(0x0C2416), 0.82);
    cairo_fill_preserve(cr);
    SetColor(cr, Palette::kGold, 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// The safe box's balance frame: a group box whose top rule leaves room for the caption the
// dialog writes over its left end, tall enough for the balance inside it.
void SafeBoxFrame(cairo_t* cr, int w, int h, int)
{
    const double top = 6.5, captionEnd = 132, radius = 4;
    cairo_new_path(cr);
    cairo_move_to(cr, captionEnd, top);
    cairo_line_to(cr, w - 0.5 - radius, top);
    cairo_arc(cr, w - 0.5 - radius, top + radius, radius, -M_PI / 2, 0);
    cairo_line_to(cr, w - 0.5, h - 0.5 - radius);
    cairo_arc(cr, w - 0.5 - radius, h - 0.5 - radius, radius, 0, M_PI / 2);
    cairo_line_to(cr, 0.5 + radius, h - 0.5);
    cairo_arc(cr, 0.5 + radius, h - 0.5 - radius, radius, M_PI / 2, M_PI);
    cairo_line_to(cr, 0.5, top + radius);
    cairo_arc(cr, 0.5 + radius, top + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_line_to(cr, 4, top);
    SetColor(cr, Hex(0xB9B08F));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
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

// A chat bubble's tail: two points on the body's edge, in the order the outline passes them
// (clockwise from the top-left corner), and the tip between them.
struct BubbleTail {
    enum Side { Top, Right, Bottom, Left } side;
    double ax, ay, bx, by, tipX, tipY;
};

struct BubbleShape {
    double x, y, w, h; // the body
    BubbleTail tail;
};

// The seats draw these frames: 0 the own seat (above left of its plate) and the right seat,
// 1 the right top seat (below right of it), 3 the left seat, 4 the left top seat; 2 is spare.
// The body keeps the text canvas's 155 x 75 middle (16 .. 171, 32.5 .. 107.5) inside it.
const BubbleShape kBubbles[5] = {
    {12, 8, 163, 104, {BubbleTail::Bottom, 156, 112, 130, 112, 180, 137}},
    {12, 30, 163, 98, {BubbleTail::Top, 31, 30, 57, 30, 7, 4}},
    {12, 30, 163, 98, {BubbleTail::Top, 81, 30, 106, 30, 93.5, 3}},
    {12, 12, 163, 106, {BubbleTail::Left, 12, 104, 12, 80, 2, 134}},
    {12, 30, 163, 98, {BubbleTail::Top, 130, 30, 156, 30, 180, 4}},
};

// The body's rounded outline with the tail let into its side, one path, so that the rim runs
// around both.
void BubblePath(cairo_t* cr, const BubbleShape& b)
{
    const double r = 14, right = b.x + b.w, bottom = b.y + b.h;
    const BubbleTail& t = b.tail;
    auto tail = [&](BubbleTail::Side side) {
        if (t.side != side)
            return;
        cairo_line_to(cr, t.ax, t.ay);
        cairo_line_to(cr, t.tipX, t.tipY);
        cairo_line_to(cr, t.bx, t.by);
    };
    cairo_new_path(cr);
    cairo_arc(cr, b.x + r, b.y + r, r, M_PI, 1.5 * M_PI);
    tail(BubbleTail::Top);
    cairo_arc(cr, right - r, b.y + r, r, 1.5 * M_PI, 2 * M_PI);
    tail(BubbleTail::Right);
    cairo_arc(cr, right - r, bottom - r, r, 0, 0.5 * M_PI);
    tail(BubbleTail::Bottom);
    cairo_arc(cr, b.x + r, bottom - r, r, 0.5 * M_PI, M_PI);
    tail(BubbleTail::Left);
    cairo_close_path(cr);
}

void Bubble(cairo_t* cr, int, int, int frame)
{
    const BubbleShape& b = kBubbles[frame];
    BubblePath(cr, b);
    FillVertical(cr, b.y, b.h, Hex(0x1A4028), Hex(0x10301C), 0.9);
    BubblePath(cr, b);
    SetColor(cr, Palette::kGold, 0.95);
    cairo_set_line_width(cr, 1.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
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

// The title strip of the notice board and the result boxes, whose texts begin below it.
constexpr double kBoardTitle = 36;

BoardDraw NoticeBoard(const char8_t* title)
{
    return [title](cairo_t* cr, int w, int h, int) { BoardGround(cr, w, h, Str(title), kBoardTitle); };
}

// A dark board with a green well where the client draws a picture.
BoardDraw PictureBoard(double wellX, double wellY, double wellW, double wellH)
{
    return [=](cairo_t* cr, int w, int h, int) {
        BoardGround(cr, w, h);
        BoardWell(cr, wellX, wellY, wellW, wellH, Well::Picture);
    };
}

// The voice box is three pieces of one board, from its top down: the head with the title, a
// slice of the middle that the box stretches to its list, and the foot. Each is cut from a
// board as tall as `kVoiceBoard`; its list of phrases, from 47 px down, lies in the well.
constexpr double kVoiceBoard = 400, kVoiceTitle = 40;

void VoiceBoxPart(cairo_t* cr, int w, double top)
{
    cairo_translate(cr, 0, top);
    BoardGround(cr, w, kVoiceBoard, Str(u8"语音短句"), kVoiceTitle);
    BoardWell(cr, kBoardRim, kVoiceTitle + 2, w - 2 * kBoardRim, kVoiceBoard - kVoiceTitle - 2 - kBoardRim, Well::Text);
}

// The result box: a title strip, a header row and a band per chair row (rows 38 pixels
// apart from y = 68, as the box lays them out).
BoardDraw ResultBox(const char8_t* title)
{
    return [title](cairo_t* cr, int w, int h, int) {
        BoardGround(cr, w, h, Str(title), kBoardTitle);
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

} // namespace

void DrawBoards(SkinOutput& out)
{
    DrawBoardList(
        out,
        {
            // Boards and dialogs.
            // Dark: the notices on it are written in white.
            {Pack::Frame, u8"bit_systemboard", 290, 190, 1, NoticeBoard(u8"系统提示")},
            {Pack::Frame, u8"MatchResultDlg", 280, 240, 1, PictureBoard(11, 11, 56, 56)},
            // The well ends under the picture's right edge (x = 145), where the detail texts begin.
            {Pack::Frame, u8"bit_playerdetail", 330, 320, 1, PictureBoard(6, 6, 138, 278)},
            // The message boxes and the request boxes are dialogs of one look.
            {Pack::Frame, u8"系统信息框模板", 120, 90, 2, DialogTemplate},
            {Pack::Frame, u8"系统通知框模板", 120, 90, 2, DialogTemplate},
            {Pack::Frame, u8"系统通知框_头像背景", 64, 64, 1,
             [](cairo_t* cr, int w, int h, int) { DialogFaceGround(cr, w, h); }},
            {Pack::Frame, u8"保险箱广告", 340, 56, 1,
             [](cairo_t* cr, int w, int h, int) {
                 RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 6);
                 FillVertical(cr, 0, h, Hex(0xFFF4D0), Hex(0xF2D88A));
                 LabelText(cr, w, h, Str(u8"保险箱：银子存得安心，取得放心"), Hex(0x7A4A10), 18);
             }},
            {Pack::Frame, u8"保险箱框线", 356, 44, 1, SafeBoxFrame},
            {Pack::Frame, u8"Rep_bitBoard", 620, 44, 1, [](cairo_t* cr, int w, int h, int) { DarkPlate(cr, w, h); }},
            {Pack::Frame, u8"Rep_Rrogressbar", 400, 12, 2,
             [](cairo_t* cr, int w, int h, int f) {
                 RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, h / 2.0);
                 if (f == 0)
                     FillVertical(cr, 0, h, Hex(0x2A3A30), Hex(0x4A5A50));
                 else
                     FillVertical(cr, 0, h, Hex(0xFFE58A), Hex(0xD9921A));
             }},
            // Card table boxes and icons.
            // 44 high: the hands stand 44 pixels in from the table's edges, clear of the plates.
            {Pack::Common, u8"PlayerBoardSmall", 190, 44, 4,
             [](cairo_t* cr, int w, int h, int f) { NamePlate(cr, w, h, f); }},
            {Pack::Common, u8"比赛信息框", 220, 110, 1, [](cairo_t* cr, int w, int h, int) { DarkPlate(cr, w, h); }},
            {Pack::Common, u8"结算框_优化1", 520, 330, 1, ResultBox(u8"本局结算")},
            {Pack::Common, u8"结算框_优化2", 520, 330, 1, ResultBox(u8"本局结算（地主独打）")},
            {Pack::Common, u8"bit_gamesetboard", 270, 220, 1, Panel(u8"游戏设置")},
            {Pack::Common, u8"复选框", 16, 16, 2, [](cairo_t* cr, int w, int h, int f) { CheckBoxFrame(cr, w, h, f); }},
            {Pack::Common, u8"语音框_1", 200, 53, 1, [](cairo_t* cr, int w, int, int) { VoiceBoxPart(cr, w, 0); }},
            {Pack::Common, u8"语音框_2", 200, 20, 1,
             [](cairo_t* cr, int w, int, int) { VoiceBoxPart(cr, w, -kVoiceBoard / 2); }},
            {Pack::Common, u8"语音框_3", 200, 19, 1,
             [](cairo_t* cr, int w, int h, int) { VoiceBoxPart(cr, w, h - kVoiceBoard); }},
            {Pack::Common, u8"icon_地主", 34, 34, 1, Role(u8"地", 0xC23B2E)},
            {Pack::Common, u8"icon_老炮", 34, 34, 1, Role(u8"炮", 0xD9921A)},
            {Pack::Common, u8"icon_农民", 34, 34, 1, Role(u8"农", 0x2E7D4F)},
            {Pack::Common, u8"icon_问号", 34, 34, 1, Role(u8"?", 0x6A7A8A)},
            {Pack::Common, u8"icon_老炮_F", 24, 24, 1, Role(u8"炮", 0xD9921A)},
            {Pack::Common, u8"icon_农民_F", 24, 24, 1, Role(u8"农", 0x2E7D4F)},
            {Pack::Common, u8"icon_问号_F", 24, 24, 1, Role(u8"?", 0x6A7A8A)},
            {Pack::Common, u8"ico_King", 26, 22, 1, [](cairo_t* cr, int w, int h, int) { Crown(cr, w, h); }},
            {Pack::Common, u8"ico_Soldier", 22, 24, 1, [](cairo_t* cr, int w, int h, int) { Shield(cr, w, h); }},
            {Pack::Common, u8"图标_胜败", 60, 60, 2,
             [](cairo_t* cr, int w, int h, int f) {
                 RoundBadge(cr, w, h, Str(f == 0 ? u8"胜" : u8"败"), f == 0 ? Hex(0xC23B2E) : Hex(0x5A6A7A));
             }},
            {Pack::Common, u8"chat", 187, 140, 5, [](cairo_t* cr, int w, int h, int f) { Bubble(cr, w, h, f); }},
        });
}
