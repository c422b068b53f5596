// A throw or pass that the server did not take, refused or never answered, gives the own turn
// back: the play buttons show again, so the player or the automatic turn can play it before
// the server's deadline plays it and sets trustee.

#include <vector>

#include "cardtable/cardgame/CardSprite.h"
#include "cardtable/cardgame/TableViewEvents.h"
#include "cardtable/protocol/CardLayerIds.h"
#include "engine/objects/Button.h"
#include "framework/protocol/ReplyCodes.h"
#include "tests/cardtable/game/TableFlowKit.h"

namespace {

using flowtest::Event;
using flowtest::FlowApp;
using flowtest::OwnTurnAfter;
using flowtest::SetOwnHand;

class RefusedTurn : public flowtest::FlowFixture {};

size_t Requests(const FlowApp& app)
{
    return app.connection.Of(REQ_THROW_CARDS).size() + app.connection.Of(REQ_PASS_CARDS).size();
}

void Select(CVkBrGameView& view, int32_t nId)
{
    for (int k = 0; k < CARD_SPRITE_COUNT; ++k) {
        CCardSprite* pCard = view.GetCardSprite(k);
        pCard->m_bSelected = pCard->m_nCardID == nId;
    }
    view.UpdateThrowButton();
}

bool Live(Button* pButton) { return pButton && pButton->IsShown() && pButton->IsInputEnabled(); }

} // namespace

TEST_F(RefusedTurn, TheButtonsComeBackForThePlayerAndTheAutomaticTurn)
{
    WithFlow([](FlowApp& app, CVkBrGameView& view) {
        const int nOwn = app.GetChairNO();
        const struct {
            const char* pszName;
            DWORD dwCode;    // the server's answer
            BOOL bDelivered; // FALSE: no answer came
            int nThrower;    // -1: the own chair leads
            DWORD dwButton;
        } cases[] = {
            {"a refused lead", CODE_BAD_REQUEST, TRUE, -1, TABLE_EVENT_THROW},
            {"a lead never answered", REPLY_OK, FALSE, -1, TABLE_EVENT_THROW},
            {"a refused beat", CODE_NOT_AUTHENTICATED, TRUE, 2, TABLE_EVENT_THROW},
            {"a refused pass", CODE_BAD_REQUEST, TRUE, 2, TABLE_EVENT_PASS},
            {"a pass never answered", REPLY_OK, FALSE, 2, TABLE_EVENT_PASS},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.pszName);
            app.connection.dwReplyCode = REPLY_OK;
            app.connection.bDelivered = TRUE;
            SetOwnHand(view, nOwn, {5, 10, 11, 12});
            if (c.nThrower < 0)
                OwnTurnAfter(app, view, -1, {});
            else
                OwnTurnAfter(app, view, c.nThrower, {4});
            if (c.nThrower < 0)
                Select(view, 10);
            else
                view.OnEvent(Event(view, TABLE_EVENT_HINT));
            ASSERT_TRUE(Live(view.GetThrowButton())) << "a throw is selected";

            app.connection.dwReplyCode = c.dwCode;
            app.connection.bDelivered = c.bDelivered;
            const size_t nBefore = Requests(app);
            view.OnEvent(Event(view, c.dwButton));
            ASSERT_EQ(Requests(app), nBefore + 1);
            // The turn as it was offered: a throw keeps its cards raised, a pass lowered them.
            EXPECT_EQ(Live(view.GetThrowButton()), c.dwButton == TABLE_EVENT_THROW);
            EXPECT_TRUE(view.GetThrowButton()->IsShown());
            EXPECT_EQ(Live(view.GetPassButton()), c.nThrower >= 0);

            // The player presses again and is refused again; then the automatic turn plays.
            view.OnEvent(Event(view, c.dwButton));
            EXPECT_EQ(Requests(app), nBefore + 2);
            app.connection.dwReplyCode = REPLY_OK;
            app.connection.bDelivered = TRUE;
            view.PlayAutomaticTurn();
            EXPECT_EQ(Requests(app), nBefore + 3);
            EXPECT_FALSE(view.GetThrowButton()->IsShown()) << "taken: the buttons stay away";
            EXPECT_FALSE(view.GetPassButton()->IsShown());
            view.OnEvent(Event(view, 80000141)); // trustee off again for the next case
        }
    });
}

TEST_F(RefusedTurn, ALeadOfThreesThrownAtOnceIsAskedForOnce)
{
    WithFlow([](FlowApp& app, CVkBrGameView& view) {
        // Ids 1, 14 and 27 are "3"s: a lead of them alone goes out without a click.
        SetOwnHand(view, app.GetChairNO(), {1, 14, 27});
        app.connection.dwReplyCode = CODE_BAD_REQUEST;
        OwnTurnAfter(app, view, -1, {});
        EXPECT_EQ(app.connection.Of(REQ_THROW_CARDS).size(), 1u);
        EXPECT_TRUE(Live(view.GetThrowButton())) << "the threes stay raised for the player";
    });
}
