// The chat emoticons: "pqf" + name is the animation (48 x 48 cells), "pqfs" + name the
// picker's 32 x 32 picture; the face index lists every name with its frame count. Each
// name has its own expression, or an object where the name is one.

#include "tools/skingen/Faces.h"

#include "tools/skingen/Cards.h"
#include "tools/skingen/Widgets.h"
#include "platform/win/Gbk.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

enum Eyes { Dot, Happy, Cross, Hearts, Shut, Wide, Cool, Sideways, Spiral, Stars };
enum Mouth { Smile, Frown, Open, Flat, Grin, Small, Tongue, Zip, Wavy, Pout };
// What is drawn with the face, or instead of it.
enum Mark {
    None, Tears, Sweat, Blush, Angry, Question, Exclaim, Zzz, Nose, Cigarette, Bleed, Brick, Coins, Kiss,
    Ghost, Finger, Thumb, NoSign, HeartMark, Helmet, Hat, WhiteFlag, Hands, Clap, Wave, Hammer, Party, Sick,
    Fire, Green, Ear,
    // Objects (no face).
    ObjHeart, ObjBroken, ObjRose, ObjWilted, ObjMoon, ObjSun, ObjBomb, ObjGift, ObjPoo, ObjPhone, ObjClock,
    ObjPig, ObjCards, ObjWinHand, ObjGold
};

struct FaceSpec {
    const char8_t* name;
    Eyes eyes;
    Mouth mouth;
    Mark mark;
};

// The chat bar's emoticon codes without their '#', in the card table's order.
// clang-format off
const FaceSpec kFaces[] = {
    {u8"嗯哈", Happy, Open, None},        {u8"白眼", Sideways, Flat, None},   {u8"坏笑", Happy, Grin, Blush},
    {u8"抽烟", Shut, Flat, Cigarette},    {u8"呲牙", Happy, Grin, None},      {u8"大哭", Shut, Open, Tears},
    {u8"调皮", Happy, Tongue, None},      {u8"发怒", Dot, Frown, Angry},      {u8"飞吻", Happy, Pout, Kiss},
    {u8"流汗", Dot, Flat, Sweat},         {u8"惊吓", Wide, Open, Exclaim},    {u8"囧囧", Dot, Frown, Sweat},
    {u8"耍酷", Cool, Smile, None},        {u8"犯困", Shut, Small, Zzz},       {u8"鼻血", Hearts, Open, Bleed},
    {u8"拍砖", Dot, Frown, Brick},        {u8"爱钱", Stars, Grin, Coins},     {u8"好色", Hearts, Open, None},
    {u8"好衰", Shut, Wavy, Tears},        {u8"呕吐", Shut, Open, Green},      {u8"微笑", Happy, Smile, None},
    {u8"委屈", Dot, Pout, Tears},         {u8"疑问", Dot, Small, Question},   {u8"头晕", Spiral, Wavy, None},
    {u8"再见", Happy, Smile, Wave},       {u8"安静", Dot, Small, Finger},     {u8"鄙视", Sideways, Frown, None},
    {u8"害羞", Happy, Small, Blush},      {u8"魂魄", Cross, Open, Ghost},     {u8"加油", Dot, Open, Fire},
    {u8"抠鼻", Shut, Flat, Nose},         {u8"佩服", Wide, Smile, Thumb},     {u8"睡觉", Shut, Small, Zzz},
    {u8"捂耳", Shut, Frown, Ear},         {u8"邪恶", Sideways, Grin, Angry},  {u8"不行", Dot, Frown, NoSign},
    {u8"好的", Happy, Smile, Thumb},      {u8"爱心", Dot, Smile, ObjHeart},   {u8"安慰", Happy, Smile, HeartMark},
    {u8"抱歉", Shut, Frown, Sweat},       {u8"闭嘴", Dot, Zip, None},         {u8"便便", Dot, Smile, ObjPoo},
    {u8"财神", Happy, Grin, Hat},         {u8"打牌", Dot, Smile, ObjCards},   {u8"大兵", Dot, Flat, Helmet},
    {u8"呆住", Wide, Flat, None},         {u8"电话", Dot, Smile, ObjPhone},   {u8"凋谢", Dot, Smile, ObjWilted},
    {u8"恭喜", Happy, Grin, Hands},       {u8"鼓掌", Happy, Open, Clap},      {u8"胡牌", Dot, Smile, ObjWinHand},
    {u8"饥饿", Dot, Open, Sweat},         {u8"惊愕", Wide, Open, None},       {u8"礼物", Dot, Smile, ObjGift},
    {u8"没钱", Shut, Frown, Tears},       {u8"玫瑰", Dot, Smile, ObjRose},    {u8"敲打", Dot, Frown, Hammer},
    {u8"庆祝", Happy, Open, Party},       {u8"弱小", Dot, Pout, Sweat},       {u8"生病", Shut, Wavy, Sick},
    {u8"生气", Dot, Frown, Angry},        {u8"胜利", Happy, Grin, Thumb},     {u8"时间", Dot, Smile, ObjClock},
    {u8"太阳", Dot, Smile, ObjSun},       {u8"偷笑", Happy, Small, Blush},    {u8"投降", Shut, Frown, WhiteFlag},
    {u8"握手", Dot, Smile, Hands},        {u8"无聊", Sideways, Flat, None},   {u8"无奈", Shut, Wavy, Sweat},
    {u8"羡慕", Stars, Open, None},        {u8"心碎", Dot, Smile, ObjBroken},  {u8"摇头", Shut, Frown, Wave},
    {u8"有钱", Dot, Smile, ObjGold},      {u8"月亮", Dot, Smile, ObjMoon},    {u8"炸弹", Dot, Smile, ObjBomb},
    {u8"咒骂", Dot, Grin, Angry},         {u8"猪头", Dot, Smile, ObjPig},
};
// clang-format on
constexpr int kFaceFrames = 3;

