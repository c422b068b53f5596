// The rules panel and its six pages: the game's rules written out.

#include "tools/skingen/Rules.h"

#include "tools/skingen/BoardList.h"

#include <cmath>
#include <string>

namespace {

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

} // namespace

void DrawRules(SkinOutput& out)
{
    std::vector<BoardPicture> boards = {
        {Pack::Rule, u8"PL_RuleBG", 560, 420, 1, Panel(u8"游戏规则", 40)},
    };
    static const char8_t* const kNames[] = {u8"Rule1", u8"Rule2", u8"Rule3", u8"Rule4", u8"Rule5", u8"Rule6"};
    for (int page = 0; page < 6; ++page)
        boards.push_back({Pack::Rule, kNames[page], 400, 300, 1,
                          [page](cairo_t* cr, int w, int h, int) { RulePage(cr, w, h, page); }});
    DrawBoardList(out, boards);
}
