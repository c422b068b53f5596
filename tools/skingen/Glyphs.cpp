// Digit and word strips (one frame per glyph, in the order the client loads them) and the
// text pictures of the table: tips, waiting notes, place marks.

#include "tools/skingen/Glyphs.h"

#include "tools/skingen/Widgets.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The characters of a UTF-8 text, one string each.
std::vector<std::string> Characters(const char8_t* text)
{
    std::vector<std::string> out;
    const std::string s = Str(text);
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

struct StripSpec {
    Pack pack;
    const char8_t* name;
    const char8_t* glyphs;
    int width;
    int height;
    uint32_t color;
    Face face;
    // Drawn from the frame's left edge, for a glyph that follows a number in a wider cell.
    bool atLeft = false;
};

constexpr const char8_t* kDigits = u8"0123456789";

// clang-format off
const StripSpec kStrips[] = {
    {Pack::Common, u8"digit_red", kDigits, 10, 14, 0xE8261E, Face::Hei},
    {Pack::Common, u8"digiti_Clock", kDigits, 18, 26, 0xFFE066, Face::Hei},
    {Pack::Common, u8"digit_Pen", u8"0123456789+-", 16, 22, 0xFFD24A, Face::Hei},
    {Pack::Common, u8"digit_Pen2", kDigits, 16, 22, 0x7FD8FF, Face::Hei},
    {Pack::Common, u8"digit_basescore", kDigits, 12, 18, 0xFFE066, Face::Hei},
    {Pack::Common, u8"str_分", u8"分", 18, 18, 0xFFE066, Face::Hei},
    {Pack::Common, u8"倍", u8"倍", 18, 18, 0xFFE066, Face::Hei},
    {Pack::Common, u8"ScoreDigit", kDigits, 16, 24, 0xFFD24A, Face::Hei},
    {Pack::Common, u8"digit_restcard", kDigits, 12, 16, 0xFFFFFF, Face::Hei},
    // The card count sets it in a double-byte cell, two of its digits wide, after the number.
    {Pack::Common, u8"word_zhang", u8"张", 24, 16, 0xFFFFFF, Face::Hei, true},
    {Pack::Common, u8"word_闷", u8"闷", 28, 28, 0xFF5A3C, Face::Hei},
    {Pack::Frame, u8"digit_waitmatchstart", kDigits, 20, 30, 0xFFD24A, Face::Hei},
    {Pack::Frame, u8"word_waitmatchstart", u8"比赛倒计时:天时分秒小报名费银两通宝", 28, 30, 0xFFFFFF, Face::Hei},
    {Pack::Frame, u8"word_washturn", u8"定局淘汰第轮", 28, 30, 0xFFFFFF, Face::Hei},
    {Pack::Frame, u8"word_resttable", u8"还有桌游戏中前名晋级，", 28, 30, 0xFFFFFF, Face::Hei},
    {Pack::Frame, u8"digit_MatchRank", kDigits, 24, 34, 0xFFD24A, Face::Hei},
    {Pack::Frame, u8"char_第", u8"第", 30, 34, 0xFFD24A, Face::Hei},
    {Pack::Frame, u8"char_名", u8"名", 30, 34, 0xFFD24A, Face::Hei},
    {Pack::Frame, u8"digitUserRank", kDigits, 9, 14, 0xFFE066, Face::Hei},
    {Pack::Frame, u8"digitUserRest", kDigits, 9, 14, 0xFFFFFF, Face::Hei},
    {Pack::Frame, u8"bitDivision", u8"/", 8, 14, 0xFFFFFF, Face::Hei},
};
// clang-format on

TextStyle GlyphStyle(const StripSpec& s)
{
    TextStyle style;
    style.face = s.face;
    style.bold = true;
    style.size = s.height * 0.92;
    style.color = Hex(s.color);
    style.outline = std::max(1.0, s.height * 0.07);
    style.outlineColor = Hex(0x2A1A08);
    return style;
}

// A digit or sign fills its frame across: the client sets them at their frame's width, so the
// bare columns at a glyph's sides are the gap inside a number ("4 4"). Each is stretched or
// squeezed to that width, with a thin outline, on the height and baseline of "0".
void FilledGlyph(cairo_t* cr, const StripSpec& s, const std::string& glyph)
{
    TextStyle style = GlyphStyle(s);
    style.outline = std::clamp(s.height * 0.045, 1.0, 1.5);
    const double inside = 0.5; // left bare within the outline at each side
    style.size *= (s.height - 2 * style.outline - 2 * inside) / TextInk(cr, "0", style).height;
    const InkBox zero = TextInk(cr, "0", style);
    const double baseline = (s.height - zero.height) / 2 - zero.y;
    const double width = s.width - 2 * (style.outline + inside);
    StretchedText(cr, glyph.c_str(), style.outline + inside, baseline, width / TextInk(cr, glyph.c_str(), style).width,
                  style);
}

void Glyph(cairo_t* cr, const StripSpec& s, const std::string& glyph)
{
    if (glyph.size() == 1) {
        FilledGlyph(cr, s, glyph);
        return;
    }
    TextStyle style = FitText(cr, glyph.c_str(), s.width - 1, GlyphStyle(s));
    if (s.atLeft)
        LeftText(cr, glyph.c_str(), style.outline + 1, s.height / 2.0, style);
    else
        CentredText(cr, glyph.c_str(), s.width / 2.0, s.height / 2.0, style);
}

struct LabelSpec {
    Pack pack;
    const char8_t* name;
    const char8_t* text;
    int width;
    int height;
    uint32_t color;
    int frames; // a text per frame when the text holds '|'
    // A soft dark plate behind the text, so that it reads on any part of the table; none for
    // a text drawn on a board.
    bool plate = true;
};

// clang-format off
const LabelSpec kLabels[] = {
    {Pack::Common, u8"str_基础分", u8"基础分", 58, 18, 0xFFFFFF, 1},
    {Pack::Common, u8"叫牌", u8"叫牌", 44, 18, 0xFFFFFF, 1},
    {Pack::Common, u8"倍率", u8"倍率", 44, 18, 0xFFFFFF, 1},
    {Pack::Common, u8"过牌提示", u8"没有大过上家的牌", 220, 30, 0xFFE066, 1},
    {Pack::Common, u8"slogan", u8"打好牌才是关键", 300, 44, 0xFFE066, 1},
    {Pack::Common, u8"贴2让位", u8"贴2让位", 140, 36, 0xFFE066, 1},
    {Pack::Common, u8"等待玩家3卖3", u8"等待玩家买三卖三…", 260, 36, 0xFFFFFF, 1},
    {Pack::Common, u8"等待地主叫盟友", u8"等待地主叫盟友…", 260, 36, 0xFFFFFF, 1},
    {Pack::Common, u8"等待老财选择明打暗打", u8"等待老财选择明打或暗打…", 300, 36, 0xFFFFFF, 1},
    {Pack::Common, u8"等待玩家进贡", u8"等待玩家进贡…", 260, 36, 0xFFFFFF, 1},
    {Pack::Common, u8"明打翻倍", u8"明打翻倍", 110, 30, 0xFF5A3C, 1},
    {Pack::Common, u8"平局", u8"平局", 80, 36, 0xFFE066, 1},
    {Pack::Common, u8"word名次", u8"头科|二科|三科|二落|大落", 60, 28, 0xFFE066, 5},
    {Pack::Common, u8"提示文字_不出", u8"不出", 80, 36, 0xFFFFFF, 1},
    {Pack::Common, u8"提示文字_让牌", u8"让牌", 80, 36, 0xFFFFFF, 1},
    {Pack::Common, u8"不出", u8"不出", 80, 36, 0x9FE6FF, 1},
    {Pack::Common, u8"头科", u8"头科", 70, 34, 0xFFD24A, 1},
    {Pack::Common, u8"二科", u8"二科", 70, 34, 0xFFE9A0, 1},
    {Pack::Common, u8"三科", u8"三科", 70, 34, 0xFFF4D0, 1},
    {Pack::Common, u8"二落", u8"二落", 70, 34, 0xB8D8FF, 1},
    {Pack::Common, u8"大落", u8"大落", 70, 34, 0x9AA8B8, 1},
    {Pack::Frame, u8"bit_SureQuit", u8"游戏还没有结束，确定要退出吗？", 244, 40, 0xFFF2C8, 1, false},
    {Pack::Frame, u8"bit_Washout", u8"很遗憾，您已被淘汰", 280, 40, 0xFFFFFF, 1},
    {Pack::Frame, u8"bit_MatchEnd", u8"本场比赛已经结束", 280, 40, 0xFFFFFF, 1},
    {Pack::Frame, u8"bit_MatchLate", u8"比赛已开始，您来晚了", 280, 40, 0xFFFFFF, 1},
    {Pack::Frame, u8"bit_SystemCancel", u8"比赛人数不足，系统取消比赛", 320, 40, 0xFFFFFF, 1},
    {Pack::Frame, u8"bit_SelfCancel", u8"您已退出本场比赛", 280, 40, 0xFFFFFF, 1},
    {Pack::Frame, u8"bit_WaitSignUpCheck", u8"报名审核中，请稍候…", 280, 40, 0xFFFFFF, 1},
    {Pack::Frame, u8"bit_SystemRejected", u8"报名未通过系统审核", 280, 40, 0xFFFFFF, 1},
    {Pack::Frame, u8"bit_MatchStarted", u8"比赛已经开始", 280, 40, 0xFFE066, 1},
};
// clang-format on

std::vector<Text> SplitFrames(const char8_t* text)
{
    std::vector<Text> out(1);
    for (const char8_t* p = text; *p; ++p) {
        if (*p == u8'|')
            out.emplace_back();
        else
            out.back() += *p;
    }
    return out;
}

} // namespace