const Rgb kInkBrown = Hex(0x3A2410);

void Circle(cairo_t* cr, double x, double y, double r)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
}

void HeartShape(cairo_t* cr, double cx, double cy, double s)
{
    cairo_move_to(cr, cx, cy + s * 0.5);
    cairo_curve_to(cr, cx - s * 0.6, cy, cx - s * 0.5, cy - s * 0.55, cx, cy - s * 0.2);
    cairo_curve_to(cr, cx + s * 0.5, cy - s * 0.55, cx + s * 0.6, cy, cx, cy + s * 0.5);
    cairo_close_path(cr);
}

void Eye(cairo_t* cr, Eyes eyes, double x, double y, double r, bool blink, bool left)
{
    SetColor(cr, kInkBrown);
    cairo_set_line_width(cr, std::max(1.0, r * 0.5));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (blink && eyes != Cool && eyes != Hearts && eyes != Spiral && eyes != Stars && eyes != Cross)
        eyes = Shut;
    switch (eyes) {
    case Happy:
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
        Circle(cr, x + r * 0.45, y - r * 0.3, r * 0.45);
        cairo_fill(cr);
        break;
    case Spiral:
        cairo_set_line_width(cr, std::max(0.8, r * 0.3));
        for (double a = 0; a < 4 * M_PI; a += 0.3) {
            const double rr = r * a / (4 * M_PI);
            cairo_line_to(cr, x + rr * std::cos(a), y + rr * std::sin(a));
        }
        cairo_stroke(cr);
        break;
    case Stars:
        SetColor(cr, Hex(0xF2A000));
        for (int i = 0; i < 10; ++i) {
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
        Circle(cr, cx + r * 0.1, cy + r * 0.3, r * 0.14 * open);
        SetColor(cr, Hex(0xFF5A7A));
        cairo_fill(cr);
        break;
    case Zip:
        cairo_move_to(cr, cx - r * 0.35, cy + r * 0.2);
        cairo_line_to(cr, cx + r * 0.35, cy + r * 0.2);
        cairo_stroke(cr);
        for (int i = -2; i <= 2; ++i) {
            cairo_move_to(cr, cx + i * r * 0.13, cy + r * 0.12);
            cairo_line_to(cr, cx + i * r * 0.13, cy + r * 0.28);
        }
        cairo_set_line_width(cr, std::max(0.8, r * 0.05));
        cairo_stroke(cr);
        break;
    case Wavy:
        cairo_move_to(cr, cx - r * 0.35, cy + r * 0.2);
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

void TextMark(cairo_t* cr, const char8_t* text, double x, double y, double size, Rgb color)
{
    TextStyle style;
    style.size = size;
    style.bold = true;
    style.color = color;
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

// A mark drawn over (or beside) the face of radius r centred on (cx, cy).
void MarkOf(cairo_t* cr, Mark mark, double cx, double cy, double r, int frame)
{
    const double bob = frame == 1 ? -r * 0.08 : 0;
    switch (mark) {
    case Tears:
        SetColor(cr, Hex(0x4AA8FF));
        Circle(cr, cx - r * 0.4, cy + r * (0.05 + 0.15 * frame), r * 0.12);
        Circle(cr, cx + r * 0.4, cy + r * (0.2 + 0.1 * frame), r * 0.12);
        cairo_fill(cr);
        break;
    case Sweat:
        SetColor(cr, Hex(0x6AC0FF));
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
        cairo_rectangle(cr, cx + r * 0.75, cy + r * 0.2, r * 0.1, r * 0.12);
        SetColor(cr, Hex(0xFF5A20));
        cairo_fill(cr);
        SetColor(cr, Hex(0xB0B0B0), 0.8);
        Circle(cr, cx + r * 0.9, cy - r * (0.1 + 0.15 * frame), r * 0.12);
        cairo_fill(cr);
        break;
    case Bleed:
        SetColor(cr, Palette::kRed);
        cairo_rectangle(cr, cx - r * 0.15, cy + r * 0.0, r * 0.08, r * (0.25 + 0.1 * frame));
        cairo_rectangle(cr, cx + r * 0.07, cy + r * 0.0, r * 0.08, r * (0.3 + 0.1 * frame));
        cairo_fill(cr);
        break;
    case Brick:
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
        cairo_rectangle(cr, cx + r * 0.42, cy - r * 0.75 + bob * 2, r * 0.56, r * 0.35);
        cairo_fill(cr);
        break;
    case Thumb:
    case Hands:
    case Clap:
    case Wave:
        SetColor(cr, Hex(0xF6C89A));
        Circle(cr, cx + r * 0.75, cy + r * 0.55 + bob, r * 0.25);
        if (mark == Clap || mark == Hands)
            Circle(cr, cx - r * 0.75, cy + r * 0.55 - bob, r * 0.25);
        cairo_fill_preserve(cr);
        SetColor(cr, Hex(0xA07040));
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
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
            SetColor(cr, Hex(kColors[(i + frame) % 4]));
            Circle(cr, cx + r * std::cos(i * 1.05) * 1.0, cy - r * 0.9 + r * 0.15 * ((i + frame) % 3), r * 0.08);
            cairo_fill(cr);
        }
        break;
    case Sick:
        cairo_rectangle(cr, cx - r * 0.5, cy + r * 0.1, r * 1.0, r * 0.35);
        SetColor(cr, Palette::kWhite);
        cairo_fill(cr);
        break;
    case Fire:
        cairo_move_to(cr, cx + r * 0.75, cy - r * 1.05 + bob);
        cairo_curve_to(cr, cx + r * 1.05, cy - r * 0.6, cx + r * 0.95, cy - r * 0.3, cx + r * 0.75, cy - r * 0.3);
        cairo_curve_to(cr, cx + r * 0.55, cy - r * 0.3, cx + r * 0.45, cy - r * 0.6, cx + r * 0.75, cy - r * 1.05 + bob);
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
    default:
        break;
    }
}

// An object emoticon filling the square of `size` at (x, y).
void ObjectOf(cairo_t* cr, Mark mark, double x, double y, double size, int frame)
{
    const double cx = x + size / 2, cy = y + size / 2 + (frame == 1 ? -size * 0.04 : 0), r = size * 0.42;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    switch (mark) {
    case ObjHeart:
    case ObjBroken:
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
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        break;
    case ObjSun:
        SetColor(cr, Hex(0xFFB020));
        cairo_set_line_width(cr, std::max(1.5, r * 0.12));
        for (int i = 0; i < 8; ++i) {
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
        Circle(cr, cx - r * 0.25, cy - r * 0.5, r * 0.22);
        Circle(cr, cx + r * 0.25, cy - r * 0.5, r * 0.22);
        cairo_fill(cr);
        break;
    case ObjPoo:
        for (int i = 0; i < 3; ++i) {
            const double w = r * (0.9 - i * 0.25);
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
            cairo_translate(cr, cx, cy + r * 0.7);
            cairo_rotate(cr, (i - 1) * 0.35 + (frame == 1 ? 0.05 : 0));
            cairo_translate(cr, -r * 0.4, -r * 1.5);
            DrawCardFace(cr, int(r * 0.8), int(r * 1.1), values[i]);
            cairo_restore(cr);
        }
        break;
    }
    case ObjGold:
        Coin(cr, cx - r * 0.35, cy + r * 0.3, r * 0.45);
        Coin(cr, cx + r * 0.35, cy + r * 0.3, r * 0.45);
        Coin(cr, cx, cy - r * 0.3 + (frame == 1 ? -r * 0.1 : 0), r * 0.45);
        break;
    default:
        break;
    }
}

// One face in a square of `size` at (x, y): frame 1 bobs up, frame 2 blinks.
void FaceFrame(cairo_t* cr, double x, double y, double size, const FaceSpec& face, int frame)
{
    if (face.mark >= ObjHeart) {
        ObjectOf(cr, face.mark, x, y, size, frame);
        return;
    }
    const double r = size * 0.4;
    const double cx = x + size / 2, cy = y + size / 2 + 1 + (frame == 1 ? -size * 0.04 : 0);
    Circle(cr, cx, cy, r);
    const bool angry = face.mark == Angry, sick = face.mark == Sick || face.mark == Green;
    const Rgb outer = angry ? Hex(0xF06A3A) : sick ? Hex(0xC8D87A) : Hex(0xF7B733);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.4, r * 0.1, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.97, 0.78);
    cairo_pattern_add_color_stop_rgb(p, 1, outer.r, outer.g, outer.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColor(cr, Hex(0xA8700A));
    cairo_set_line_width(cr, std::max(1.0, size * 0.03));
    cairo_stroke(cr);
    const double er = r * 0.16;
    Eye(cr, face.eyes, cx - r * 0.38, cy - r * 0.15, er, frame == 2, true);
    Eye(cr, face.eyes, cx + r * 0.38, cy - r * 0.15, er, frame == 2, false);
    MouthOf(cr, face.mouth, cx, cy + r * 0.35, r, frame);
    MarkOf(cr, face.mark, cx, cy, r, frame);
}

std::string Gbk(const char8_t* text)
{
    std::string gbk;
    if (!Utf8ToGbk(Str(text), gbk))
        throw std::runtime_error(std::string("no GBK form: ") + Str(text));
    return gbk;
}

} // namespace

void DrawFaces(SkinOutput& out)
{
    std::string index;
    for (const FaceSpec& face : kFaces) {
        const Text name = face.name;
        Picture animation(48, 48, kFaceFrames, [&face, &name](cairo_t* cr, int f) {
            FaceFrame(cr, 5, 0, 38, face, f);
            TextStyle style;
            style.size = 10;
            style.bold = true;
            style.color = Palette::kWhite;
            style.outline = 1.2;
            style.outlineColor = kInkBrown;
            CentredText(cr, Str(name), 24, 42, style);
        });
        animation.SetDelays({400, 300, 200});
        out.Image(Pack::Faces, u8"pqf" + name, animation);
        Picture small(32, 32, 1, [&face](cairo_t* cr, int) { FaceFrame(cr, 0, 0, 32, face, 0); });
        out.Image(Pack::SmallFaces, u8"pqfs" + name, small);
        index += Gbk(name.c_str()) + "=" + std::to_string(kFaceFrames) + "|";
    }
    out.Data(Pack::SmallFaces, u8"表情索引.text", std::vector<uint8_t>(index.begin(), index.end()));
}
