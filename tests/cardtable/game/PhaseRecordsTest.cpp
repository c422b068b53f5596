// The phase records' lists cut at their bounds, and the chat lines of buying three, the two
// tributes and open play, names escaped.

#include <gtest/gtest.h>

#include "cardtable/game/PhaseLines.h"
#include "cardtable/game/PhaseRecords.h"

namespace {

// Chair c is called "p" plus its number, so the expected lines below show directly which chair was
// put where.
ChairNames Names()
{
    ChairNames names;
    for (int c = 0; c < VKBR_CHAIRS; ++c)
        names.names[c] = "p" + std::to_string(c);
    return names;
}

TEST(PhaseRecordsTest, YieldedCardsAreCardTopThenTheListWithinItsBounds)
{
    struct Case {
        // Holds the index of the last listed slot, not a count: -1 lists nothing, 0 one slot, and
        // 15 all sixteen. With 2 the three slots 5, -1, 9 are read and the empty one is skipped.
        int nCountWord;
        std::vector<int> listed;
        std::vector<int> expected; // empty: refused
    } cases[] = {
        {-1, {}, {215}},
        {0, {17}, {215, 17}},
        {0, {-1}, {215}},
        {2, {5, -1, 9}, {215, 5, 9}},
        {15, std::vector<int>(16, 3),
         [] {
             // The longest answer: card 215 and sixteen listed cards, 17 in all, which the output
             // array must have room for.
             std::vector<int> v{215};
             v.insert(v.end(), 16, 3);
             return v;
         }()},
        {16, std::vector<int>(16, 3), {}},
        {63, {}, {}},
        {-2, {}, {}},
        {1, {4, 216}, {}},
        {1, {4, -7}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nCountWord);
        CallRecord record{};
        record.nHandedLast = c.nCountWord;
        std::fill(std::begin(record.nHanded), std::end(record.nHanded), -1);
        std::copy(c.listed.begin(), c.listed.end(), record.nHanded);
        int cards[YIELD_CARDS_MAX];
        const int n = YieldedCards(record, cards);
        // An accepted record yields at least card 215, so an empty list is free to stand for a
        // refusal.
        if (c.expected.empty()) {
            EXPECT_EQ(-1, n);
            // With n at -1 the range below would end before it starts.
            continue;
        }
        EXPECT_EQ(c.expected, std::vector<int>(cards, cards + n));
    }
}

// The list ends at the first entry with a card or receiver out of range; later entries are not
// looked at. In the fourth case receiver 5 ends it after one move, although the third entry would
// be valid.
TEST(PhaseRecordsTest, TributeListsEndAtTheirBounds)
{
    struct Case {
        int bUsed;
        std::vector<std::pair<int, int>> entries; // receiver, card
        size_t expected;
    } cases[] = {
        {1, {{2, 10}, {3, 11}, {4, 12}}, 3},
        {0, {{2, 10}}, 0},
        {1, {{2, -1}, {3, 11}}, 0},
        {1, {{2, 10}, {5, 11}, {3, 12}}, 1},
        {1, {{-1, 10}}, 0},
        {1, {{1, 216}}, 0},
        {1, std::vector<std::pair<int, int>>(8, {1, 100}), 8},
    };
    for (const Case& c : cases) {
        TributeRecord record{};
        record.bUsed = c.bUsed;
        // Slots behind the case's entries hold -1, which ends the list; left at zero they would be
        // read on as card 0.
        std::fill(std::begin(record.nCards), std::end(record.nCards), -1);
        for (size_t k = 0; k < c.entries.size(); ++k) {
            record.nReceiver[k] = c.entries[k].first;
            record.nCards[k] = c.entries[k].second;
        }
        TributeMove moves[TRIBUTE_CARDS_MAX];
        EXPECT_EQ(static_cast<int>(c.expected), TributeMoves(record, moves));
    }
}

TEST(PhaseLinesTest, BuyThreeLinesNameBothChairsAndTheCard)
{
    BuyThreeNotice notice{};
    // Card 149 is shown as 41, its number within a deck of 54: 149 - 2 * 54.
    notice.records[0] = {1, 2, 3, 40, 149};
    // The leading 0 marks the record as unused, so it gives no line.
    notice.records[1] = {0, 1, 2, 5, 6};
    // A missing card does not drop the line, only the part that names the card.
    notice.records[2] = {1, 4, 0, 40, -1};
    // Chair 5 is past the last chair, and the next record has -1 for its second chair; neither
    // gives a line.
    notice.records[3] = {1, 5, 0, 40, -1};
    notice.records[4] = {1, 1, -1, 40, 3};
    ChairNames names = Names();
    // Each markup sign of a name gets a # in front, and # itself is doubled, so the name cannot
    // open a tag of its own.
    names.names[4] = "<b>bad#";
    EXPECT_EQ((std::vector<std::string>{
                  "【买三】<c=16711680>p2<c=0>用<z=牌角,41>向<c=16711680>p3<c=0>买三\r\n",
                  "【买三】<c=16711680>#<b#>bad##<c=0>向<c=16711680>p0<c=0>买三\r\n",
              }),
              BuyThreeLines(notice, names));
}

// From the same records the Hold kind makes one line, for the first card only, and the Pull kind
// one line per card. Cards 55, 56 and 200 appear as 1, 2 and 38, their numbers within a deck of
// 54.
TEST(PhaseLinesTest, TributeLinesOfBothKinds)
{
    TributeNotice notice{};
    for (TributeRecord& record : notice.records)
        std::fill(std::begin(record.nCards), std::end(record.nCards), -1);
    notice.records[1] = {1, {3, 4, 0, 0, 0, 0, 0, 0}, {55, 56, 200, -1, -1, -1, -1, -1}};
    notice.records[1].nReceiver[2] = 2;
    notice.records[2].bUsed = 1; // first card -1: no line
    // Receiver 9 is no chair, so this record gives no line in either kind.
    notice.records[3] = {1, {9, 0, 0, 0, 0, 0, 0, 0}, {7, -1, -1, -1, -1, -1, -1, -1}};
    const ChairNames names = Names();
    EXPECT_EQ((std::vector<std::string>{"【憋贡】<c=16711680>p1<c=0>向<c=16711680>p3<c=0>进憋贡<z=牌角,1>\r\n"}),
              TributeLines(notice, TributeKind::Hold, names));
    EXPECT_EQ((std::vector<std::string>{
                  "【拉贡】<c=16711680>p1<c=0>向<c=16711680>p3<c=0>进拉贡<z=牌角,1>\r\n",
                  "【拉贡】<c=16711680>p1<c=0>向<c=16711680>p4<c=0>进拉贡<z=牌角,2>\r\n",
                  "【拉贡】<c=16711680>p1<c=0>向<c=16711680>p2<c=0>进拉贡<z=牌角,38>\r\n",
              }),
              TributeLines(notice, TributeKind::Pull, names));
}

TEST(PhaseLinesTest, OpenPlayLineEscapesTheName)
{
    EXPECT_EQ("【系统】玩家<c=16711680>a#<c=255#>b<c=0>选择了明打！\r\n", OpenPlayLine("a<c=255>b"));
}

} // namespace
