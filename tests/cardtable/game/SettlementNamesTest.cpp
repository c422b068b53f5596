// The settlement's rows with the real skin and fonts: a name longer than its field is cut
// with dots and ends before the place word; a short one stands whole.

#include <gtest/gtest.h>

#include "cardtable/game/SettlementBox.h"
#include "engine/objects/CanvasObject.h"
#include "tests/cardtable/game/TableTestKit.h"
#include "tests/support/engine/DrawnTexts.h"

namespace {

class SettlementNamesTest : public tabletest::TableFixture {};

TEST_F(SettlementNamesTest, ANameIsCutToItsFieldBeforeThePlaceWord)
{
    WithTable([](tabletest::TableApp&, CVkBrGameView& view) {
        DrawnTexts drawn;
        VkBrGameResult result{};
        TableInfo table{};
        table.Start.nLandlordChair = table.Start.nAllyChair = -1;
        SettlementFacts facts;
        for (int c = 0; c < VKBR_CHAIRS; ++c) {
            result.nPlace[c] = c + 1;
            facts.names[c] = c == 0 ? "阿强" : "国国国国国国国国国国国国国国国W";
        }
        CSettlementBox box(&view);
        box.Draw(result, table, facts);
        ASSERT_NE(box.GetCanvas(), nullptr);
        // The names' lines: those that start at the name's place.
        std::vector<DrawnTexts::Line> names;
        for (const DrawnTexts::Line& line : drawn.LinesOf(box.GetCanvas()->GetId()))
            if (line.rc.left == 65)
                names.push_back(line);
        ASSERT_EQ(names.size(), 5u);
        EXPECT_EQ(names[0].text, "阿强");
        for (size_t i = 1; i < names.size(); ++i) {
            EXPECT_LE(names[i].rc.right, 200 - 4) << i;
            EXPECT_EQ(names[i].text.substr(names[i].text.size() - 3), "...") << i;
        }
        EXPECT_EQ(drawn.FaultsOf(box.GetCanvas()->GetId(), box.GetCanvas()->GetCanvasWidth(),
                                 box.GetCanvas()->GetCanvasHeight()),
                  "");
    });
}

} // namespace
