// The rules panel and its six pages: the game's rules written out as the table and the server
// play them.

#include "tools/skingen/Rules.h"

#include "tools/skingen/BoardList.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A page is its title and its lines. A line is a paragraph, wrapped to the page's width, or,
// starting with '|', a row of a table whose cells the '|' part; the rows that follow each
// other make one table, its first row the head.
struct RulePage {
    const char8_t* title;
    std::vector<const char8_t*> lines;
};

const RulePage kRulePages[] = {
    {u8"【基本规则】",
     {u8"五人游戏，用四副牌，共216张。随机一家坐庄，庄家44张，其余每人43张。",
      u8"按出完牌的先后排名次：头科、二科、三科、二落、大落。",
      u8"每局先买三，从第二局起进贡，然后叫盟友或让位，再选择明打或暗打，最后由地主先出牌。",
      u8"有盟友时，地主和盟友都出完，或另外三家都出完，这局就结束；地主独打时，地主出完，"
      u8"或另外四家都出完，这局就结束。另外几家都先出完时，地主算大落。"}},
    {u8"【出牌与压牌】",
     {u8"每次出一组点数相同的牌，张数不限。", u8"大小：3最小，往上是4至K、A、2、小王、大王，叫出的那张牌最大。",
      u8"2可以当作同组的点数；王和叫出的牌也能加进一组，但按自己的大小比。",
      u8"先出的人不能不出；跟的人张数要和上家相同，两组都从小到大逐张比，每一张都要更大。",
      u8"其余各家都不出时，最后出牌的人再先出；他已出完，就由他的下家先出。", u8"3只能在手里只剩3时，一次全部出完。"}},
    {u8"【买三与进贡】",
     {u8"买三：发牌后，手里没有3的玩家向3最多的玩家买一张3，并还给他自己最小的一张牌；"
      u8"卖的一方至少要有两张3。",
      u8"拉贡：从第二局起，上局的大落把手里最大的一张牌进给上局的头科。",
      u8"憋贡：上局的大落若是地主，就把最大的四张牌分给其余四家，最大的给头科，依次类推。",
      u8"五家都让位的一局之后不进贡。"}},
    {u8"【叫盟友与让位】",
     {u8"手里有金框大王的玩家先叫。", u8"叫盟友：亮出三张或四张花色点数都相同的牌（4到10），就成为地主。",
      u8"亮三张时，同样的第四张就是叫出的牌，拿着它的人是盟友；这张牌也在地主自己手里，"
      u8"或亮出四张时，地主一人独打。",
      u8"让位：把金框大王交给下家，手里有2时再贴一张最小的2，由下家来叫。没有能叫的牌时，"
      u8"5秒后自动让位。",
      u8"五家都让位时，这局不算输赢，重新开始。"}},
    {u8"【明打与暗打】",
     {u8"盟友（拿着叫出的牌的人）选择明打或暗打；地主独打时，由地主自己选。",
      u8"明打：亮出叫出的牌，大家都知道谁是盟友，得分翻倍。",
      u8"暗打：盟友不公开，叫出的牌打出时才揭晓；其他人可以在头像旁标出自己的猜测。",
      u8"托管：电脑替你出牌。托管出牌达到房间的上限后，你这一方输了，输分由你一人承担。"}},
    {u8"【计分】",
     {u8"有盟友时，按地主和盟友的名次各取一个分数：", u8"|名次|头科|二科|三科|二落|大落", u8"|地主 a|3|1|0|-1|-3",
      u8"|盟友 b|2|1|0|-1|-2",
      u8"盟友得a+b，地主得两倍，另外三家各付a+b。例：地主头科、盟友二科：地主+8，盟友+4，其余各-4。", u8"地主独打时：",
      u8"|名次|头科|二科|三科|二落|大落", u8"|地主|+16|+4|0|-4|-16", u8"|其余每家|-4|-1|0|+1|+4",
      u8"明打时分数翻倍；输赢的银子是分数乘以本局的基础银。"}},
};

constexpr double kMargin = 18;
constexpr double kTitleCentre = 24;
constexpr double kFirstTop = 46;
constexpr double kLineStep = 21;
constexpr double kBaseline = 15; // within a line's step
constexpr double kParagraphGap = 2;
constexpr double kRowHeight = 21;
constexpr double kHeadColumn = 92;
// The page text ("1 / 6") the client writes this far above the page's bottom.
constexpr double kPageTextRoom = 30;

TextStyle BodyStyle()
{
    TextStyle style;
    style.face = Face::Song;
    style.size = 15;
    style.color = Hex(0x3A2A10);
    return style;
}

