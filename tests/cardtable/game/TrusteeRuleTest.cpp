// The own chair's trustee against its rule, one row per case, each on a table of its own: on
// after an automatic turn of the throwing phase that leads or follows, not after one that
// yields, chooses dark play, throws the whole hand or finds no throw button; toggled by the 3rd
// tick at zero of an own turn; off at every start of the clock, at the clock's stop, at the
// game's end, on the throw, pass and hint buttons and a press on a card or the bare table; on
// and off as the server's notices and the trustee button say.

#include <functional>
#include <vector>

#include "cardtable/cardgame/CardSprite.h"
#include "cardtable/cardgame/TableViewEvents.h"
#include "cardtable/protocol/CardLayerIds.h"
#include "engine/objects/Button.h"
#include "framework/panels/SceneHost.h"
#include "framework/protocol/NotifyIds.h"
#include "tests/cardtable/game/TableFlowKit.h"

namespace {

using flowtest::Event;
using flowtest::FlowApp;
using flowtest::Notify;
using flowtest::OwnTurnAfter;
using flowtest::SetOwnHand;
using flowtest::STATUS_THROWING;
using flowtest::Table;

class TrusteeRule : public flowtest::FlowFixture {};

using Step = std::function<void(FlowApp&, CVkBrGameView&)>;

void Nothing(FlowApp&, CVkBrGameView&) {}

// The own turn with these cards after a throw of `last` by `nThrower` (-1: the own chair leads).
Step OwnTurn(std::vector<int32_t> hand, int nThrower, std::vector<int32_t> last)
{
    return [=](FlowApp& app, CVkBrGameView& view) {
        SetOwnHand(view, app.GetChairNO(), hand);
        OwnTurnAfter(app, view, nThrower, last);
    };
}

Step Automatic()
{
    return [](FlowApp&, CVkBrGameView& view) { view.PlayAutomaticTurn(); };
}

Step Pressed(DWORD dwEventId)
{
    return [dwEventId](FlowApp&, CVkBrGameView& view) { view.OnEvent(Event(view, dwEventId)); };
}

// The turn clock at zero on the chair's turn of the throwing phase, the throw button hidden:
// the automatic turn of the ticks before the third one does nothing.
Step ClockAtZero(bool bOwnChair)
{
    return [bOwnChair](FlowApp& app, CVkBrGameView& view) {
        Table(app).Start.dwStatus = STATUS_THROWING;
        view.StartClockTimer();
        view.SetTurnChair(bOwnChair ? app.GetChairNO() : (app.GetChairNO() + 1) % 5, 0);
        view.GetThrowButton()->Hide();
    };
}

Step ThreeTicks()
{
    return [](FlowApp&, CVkBrGameView& view) {
        for (int nTick = 0; nTick < 3; ++nTick)
            view.OnEvent(Event(view, TABLE_EVENT_CLOCK_TICK));
    };
}

// The own chair's trustee notice, relayed by the server.
Step ServerNotice(int32_t nInnerId)
{
    return [nInnerId](FlowApp& app, CVkBrGameView&) {
        struct {
            RelayHead head;
            int32_t nChair;
        } body{{app.GetRoomID(), app.GetUserID(), nInnerId, 0, 4}, app.GetChairNO()};
        Notify(app, NOTIFY_RELAYED, body);
    };
}

Step ChoiceShown(int nButton)
{
    return [nButton](FlowApp& app, CVkBrGameView& view) {
        app.GetGameData()->SetCurrentChair(app.GetChairNO());
        view.GetChoiceButton(nButton)->Show();
    };
}

// A press of the left button, as the window gets it, at a place of the bare table.
void PressTheBareTable(FlowApp& app, CVkBrGameView&)
{
    RECT rect{};
    GetMainGameRect(&rect);
    const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, rect.top + (rect.bottom - rect.top) / 3);
    PostMessageA(app.Hwnd(), WM_MOUSEMOVE, 0, at);
    flowtest::Advance(50);
    PostMessageA(app.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(app.Hwnd(), WM_LBUTTONUP, 0, at);
    flowtest::Advance(100);
}

void PressAnOwnCard(FlowApp& app, CVkBrGameView& view)
{
    SetOwnHand(view, app.GetChairNO(), {5, 10});
    view.OnEvent(ObjectEvent{view.GetId(), CARD_EVENT_LDOWN, reinterpret_cast<EngineParam>(view.GetCardSprite(0)), 0});
}

TEST_F(TrusteeRule, EveryCaseSwitchesItAsTheRuleSays)
{
    constexpr DWORD FIND_ALLY = 1, DARK_PLAY = 3;
    const struct {
        const char* name;
        Step setup;
        BOOL bBefore;
        Step act;
        BOOL bAfter;
    } rows[] = {
        {"an automatic lead (rule 5)", OwnTurn({5, 59, 10, 30}, -1, {}), FALSE, Automatic(), TRUE},
        {"an automatic pass (rule 6)", OwnTurn({5, 10, 11, 12}, 2, {4}), FALSE, Automatic(), TRUE},
        {"an automatic beat in trustee (rule 6)", OwnTurn({5, 10, 11, 12}, 2, {4}), TRUE, Automatic(), TRUE},
        {"the whole hand thrown (rule 4)", OwnTurn({5, 59}, -1, {}), FALSE, Automatic(), FALSE},
        {"no throw button (rule 3)", ClockAtZero(true), FALSE, Automatic(), FALSE},
        {"an automatic yield (rule 1)", ChoiceShown(FIND_ALLY), FALSE, Automatic(), FALSE},
        {"an automatic dark play (rule 2)", ChoiceShown(DARK_PLAY), FALSE, Automatic(), FALSE},
        {"the 3rd tick at zero of the own turn, off", ClockAtZero(true), FALSE, ThreeTicks(), TRUE},
        {"the 3rd tick at zero of the own turn, on", ClockAtZero(true), TRUE, ThreeTicks(), FALSE},
        {"the 3rd tick at zero of another's turn", ClockAtZero(false), TRUE, ThreeTicks(), TRUE},
        {"the clock starts", Nothing, TRUE, [](FlowApp&, CVkBrGameView& view) { view.StartClockTimer(); }, FALSE},
        {"the clock stops", Nothing, TRUE, [](FlowApp&, CVkBrGameView& view) { view.StopClock(); }, FALSE},
        {"the game's end", Nothing, TRUE,
         [](FlowApp& app, CVkBrGameView&) { Notify(app, NOTIFY_GAME_DATA, VkBrGameResult{}); }, FALSE},
        {"the throw button", OwnTurn({5, 10}, -1, {}), TRUE, Pressed(TABLE_EVENT_THROW), FALSE},
        {"the pass button", OwnTurn({5, 10}, 2, {4}), TRUE, Pressed(TABLE_EVENT_PASS), FALSE},
        {"the hint button", OwnTurn({5, 10}, 2, {4}), TRUE, Pressed(TABLE_EVENT_HINT), FALSE},
        {"a press on an own card", Nothing, TRUE, PressAnOwnCard, FALSE},
        {"a press on the bare table", Nothing, TRUE, PressTheBareTable, FALSE},
        {"the trustee button, off", Nothing, FALSE, Pressed(TABLE_EVENT_TRUSTEE), TRUE},
        {"the trustee button, on", Nothing, TRUE, Pressed(TABLE_EVENT_TRUSTEE), FALSE},
        {"the server's trustee notice", Nothing, FALSE, ServerNotice(CARD_NOTE_TRUSTEE), TRUE},
        {"the server's trustee-off notice", Nothing, TRUE, ServerNotice(CARD_NOTE_TRUSTEE_OFF), FALSE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        WithFlow([&](FlowApp& app, CVkBrGameView& view) {
            row.setup(app, view);
            if (row.bBefore)
                view.OnAutoPlayStarted(app.GetChairNO());
            else
                view.OnAutoPlayEnded(app.GetChairNO());
            ASSERT_EQ(view.IsAutoPlay(), row.bBefore);
            row.act(app, view);
            EXPECT_EQ(view.IsAutoPlay(), row.bAfter);
        });
    }
}

} // namespace
