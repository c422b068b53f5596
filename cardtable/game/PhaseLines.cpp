#include "cardtable/game/PhaseLines.h"

#include <cstdio>

#include "cardtable/game/PhaseRecords.h"
#include "framework/app/MarkupText.h"
#include "rules/CardFunc.h"

namespace {

constexpr int kNameColor = 16711680;

std::string Name(const ChairNames& names, int nChair) { return EscapeMarkup(names.names[nChair]); }

} // namespace

std::vector<std::string> BuyThreeLines(const BuyThreeNotice& notice, const ChairNames& names)
{
    std::vector<std::string> lines;
    char line[512];
    for (const BuyThreeRecord& record : notice.records) {
        if (!IsBuyThreeExchange(record))
            continue;
        const std::string buyer = Name(names, record.nBuyerChair);
        const std::string seller = Name(names, record.nSellerChair);
        if (IsCardID(record.nBuyerCard))
            std::snprintf(line, sizeof line, "【买三】<c=%d>%s<c=0>用<z=牌角,%d>向<c=%d>%s<c=0>买三\r\n", kNameColor,
                          buyer.c_str(), record.nBuyerCard % CARDS_PER_DECK, kNameColor, seller.c_str());
        else
            std::snprintf(line, sizeof line, "【买三】<c=%d>%s<c=0>向<c=%d>%s<c=0>买三\r\n", kNameColor, buyer.c_str(),
                          kNameColor, seller.c_str());
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> TributeLines(const TributeNotice& notice, TributeKind kind, const ChairNames& names)
{
    std::vector<std::string> lines;
    char line[512];
    for (int i = 0; i < VKBR_CHAIRS; ++i) {
        TributeMove moves[TRIBUTE_CARDS_MAX];
        int n = TributeMoves(notice.records[i], moves);
        if (kind == TributeKind::Hold && n > 1)
            n = 1;
        for (int k = 0; k < n; ++k) {
            char card[32];
            std::snprintf(card, sizeof card, "<z=牌角,%d>", moves[k].nCardID % CARDS_PER_DECK);
            std::snprintf(line, sizeof line,
                          kind == TributeKind::Hold ? "【憋贡】<c=%d>%s<c=0>向<c=%d>%s<c=0>进憋贡%s\r\n"
                                                    : "【拉贡】<c=%d>%s<c=0>向<c=%d>%s<c=0>进拉贡%s\r\n",
                          kNameColor, Name(names, i).c_str(), kNameColor, Name(names, moves[k].nReceiver).c_str(),
                          card);
            lines.push_back(line);
        }
    }
    return lines;
}

std::string OpenPlayLine(const std::string& name)
{
    char line[512];
    std::snprintf(line, sizeof line, "【系统】玩家<c=%d>%s<c=0>选择了明打！\r\n", kNameColor,
                  EscapeMarkup(name).c_str());
    return line;
}