// The UTF-8 characters of a text, a run of digits, letters and signs kept as one piece, so
// that a line never breaks inside a number.
std::vector<std::string> Pieces(const std::string& text)
{
    std::vector<std::string> pieces;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        if (c < 0x80)
            while (i + n < text.size() && static_cast<unsigned char>(text[i + n]) < 0x80 && text[i + n] != ' ')
                ++n;
        pieces.push_back(text.substr(i, n));
        i += n;
    }
    return pieces;
}

// The lines of a paragraph within the width; a closing mark never starts a line.
std::vector<std::string> Wrap(cairo_t* cr, const std::string& text, double width, const TextStyle& style)
{
    static const std::string kClosing[] = {Str(u8"，"), Str(u8"。"), Str(u8"；"),
                                           Str(u8"："), Str(u8"、"), Str(u8"）")};
    std::vector<std::string> lines{""};
    for (const std::string& piece : Pieces(text)) {
        const bool closing = std::find(std::begin(kClosing), std::end(kClosing), piece) != std::end(kClosing);
        if (!lines.back().empty() && !closing && TextAdvance(cr, (lines.back() + piece).c_str(), style) > width)
            lines.emplace_back();
        lines.back() += piece;
    }
    return lines;
}

std::vector<std::string> Cells(const std::string& row)
{
    std::vector<std::string> cells;
    for (size_t at = 1; at <= row.size();) {
        const size_t end = std::min(row.find('|', at), row.size());
        cells.push_back(row.substr(at, end - at));
        at = end + 1;
    }
    return cells;
}

// One row of a table at y (its top), the head row shaded.
void TableRow(cairo_t* cr, const std::string& row, double y, double w, bool head)
{
    const std::vector<std::string> cells = Cells(row);
    const double left = kMargin, right = w - kMargin;
    const double columnWidth = (right - left - kHeadColumn) / std::max<size_t>(cells.size() - 1, 1);
    if (head) {
        cairo_rectangle(cr, left, y, right - left, kRowHeight);
        SetColor(cr, Hex(0xE6D8B0));
        cairo_fill(cr);
    }
    cairo_rectangle(cr, left + 0.5, y + 0.5, right - left - 1, kRowHeight);
    SetColor(cr, Hex(0xB89A60));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    TextStyle style = BodyStyle();
    style.size = 14;
    style.bold = head;
    for (size_t i = 0; i < cells.size(); ++i) {
        const double x = i == 0 ? left : left + kHeadColumn + columnWidth * (i - 1);
        const double cw = i == 0 ? kHeadColumn : columnWidth;
        CentredText(cr, cells[i].c_str(), x + cw / 2, y + kRowHeight / 2, style);
    }
}

void DrawRulePage(cairo_t* cr, int w, int h, const RulePage& page)
{
    TextStyle title;
    title.face = Face::Hei;
    title.size = 20;
    title.color = Hex(0x8A2A10);
    LeftText(cr, Str(page.title), kMargin - 4, kTitleCentre, title);
    const TextStyle body = BodyStyle();
    // The top of the next line, and whether the line before was a table's row.
    double top = kFirstTop;
    bool inTable = false;
    for (const char8_t* line : page.lines) {
        const std::string text = Str(line);
        if (text.front() == '|') {
            TableRow(cr, text, top, w, !inTable);
            top += kRowHeight;
            inTable = true;
            continue;
        }
        if (inTable)
            top += kParagraphGap;
        inTable = false;
        for (const std::string& wrapped : Wrap(cr, text, w - 2 * kMargin, body)) {
            BaselineText(cr, wrapped.c_str(), kMargin, top + kBaseline, body);
            top += kLineStep;
        }
        top += kParagraphGap;
    }
    if (top > h - kPageTextRoom)
        throw std::runtime_error(std::string("the rules page ") + Str(page.title) + " is longer than its picture");
}

} // namespace

void DrawRules(SkinOutput& out)
{
    std::vector<BoardPicture> boards = {
        {Pack::Rule, u8"PL_RuleBG", 600, 440, 1, Panel(u8"游戏规则", 40)},
    };
    static const char8_t* const kNames[] = {u8"Rule1", u8"Rule2", u8"Rule3", u8"Rule4", u8"Rule5", u8"Rule6"};
    static_assert(std::size(kNames) == std::size(kRulePages));
    for (size_t page = 0; page < std::size(kRulePages); ++page)
        boards.push_back({Pack::Rule, kNames[page], 440, 330, 1,
                          [page](cairo_t* cr, int w, int h, int) { DrawRulePage(cr, w, h, kRulePages[page]); }});
    DrawBoardList(out, boards);
}