void DrawGlyphStrips(SkinOutput& out)
{
    for (const StripSpec& s : kStrips) {
        const std::vector<std::string> glyphs = Characters(s.glyphs);
        Picture strip(s.width, s.height, int(glyphs.size()),
                      [&](cairo_t* cr, int f) { Glyph(cr, s, glyphs[size_t(f)]); });
        out.Image(s.pack, s.name, strip);
    }
}

void DrawLabels(SkinOutput& out)
{
    for (const LabelSpec& l : kLabels) {
        const std::vector<Text> texts = SplitFrames(l.text);
        Picture label(l.width, l.height, l.frames, [&](cairo_t* cr, int f) {
            if (l.plate) {
                RoundedRect(cr, 1, 1, l.width - 2, l.height - 2, l.height / 2.0);
                SetColor(cr, Hex(0x0A1F12), 0.55);
                cairo_fill(cr);
            }
            TextStyle style;
            style.size = l.height * 0.62;
            style.bold = true;
            style.color = Hex(l.color);
            style.outline = 1.5;
            style.outlineColor = Hex(0x2A1A08);
            style = FitText(cr, Str(texts[size_t(f)]), l.width - l.height * 0.6, style);
            CentredText(cr, Str(texts[size_t(f)]), l.width / 2.0, l.height / 2.0, style);
        });
        out.Image(l.pack, l.name, label);
    }
}
