// The game's main view on the table of the default skin: what its creation makes, the
// boards bound and cleared as the table's players change, the arrange-table wait picture,
// and the layout of boards, buttons, clock and pictures for the view rectangle.

#include <gtest/gtest.h>

#include <string>

#include "cardtable/cardgame/CardSprite.h"
#include "cardtable/game/GameSetBoard.h"
#include "cardtable/game/VkBrPlayerBoard.h"
#include "engine/objects/Button.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/InputModule.h"
#include "engine/objects/NumberText.h"
#include "engine/objects/ObjectFlags.h"
#include "engine/objects/ObjectModule.h"
#include "engine/objects/PictureObject.h"
#include "framework/protocol/ReplayRecords.h"
#include "framework/protocol/TextField.h"
#include "framework/scene/SceneEvents.h"
#include "rules/GameTable.h"
#include "tests/cardtable/game/TableTestKit.h"

namespace {

using tabletest::TableApp;
using tabletest::TableFixture;

// Each test runs its body inside WithTable, which hands it a running app and the game view made
// for it. A test first sets the app's state (own chair, room options, seated players), then gives
// the view a rectangle and calls one of its handlers or placing methods, and reads back what the
// boards, buttons and pictures became. The order matters, because the view takes the own chair,
// the players and the rectangle from that state at the time of the call. Positions are compared as
// whole-pixel text, and boards by the chair number they hold, with -1 for an unbound one.
class VkBrGameViewTest : public TableFixture {};

// Takes a chair by giving its record a nonzero user ID, 2003 for chair 3 for example. Setting that
// ID back to 0 is how a test empties the chair again.
void Seat(TableApp& app, int nChair)
{
    PlayerRecord* pPlayer = app.GetPlayer(nChair);
    pPlayer->nUserID = 2000 + nChair;
    pPlayer->nChairNO = nChair;
    SetFieldText(pPlayer->szUserName, "玩家" + std::to_string(nChair));
}

// Starts from a zeroed record, so the five chairs and the given option bits are the only settings
// a test passes on.
void Room(TableApp& app, DWORD dwConfigs)
{
    ReplayTableRecord room{};
    room.nChairCount = 5;
    room.dwRoomConfigs = dwConfigs;
    app.SetRoomInfo(room);
}

// The casts cut the fraction off, so a centre at 421.5 reads as 421. A null object gives "none",
// which fails the comparison with a readable message instead of crashing the test.
std::string At(GameObject* p)
{
    return p ? std::to_string(int(p->GetX())) + "," + std::to_string(int(p->GetY())) : "none";
}

TEST_F(VkBrGameViewTest, CreationMakesHiddenButtonsSeatIconsCardsAndPictures)
{
    WithTable([](TableApp&, CVkBrGameView& view) {
        EXPECT_EQ(view.GetBoardCount(), 5);
        for (int nSeat = 0; nSeat < 5; ++nSeat)
            EXPECT_NE(view.GetVkBrBoard(nSeat), nullptr) << nSeat;
        // ASSERT ends the body at the first missing sprite. Together with the null expected for
        // index 216 further down, this loop proves that the card total is at most 216.
        for (int i = 0; i < view.GetCardTotal(); ++i)
            ASSERT_NE(view.GetCardSprite(i), nullptr) << i;
        for (int i = 0; i < 4; ++i)
            EXPECT_NE(view.GetExtraCard(i), nullptr) << i;
        EXPECT_EQ(view.GetCardSprite(216), nullptr);

        // Pairs each button with the event a click on it must send to the view. The numbers are
        // written out, so a changed event constant fails here.
        const struct {
            Button* pButton;
            DWORD dwEvent;
        } kButtons[] = {
            {view.GetStartButton(), 80000004},       {view.GetThrowButton(), 80000126},
            {view.GetPassButton(), 80000127},        {view.GetHintButton(), 80000128},
            {view.GetGiveWayButton(), 80000189},     {view.GetSortButton(0), 80000137},
            {view.GetSortButton(1), 80000139},       {view.GetAutoPlayButton(), 80000141},
            {view.GetCheckResultButton(), 80000131}, {view.GetAskCardsButton(), 80000129},
            {view.GetChoiceButton(0), 80000156},     {view.GetChoiceButton(1), 80000157},
            {view.GetChoiceButton(2), 80000158},     {view.GetChoiceButton(3), 80000159},
            {view.GetChoiceButton(4), 80000160},     {view.GetChoiceButton(5), 80000161},
            {view.GetVoiceButton(), 80000162},
        };
        for (const auto& b : kButtons) {
            ASSERT_NE(b.pButton, nullptr) << b.dwEvent;
            EXPECT_EQ(b.pButton->GetClickEvent().dwTargetId, view.GetId());
            EXPECT_EQ(b.pButton->GetClickEvent().dwEventId, b.dwEvent);
            EXPECT_EQ(b.pButton->GetButtonFlags(), 0u) << "Enter clicks none of them";
            // The tolerance lets single buttons differ by a fraction in depth, while the fixed
            // pictures further down are compared exactly.
            EXPECT_NEAR(b.pButton->GetDepth(), 10000.0, 1.0);
            EXPECT_FALSE(b.pButton->IsShown()) << b.dwEvent;
        }
        EXPECT_TRUE(view.GetStartButton()->HasHandCursor());
        EXPECT_FALSE(view.GetAskCardsButton()->HasHandCursor());
        // The order follows the icon index and not the numbers: icon 1 sends 80000192 and icon 2
        // sends 80000191.
        const DWORD kIconEvents[] = {80000190, 80000192, 80000191, 80000193};
        for (int nSeat = 0; nSeat < 5; ++nSeat)
            for (int i = 0; i < 4; ++i) {
                Button* pIcon = view.GetSeatIcon(nSeat, i);
                ASSERT_NE(pIcon, nullptr);
                EXPECT_EQ(pIcon->GetClickEvent().dwEventId, kIconEvents[i]);
                // The same four event IDs repeat at all five seats, so this parameter is all that
                // tells the handler which seat was clicked.
                EXPECT_EQ(pIcon->GetClickEvent().param1, EngineParam(nSeat)) << "the icon carries its seat";
                EXPECT_FALSE(pIcon->IsShown());
            }
        for (const char* pszGone : {"btn_Sort1", "btn_Sort2", "btn_Sort3", "btn_SortBomb"})
            EXPECT_EQ(view.FindObjectByName(pszGone), nullptr) << pszGone;

        // Every press on the table reaches the view first through the input listener.
        GameObject* pHook = view.FindObject(view.GetInputModule()->GetInputListener());
        ASSERT_NE(pHook, nullptr);
        // A vector keeps the order of the bindings, and the comparison checks it: the listener's
        // event 19840332 must lead to 80000120 before 80000111.
        std::vector<std::pair<DWORD, DWORD>> hooks;
        for (const EventBinding& binding : pHook->GetEventBindings()) {
            EXPECT_EQ(binding.words.dwTargetId, view.GetId());
            hooks.push_back({binding.dwEventId, binding.words.dwEventId});
        }
        const std::vector<std::pair<DWORD, DWORD>> expected = {
            {19840332, 80000120}, {19840332, 80000111}, {19840328, 80000111}};
        EXPECT_EQ(hooks, expected);

        // The cast checks two things at once: it gives null both when the name is not found and
        // when the object has another type.
        EXPECT_NE(dynamic_cast<NumberText*>(view.FindObjectByName("DigitPen")), nullptr);
        EXPECT_NE(dynamic_cast<NumberText*>(view.FindObjectByName("DigitPen2")), nullptr);
        ASSERT_NE(view.GetClock(), nullptr);
        EXPECT_NEAR(view.GetClock()->GetDepth(), 10500.0, 1.0);
        EXPECT_TRUE(view.GetBkgPattern()->IsShown());
        // The depths checked in this test run from the pattern at -999990 through the buttons near
        // 10000 and the clock near 10500 to the give-way notice at 52000.
        EXPECT_EQ(view.GetBkgPattern()->GetDepth(), -999990.0);
        EXPECT_FALSE(view.GetSlogan()->IsShown());
        EXPECT_FALSE(view.GetGiveWayNotice()->IsShown());
        EXPECT_EQ(view.GetGiveWayNotice()->GetDepth(), 52000.0);
        EXPECT_FALSE(view.GetWaitingPicture()->IsShown());
        ASSERT_NE(view.GetSettingsBoard(), nullptr);
        EXPECT_FALSE(view.GetSettingsBoard()->IsShown()) << "the settings wait for the player";
        EXPECT_EQ(view.GetSortKind(), 1);
    });
}

TEST_F(VkBrGameViewTest, TableInfoBindsTheSeatedChairsAtTheirSeats)
{
    WithTable([](TableApp& app, CVkBrGameView& view) {
        app.nChair = 3;
        Room(app, 0);
        for (int nChair : {0, 2, 3})
            Seat(app, nChair);
        // The ready flag has to be set before OnTableInfo, since the handler reads it while it
        // binds the boards.
        app.GetVkBrGameData().GetEnterReply()->Base.dwChairFlags[2] |= CHAIR_STATUS_READY;
        view.SetRect(RECT{0, 0, 1000, 700});
        view.OnTableInfo();
        // Chairs 0, 2 and 3 at seats 2, 4 and 0; seats 1 and 3 (chairs 4 and 1) stay empty.
        const int kChairOfSeat[5] = {3, -1, 0, -1, 2};
        // The expected chair is (own chair + seat) % 5. With own chair 3, seat 2 gets (3 + 2) % 5
        // = 0 and seat 4 gets (3 + 4) % 5 = 2. Chairs without a player leave their board at -1 and
        // hidden.
        for (int nSeat = 0; nSeat < 5; ++nSeat) {
            CVkBrPlayerBoard* pBoard = view.GetVkBrBoard(nSeat);
            EXPECT_EQ(pBoard->GetChair(), kChairOfSeat[nSeat]) << nSeat;
            EXPECT_EQ(pBoard->IsShown() != 0, kChairOfSeat[nSeat] >= 0) << nSeat;
        }
        PictureObject* pReady = view.GetVkBrBoard(4)->GetTipPicture();
        ASSERT_NE(pReady, nullptr);
        EXPECT_TRUE(pReady->IsShown()) << "chair 2 was ready";
        // Seat 2 holds chair 0, which was not ready. Its tip picture is not merely hidden but was
        // never made, so code that uses the picture must allow for null.
        EXPECT_EQ(view.GetVkBrBoard(2)->GetTipPicture(), nullptr);
        EXPECT_EQ(view.GetArrangeWait(), nullptr) << "players start their own games here";

        view.HideReadyMarks();
        EXPECT_FALSE(pReady->IsShown());
    });
}

TEST_F(VkBrGameViewTest, ServerArrangedRoomWaitsForItsTable)
{
    WithTable([](TableApp& app, CVkBrGameView& view) {
        app.nChair = 0;
        // Bit 0x2 is what makes this room wait for the server. The test before this one passes 0
        // and gets no wait picture from the same handler.
        Room(app, 0x2);
        Seat(app, 0);
        view.SetRect(RECT{0, 0, 800, 600});
        // The running game has to come first: once the picture exists, a null check could no
        // longer show that the call did nothing.
        app.SetGameRunning();
        view.ShowArrangeWait();
        EXPECT_EQ(view.GetArrangeWait(), nullptr) << "nothing while a game runs, not even the picture";
        app.ClearGameRunning();

        view.OnTableInfo();
        PictureObject* pWait = view.GetArrangeWait();
        ASSERT_NE(pWait, nullptr);
        EXPECT_TRUE(pWait->IsShown());
        EXPECT_EQ(pWait->GetDepth(), 52000.0);
        // Comparing the image records proves that the picture shows "waitsolo" and not just some
        // image.
        EXPECT_EQ(pWait->GetSprite()->GetRecord(), view.GetImageRef("waitsolo", 0).record);
        // In the 800 x 600 view this is half the width and three quarters of the height.
        EXPECT_EQ(At(pWait), "400,450");
        EXPECT_FALSE(view.GetStartButton()->IsShown());
        view.HideArrangeWait();
        EXPECT_FALSE(pWait->IsShown());

        // A watcher gets no wait picture.
        view.HideArrangeWait();
        // The picture was hidden just before, so if OnTableInfo ignored the watcher flag it would
        // show again and the last check would fail.
        app.bLookOn = TRUE;
        view.OnTableInfo();
        EXPECT_FALSE(pWait->IsShown());
    });
}

TEST_F(VkBrGameViewTest, TableChangesRebindTheBoards)
{
    WithTable([](TableApp& app, CVkBrGameView& view) {
        // With own chair 0 the seat and chair numbers are equal, so the loops below can compare
        // one with the other directly.
        app.nChair = 0;
        Room(app, 0);
        for (int nChair = 0; nChair < 5; ++nChair)
            Seat(app, nChair);
        view.SetRect(RECT{0, 0, 1000, 700});
        view.RefreshBoards();
        for (int nSeat = 0; nSeat < 5; ++nSeat)
            EXPECT_EQ(view.GetVkBrBoard(nSeat)->GetChair(), nSeat);

        // Chairs 1 and 4 leave; a table change clears them, a random table binds every chair.
        app.GetPlayer(1)->nUserID = 0;
        app.GetPlayer(4)->nUserID = 0;
        // OnTableChanged binds only chairs whose record has a user ID and clears the others.
        // OnRandomTable below does not look at the ID, so chairs 1 and 4 come back although they
        // are still empty.
        view.OnTableChanged();
        const int kAfterChange[5] = {0, -1, 2, 3, -1};
        for (int nSeat = 0; nSeat < 5; ++nSeat)
            EXPECT_EQ(view.GetVkBrBoard(nSeat)->GetChair(), kAfterChange[nSeat]) << nSeat;
        view.OnRandomTable();
        for (int nSeat = 0; nSeat < 5; ++nSeat)
            EXPECT_EQ(view.GetVkBrBoard(nSeat)->GetChair(), nSeat) << nSeat;

        // A reset of the table state binds every chair again, empty ones too.
        view.OnTableChanged();
        // A nonzero status is set first, so that the 0 expected after OnCardsReset can only come
        // from the reset.
        view.GetTableInfo()->Start.dwStatus = TS_WAITING_THROW;
        view.OnCardsReset();
        EXPECT_EQ(view.GetTableInfo()->Start.dwStatus, 0u);
        for (int nSeat = 0; nSeat < 5; ++nSeat)
            EXPECT_EQ(view.GetVkBrBoard(nSeat)->GetChair(), nSeat) << nSeat;

        // One player sits down; a record naming a chair outside the table changes nothing.
        view.OnTableChanged();
        // Works on a copy, so the player of chair 0 keeps the own record while the chair number is
        // changed for the three calls.
        PlayerRecord record = *app.GetPlayer(0);
        record.nChairNO = 4;
        view.OnPlayerEntered(record);
        EXPECT_EQ(view.GetVkBrBoard(4)->GetChair(), 4);
        // Valid chairs are 0 to 4. Both 7 and -1 must be refused before they are used as an index.
        record.nChairNO = 7;
        view.OnPlayerEntered(record);
        record.nChairNO = -1;
        view.OnPlayerEntered(record);
        // Seat 1 was cleared by the last OnTableChanged and must still be clear after the two
        // refused records.
        EXPECT_EQ(view.GetVkBrBoard(1)->GetChair(), -1);
    });
}

TEST_F(VkBrGameViewTest, LayoutOfAnIdleTableAndItsOffset)
{
    // Both passes use a view 600 pixels high and differ only in its top edge. A formula that
    // forgets the top passes at 0 and is off by 30 in the second pass.
    for (const LONG nTop : {0, 30}) {
        WithTable([&](TableApp& app, CVkBrGameView& view) {
            app.nChair = 0;
            view.SetRect(RECT{0, nTop, 800, nTop + 600});
            // The two values come from the view's properties, and the expected places below are
            // worked out from them. c also serves as the card height, as the lift by a third of a
            // card in the next test shows.
            const int c = view.GetIntProperty(50019);
            const int b = view.GetIntProperty(50016);
            EXPECT_EQ(b, 44);
            const auto Y = [&](int y) { return std::to_string(y + nTop); };
            EXPECT_EQ(At(view.GetBkgPattern()), "400," + Y(300));
            EXPECT_EQ(At(view.GetSettingsBoard()), "400," + Y(300));
            // Where the round's end puts them, so a resize moves neither: the button's place
            // leaves the top out, the slogan's takes it in.
            EXPECT_EQ(At(view.GetStartButton()), "400,450");
            EXPECT_EQ(At(view.GetSlogan()), "400," + Y(450 + int(view.GetSlogan()->GetHeight()) / 2));
            // Given for a top of 0, with Y() adding the offset. The two sort buttons and the
            // auto-play button stand in one row, 28 pixels apart: 783, 755 and 727.
            const struct {
                Button* pButton;
                int x, y;
            } kCorners[] = {
                {view.GetVoiceButton(), 777, 555},       {view.GetSortButton(1), 783, 583},
                {view.GetSortButton(0), 755, 583},       {view.GetAutoPlayButton(), 727, 583},
                {view.GetCheckResultButton(), 107, 582}, {view.GetAskCardsButton(), 43, 580},
                {view.GetRulesButton(), 760, 40},
            };
            for (const auto& k : kCorners)
                EXPECT_EQ(At(k.pButton), std::to_string(k.x) + "," + Y(k.y));
            EXPECT_TRUE(view.GetRulesButton()->IsShown());
            // With b at 44 this is 506 - c.
            const int yChoice = 600 - b - c - 50;
            // Even indices stand at 350 and odd ones at 450, 50 pixels either side of the middle.
            // All six share one Y, so buttons 0, 2 and 4 lie on the same spot, as do 1, 3 and 5.
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(At(view.GetChoiceButton(i)), (i % 2 ? "450," : "350,") + Y(yChoice)) << i;
            const int q = int(view.GetPassButton()->GetHeight());
            // The half height is subtracted as a double and the sum is cut to a whole number
            // before 28 is added. With c = 100 and q = 35, for example, 408.5 becomes 408 and the
            // hint stands at 436.
            EXPECT_EQ(At(view.GetPassHint()), "400," + std::to_string(int(nTop + 600 - c - b - 30 - q / 2.0) + 28));
            EXPECT_EQ(At(view.GetGiveWayNotice()), "395," + Y(600 - b - c));
            EXPECT_EQ(At(view.GetClock()), "-1000,-1000") << "no turn, no clock";
            view.ShowArrangeWait();
            EXPECT_EQ(At(view.GetArrangeWait()), "400," + Y(450));
            // A second layout must give the picture the same place again, so the offset may not be
            // added twice.
            view.Layout();
            EXPECT_EQ(At(view.GetArrangeWait()), "400," + Y(450));
        });
    }
}

TEST_F(VkBrGameViewTest, FigureLargeHandAndTurnMoveTheirParts)
{
    WithTable([](TableApp& app, CVkBrGameView& view) {
        app.nChair = 0;
        view.SetRect(RECT{0, 0, 800, 600});
        // The own figure shown: start button and slogan beside it.
        view.GetVkBrBoard(0)->GetFigure()->Show();
        view.Layout();
        EXPECT_EQ(At(view.GetStartButton()), "527,421");
        EXPECT_EQ(At(view.GetSlogan()), "535," + std::to_string(421 + int(view.GetSlogan()->GetHeight()) / 2));
        view.PlaceStartButton();
        // PlaceStartButton puts the button at 525 where Layout puts it at 527, with the same Y.
        // The two calls are not interchangeable to the pixel.
        EXPECT_EQ(At(view.GetStartButton()), "525,421");
        view.GetVkBrBoard(0)->HideCharacter();

        // 38 own cards lift the give-way notice and the choice buttons by a third of a card.
        const int c = view.GetIntProperty(50019);
        const int b = view.GetIntProperty(50016);
        // The hand is built by writing the sprite fields directly. Chair, state, card ID and
        // position are all set, because the placing methods work out the size of the own hand from
        // the sprites.
        for (int i = 0; i < 38; ++i) {
            CCardSprite* pCard = view.GetCardSprite(i);
            pCard->m_nChair = 0;
            pCard->m_nState = CARD_STATE_HAND;
            pCard->m_nCardID = i;
            pCard->m_nPosition = i;
        }
        view.PlaceGiveWayNotice();
        view.PlaceChoiceButtons();
        // The third is an integer division. With c = 100, for example, the lift is 33 and the
        // notice stands at 600 - 33 - 44 - 100 = 423; the choice buttons stay 50 pixels above it.
        EXPECT_EQ(At(view.GetGiveWayNotice()), "395," + std::to_string(600 - c / 3 - b - c));
        EXPECT_EQ(At(view.GetChoiceButton(0)), "350," + std::to_string(600 - c / 3 - b - c - 50));

        // The throw turn of chair 2: the clock goes to that board's clock point.
        TableInfo* pInfo = view.GetTableInfo();
        // The clock needs a turn to show: without one it stays at -1000,-1000, as the idle table's
        // test expects.
        pInfo->Start.dwStatus = TS_WAITING_THROW;
        pInfo->Start.nCurrentChair = 2;
        pInfo->nLastThrowChair = -1;
        view.PlaceTurnClock(0, 0, 0, 0);
        POINT pt{};
        // Asks the board itself for its clock point, so this checks that the right board is used
        // and not the point's own numbers.
        view.GetVkBrBoard(2)->GetClockPosition(&pt, TRUE);
        EXPECT_EQ(At(view.GetClock()), std::to_string(pt.x) + "," + std::to_string(pt.y));
        // Compares addresses, not values: the getters must point into the table's own record, so
        // that a write through them changes the table.
        EXPECT_EQ(view.GetLastThrow(), &pInfo->nLastThrowChair);
        EXPECT_EQ(view.GetChairInfo(4), &pInfo->chairTimes[4]);
        EXPECT_EQ(view.GetChairInfoEx(4), &pInfo->chairTimes[4]);
        EXPECT_EQ(view.GetChairInfo(5), nullptr);
        EXPECT_EQ(view.GetChairInfo(-1), nullptr);
    });
}

TEST_F(VkBrGameViewTest, TheOpenedSettingsBoardStandsOnTheTopLayerWithItsParts)
{
    WithTable([](TableApp& app, CVkBrGameView& view) {
        app.nChair = 0;
        view.SetRect(RECT{0, 0, 800, 600});
        // The match's banner, sign-up button and fee text are on the top layer: the board must be too.
        view.OnEvent(ObjectEvent{view.GetId(), EVENT_OPEN_SETTINGS, 0, 0});
        // The board object itself is not what is drawn. Its target is the panel, and the panel's
        // visibility and layer are what count.
        GameObject* pPanel = view.GetSettingsBoard()->GetTarget();
        ASSERT_NE(pPanel, nullptr);
        EXPECT_TRUE(pPanel->IsShown());
        std::vector<GameObject*> parts{pPanel};
        // The module lists all objects of the view, so the children are picked out by ID. The
        // panel is skipped because it is already the first entry.
        for (GameObject* pObject : view.GetObjectModule()->GetObjects())
            if (pObject != pPanel && pPanel->HasChild(pObject->GetId()))
                parts.push_back(pObject);
        EXPECT_EQ(parts.size(), 1u + 5 * 2 + 2) << "the panel, five check boxes with labels, two buttons";
        // A part left on a lower layer would be covered by the match's objects although the panel
        // itself is in front. Names may be null, hence the fallback text.
        for (GameObject* pPart : parts)
            EXPECT_EQ(pPart->GetLayer(), LAYER_TOP) << (pPart->GetName() ? pPart->GetName() : "a part");
        view.OnEvent(ObjectEvent{view.GetId(), EVENT_OPEN_SETTINGS, 0, 0});
        EXPECT_FALSE(pPanel->IsShown()) << "the same event closes it";
    });
}

TEST_F(VkBrGameViewTest, GiveWayNoticeFadesIn)
{
    WithTable([](TableApp& app, CVkBrGameView& view) {
        app.nChair = 0;
        view.SetRect(RECT{0, 0, 800, 600});
        view.ShowGiveWayNotice();
        PictureObject* pNotice = view.GetGiveWayNotice();
        EXPECT_TRUE(pNotice->IsShown());
        // The notice is shown at once but fully transparent; only its alpha changes after that.
        EXPECT_EQ(pNotice->GetAlpha(), 0.0);
        EngineUiClock().Advance(2000);
        MSG msg;
        // Each round handles the waiting messages before it moves the clock one step, so timers
        // get their turn. The bound of 2000 rounds ends the loop if the fade gets stuck, and the
        // check after it then fails.
        for (int i = 0; i < 2000 && pNotice->GetAlpha() < 1.0; ++i) {
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
            EngineUiClock().Advance(1);
        }
        EXPECT_EQ(pNotice->GetAlpha(), 1.0);
    });
}

} // namespace
