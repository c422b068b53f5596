// The side column: its bars, the user list, the match list, scroll bars and the splitter.

#include "tools/skingen/SideColumn.h"

#include "tools/skingen/BoardList.h"

#include <cmath>

namespace {

void ChatGround(cairo_t* cr, int w, int h, bool bTop)
{
    cairo_rectangle(cr, 0, 0, w, h);
    SetColor(cr, Hex(0xF8FAF4));
    cairo_fill(cr);
    cairo_move_to(cr, 0.5, h);
    cairo_line_to(cr, 0.5, bTop ? 0.5 : 0);
    if (bTop)
        cairo_line_to(cr, w - 0.5, 0.5);
    else
        cairo_move_to(cr, w - 0.5, 0);
    cairo_line_to(cr, w - 0.5, h);
    SetColor(cr, Hex(0x8FB09A));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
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

// A header's column divider: a dark line beside a light one.
void Divider(cairo_t* cr, int h)
{
    cairo_rectangle(cr, 0, 0, 1, h);
    SetColor(cr, Darker(Palette::kFrame, 0.4));
    cairo_fill(cr);
    cairo_rectangle(cr, 1, 0, 1, h);
    SetColor(cr, Palette::kWhite, 0.5);
    cairo_fill(cr);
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

} // namespace

void DrawSideColumn(SkinOutput& out)
{
    DrawBoardList(
        out, {
                 // Match list and the player's badge.
                 {Pack::Frame, u8"SystemMatchListBar", 250, 330, 1,
                  [](cairo_t* cr, int w, int h, int) {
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
                 {Pack::Frame, u8"MatchListBlock", 250, 22, 5,
                  [](cairo_t* cr, int w, int h, int f) {
                      static const uint32_t kRows[] = {0xFFE9A0, 0xFFFFFF, 0xF1F6EE, 0xE4F0FA, 0xF8E8E0};
                      RowBlock(cr, w, h, Hex(kRows[f]), 1.0);
                  }},
                 {Pack::Frame, u8"bit_Duan", 30, 30, 20, [](cairo_t* cr, int w, int h, int f) { Badge(cr, w, h, f); }},
                 // Side column.
                 {Pack::Chat, u8"bit_SystemBar", 250, 40, 3,
                  [](cairo_t* cr, int w, int h, int f) {
                      cairo_rectangle(cr, 0, 0, w, h);
                      SetColor(cr, Hex(0xE9EFE4));
                      cairo_fill(cr);
                      cairo_rectangle(cr, 0.5, f == 0 ? 0.5 : -1, w - 1, f == 2 ? h - 1 : h + 2);
                      SetColor(cr, Hex(0x5F8F6F));
                      cairo_set_line_width(cr, 1);
                      cairo_stroke(cr);
                  }},
                 {Pack::Chat, u8"SystemOperateBar", 250, 36, 1, Bar(0x3A8A5C, 0x1E5C3A)},
                 // The chat's ground: a top with its upper rim, then a tile repeated below it with the
                 // side rims only, so that no rule runs through the text where two pieces meet.
                 {Pack::Chat, u8"SystemChatBox1", 250, 160, 1,
                  [](cairo_t* cr, int w, int h, int) { ChatGround(cr, w, h, true); }},
                 {Pack::Chat, u8"SystemChatBox2", 250, 160, 1,
                  [](cairo_t* cr, int w, int h, int) { ChatGround(cr, w, h, false); }},
                 {Pack::Chat, u8"SystemInputBar", 250, 62, 1, Bar(0xD8E6D2, 0xB4CCB0)},
                 {Pack::Chat, u8"InputBoxBkg", 60, 24, 1,
                  [](cairo_t* cr, int w, int h, int) {
                      RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 4);
                      SetColor(cr, Palette::kWhite);
                      cairo_fill_preserve(cr);
                      SetColor(cr, Hex(0x6F9A7E));
                      cairo_set_line_width(cr, 1);
                      cairo_stroke(cr);
                  }},
                 {Pack::Chat, u8"快速设银图标", 24, 24, 1, Role(u8"银", 0x8C969E)},
                 {Pack::Chat, u8"保险箱图标", 24, 24, 1, IconOf(Icon::Safe, 0xD9921A)},
                 {Pack::Chat, u8"lx系统通知", 40, 16, 1,
                  [](cairo_t* cr, int w, int h, int) {
                      RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 3);
                      SetColor(cr, Palette::kRed);
                      cairo_fill(cr);
                      TextStyle style;
                      style.size = 11;
                      style.color = Palette::kWhite;
                      CentredText(cr, Str(u8"系统"), w / 2.0, h / 2.0, style);
                  }},
                 {Pack::Chat, u8"lx蓝钻", 16, 16, 1,
                  [](cairo_t* cr, int w, int h, int) {
                      cairo_move_to(cr, w / 2.0, 1);
                      cairo_line_to(cr, w - 1.0, h * 0.4);
                      cairo_line_to(cr, w / 2.0, h - 1.0);
                      cairo_line_to(cr, 1, h * 0.4);
                      cairo_close_path(cr);
                      FillVertical(cr, 0, h, Hex(0x9FD8FF), Hex(0x1F5FD0));
                  }},
                 {Pack::Chat, u8"lx网上充值", 64, 18, 1,
                  [](cairo_t* cr, int w, int h, int) {
                      RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 4);
                      SetColor(cr, Hex(0xD9921A));
                      cairo_fill(cr);
                      TextStyle style;
                      style.size = 12;
                      style.color = Palette::kWhite;
                      CentredText(cr, Str(u8"网上充值"), w / 2.0, h / 2.0, style);
                  }},
                 // Light, as the score table's header text is dark green (the skin's AdvHeader).
                 {Pack::Chat, u8"bitHistoryTitle", 250, 22, 1, Bar(0xE8F3EA, 0xC6DECB)},
                 // The score table's column divider in its header row.
                 {Pack::Chat, u8"jf_line", 2, 16, 1, [](cairo_t* cr, int, int h, int) { Divider(cr, h); }},
                 // User list.
                 {Pack::Chat, u8"SystemUserListBar", 250, 22, 1, Bar(0x3A8A5C, 0x24663F)},
                 {Pack::Chat, u8"SystemDivide", 2, 18, 1, [](cairo_t* cr, int, int h, int) { Divider(cr, h); }},
                 {Pack::Chat, u8"UserListBlock", 250, 32, 3,
                  [](cairo_t* cr, int w, int h, int f) {
                      static const uint32_t kRows[] = {0xDDEFFF, 0xFFE9A0, 0xFFFFFF};
                      RowBlock(cr, w, h, Hex(kRows[f]), 1.0);
                  }},
                 {Pack::Chat, u8"滚动角", 16, 16, 1, [](cairo_t* cr, int w, int h, int) { Track(cr, w, h); }},
                 {Pack::Chat, u8"bit_LookOn", 22, 16, 1,
                  [](cairo_t* cr, int w, int h, int) {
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
                 // The track and the thumb stretch to any length: short rounded ends, a long middle.
                 {Pack::Frame, u8"ScrollBar_VertBack", 16, 64, 1,
                  [](cairo_t* cr, int w, int h, int) { Track(cr, w, h); }, 4},
                 {Pack::Frame, u8"ScrollBar_HorzBack", 64, 16, 1,
                  [](cairo_t* cr, int w, int h, int) { Track(cr, w, h); }, 4},
                 {Pack::Frame, u8"ScrollBar_VertBtn", 16, 40, 3,
                  [](cairo_t* cr, int w, int h, int f) { Thumb(cr, w, h, f); }, 6},
                 {Pack::Frame, u8"ScrollBar_HorzBtn", 40, 16, 3,
                  [](cairo_t* cr, int w, int h, int f) { Thumb(cr, w, h, f); }, 6},
                 {Pack::Frame, u8"ScrollBar_VertPattern", 8, 8, 1,
                  [](cairo_t* cr, int w, int h, int) { Grip(cr, w, h, true); }},
                 {Pack::Frame, u8"ScrollBar_HorzPattern", 8, 8, 1,
                  [](cairo_t* cr, int w, int h, int) { Grip(cr, w, h, false); }},
                 {Pack::Frame, u8"左右分隔条_bg", 8, 100, 1, Bar(0x2F7A4E, 0x185234)},
                 {Pack::Frame, u8"箭头右", 8, 40, 2,
                  [](cairo_t* cr, int w, int h, int f) { Arrow(cr, w, h, f, Icon::Right); }},
                 {Pack::Frame, u8"箭头左", 8, 40, 2,
                  [](cairo_t* cr, int w, int h, int f) { Arrow(cr, w, h, f, Icon::Left); }},
             });
}
