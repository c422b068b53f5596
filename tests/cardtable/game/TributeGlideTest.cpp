// A tribute card's glide on the table of the headless main window while the side column
// folds or opens under it: the card ends its glide at the receiving seat of the layout it
// lands in, not at the seat of the layout it set out in.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <string>

#include "cardtable/game/VkBrGameView.h"
#include "framework/panels/SplitterBar.h"
#include "framework/scene/GameFrame.h"
#include "tests/cardtable/game/RoundScript.h"
#include "tests/support/DealRecord.h"

namespace {

using namespace roundtest;

class TributeGlide : public RoundFixture {};

TributeNotice OneCard(int nGiver, int nReceiver, int nCard)
{
    TributeNotice notice{};
    for (TributeRecord& r : notice.records) {
        std::fill(std::begin(r.nReceiver), std::end(r.nReceiver), -1);
        std::fill(std::begin(r.nCards), std::end(r.nCards), -1);
    }
    notice.records[nGiver].bUsed = 1;
    notice.records[nGiver].nReceiver[0] = nReceiver;
    notice.records[nGiver].nCards[0] = nCard;
    return notice;
}

} // namespace

TEST_F(TributeGlide, TheCardEndsItsGlideAtTheSeatOfTheLayoutItLandsIn)
{
    // The receiving seat (0 the own, 1 left, 2 and 3 the top, 4 right), whether the side
    // column is folded when the notice comes and when the card lands. The left seat stays
    // where it is whatever the column does: the check of a glide that is not moved.
    const struct {
        int seat;
        bool foldedAtNotice;
        bool foldedAtLanding;
    } cases[] = {
        {4, true, false}, {4, false, true}, {4, false, false}, {4, true, true},  {3, true, false},
        {3, false, true}, {0, true, false}, {0, false, true},  {1, true, false},
    };
    WithRound([&](RoundApp& app, CVkBrGameView& view) {
        app.nChair = 0;
        std::vector<int32_t> own;
        for (int id = 0; id < VKBR_BANKER_CARDS; ++id)
            own.push_back(id);
        Notify(app, NOTIFY_GAME_START, DealRecord(0, own));
        ASSERT_TRUE(RunUntil([&] { return !app.connection.sent.empty(); }, 8000)) << "the deal never ended";
        auto* pSplitter = dynamic_cast<CSplitterBar*>(view.FindObjectByName("SplitterBar"));
        ASSERT_NE(pSplitter, nullptr);
        auto fold = [&](bool bFolded) {
            if (bool(pSplitter->IsCollapsed()) != bFolded)
                pSplitter->OnEvent(ObjectEvent{pSplitter->GetId(), EVENT_SPLITTER_PRESS, 0, 0});
            ASSERT_EQ(bFolded, bool(pSplitter->IsCollapsed()));
        };
        auto chairAt = [&](int nSeat) {
            for (int c = 0; c < VKBR_CHAIRS; ++c)
                if (view.GetSeatOfChair(c) == nSeat)
                    return c;
            return -1;
        };
        for (const auto& c : cases) {
            const std::string what = "seat " + std::to_string(c.seat) + (c.foldedAtNotice ? ", folded" : ", open") +
                                     (c.foldedAtLanding ? " -> folded" : " -> open");
            const int nReceiver = chairAt(c.seat);
            const int nGiver = chairAt(c.seat == 2 ? 1 : 2);
            ASSERT_GE(nReceiver, 0) << what;
            fold(c.foldedAtNotice);
            // A card the giver does not hold: the giver's first card goes.
            CCardSprite* pCard = view.FindHandCard(nGiver, 150);
            ASSERT_NE(pCard, nullptr) << what;
            const size_t nMark = app.connection.sent.size();
            Notify(app, GR_TRIBUTE, OneCard(nGiver, nReceiver, 150));
            // The card sets out after 200 ms; the column moves while it glides.
            Run(250);
            ASSERT_TRUE(pCard->m_bFlying) << what;
            fold(c.foldedAtLanding);
            double x = pCard->GetX();
            double y = pCard->GetY();
            for (int t = 0; t < 3000 && pCard->m_bFlying; t += 5) {
                x = pCard->GetX();
                y = pCard->GetY();
                Run(5);
            }
            ASSERT_FALSE(pCard->m_bFlying) << what << ": the card never landed";
            // Landed, the card lies at its seat's place in the hand; (x, y), where its glide's
            // last step set out from, lies within a card of it, on the table, not over the
            // side column.
            RECT table{};
            GetMainGameRect(&table);
            const double reach = std::max(pCard->GetWidth(), pCard->GetHeight());
            EXPECT_LE(std::hypot(pCard->GetX() - x, pCard->GetY() - y), reach)
                << what << ": the glide ended at " << x << "," << y << ", the card rests at " << pCard->GetX() << ","
                << pCard->GetY();
            EXPECT_TRUE(x > table.left && x < table.right && y > table.top && y < table.bottom)
                << what << ": the glide ended at " << x << "," << y << ", off the table";
            ASSERT_TRUE(RunUntil(
                [&] {
                    return std::any_of(app.connection.sent.begin() + static_cast<std::ptrdiff_t>(nMark),
                                       app.connection.sent.end(),
                                       [](const SentRequest& r) { return r.dwId == GR_TRIBUTE; });
                },
                6000))
                << what << ": no acknowledgement";
        }
    });
}
