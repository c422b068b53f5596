// The game's table in replay mode: the recorder's board, where the layout puts it for each
// table size, and the replay named on the command line loaded into it when the table is
// built, waiting after its first event until the user plays it.

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "cardtable/game/VkBrPlayerBoard.h"
#include "cardtable/protocol/CardLayerIds.h"
#include "engine/objects/Button.h"
#include "engine/objects/CanvasObject.h"
#include "framework/protocol/ReplayRecords.h"
#include "framework/protocol/TextField.h"
#include "framework/replay/LayoutRecorder.h"
#include "platform/win/CommandLine.h"
#include "rules/TableInfo.h"
#include "tests/cardtable/game/TableTestKit.h"
#include "tests/support/DealRecord.h"

namespace {

using tabletest::TableApp;
using tabletest::TableFixture;

// Both tests get their tables from WithTable, which switches replay mode on before the main window
// is made, so GetRecorder has a panel to give. The layout test seats five players, sets the
// table's rectangle and compares the board with the plates and the button. The replay test needs
// two tables in turn: the first records two events and saves them, the second is made only after
// the saved path has been put on the command line.
class TableReplayTest : public TableFixture {};

void SeatEveryone(TableApp& app)
{
    ReplayTableRecord room{};
    room.nChairCount = 5;
    app.SetRoomInfo(room);
    for (int nChair = 0; nChair < 5; ++nChair) {
        PlayerRecord* pPlayer = app.GetPlayer(nChair);
        pPlayer->nUserID = 4000 + nChair;
        pPlayer->nChairNO = nChair;
        SetFieldText(pPlayer->szUserName, "玩家" + std::to_string(nChair));
    }
}

// On each axis two spans meet when each starts before the other ends, and both axes must meet. The
// comparisons are strict, so objects that share only an edge do not overlap: 0..10 and 10..20 fail
// at 10 < 10.
bool Overlap(GameObject* a, GameObject* b)
{
    return a->GetLeft() < b->GetRight() && b->GetLeft() < a->GetRight() && a->GetTop() < b->GetBottom() &&
           b->GetTop() < a->GetBottom();
}

TEST_F(TableReplayTest, TheReplayBoardLiesInsideTheTableOffEveryPlateAndTheStartButton)
{
    for (const int nMode : {2, 3, 4}) {
        SCOPED_TRACE(nMode);
        WithTable([&](TableApp& app, CVkBrGameView& view) {
            app.nChair = 0;
            SeatEveryone(app);
            // The player records were written directly, so the boards take them up here; the
            // plates must be shown for the checks below.
            view.RefreshBoards();
            const RECT rect = tabletest::ModeRect(nMode);
            view.SetRect(rect);
            CReplayPanel* pPanel = view.GetRecorder();
            ASSERT_NE(pPanel, nullptr) << "replay mode makes the recorder's board";
            CanvasObject* pBoard = pPanel->GetBoard();
            ASSERT_NE(pBoard, nullptr);
            EXPECT_TRUE(pPanel->IsShown());
            // The middle is exact in all three modes: 410 for mode 2, 517 for mode 3 and 753 for
            // mode 4.
            EXPECT_EQ(pBoard->GetX(), (rect.left + rect.right) / 2);
            EXPECT_GE(pBoard->GetLeft(), rect.left);
            EXPECT_LE(pBoard->GetRight(), rect.right);
            for (int nSeat = 0; nSeat < 5; ++nSeat) {
                CanvasObject* pPlate = view.GetVkBrBoard(nSeat)->GetNamePlate();
                // A hidden plate would make the overlap check meaningless, so this comes first.
                ASSERT_TRUE(pPlate->IsShown()) << nSeat;
                EXPECT_FALSE(Overlap(pBoard, pPlate)) << "plate of seat " << nSeat;
            }
            EXPECT_FALSE(Overlap(pBoard, view.GetStartButton()));
        });
    }
}

TEST_F(TableReplayTest, TheCommandLinesReplayWaitsAfterItsFirstEventUntilPlayed)
{
    // A hall folder for the recorder's replay files.
    InstallHall("hall");
    // Declared outside the first table's lambda because the path has to outlive that table.
    std::string strFile;
    WithTable([&](TableApp& app, CVkBrGameView& view) {
        SeatEveryone(app);
        CReplayPanel* pRecorder = view.GetRecorder();
        ASSERT_NE(pRecorder, nullptr);
        EXPECT_EQ(pRecorder->GetImage().GetLength(), 0) << "no replay named, none loaded";
        pRecorder->Start();
        pRecorder->WriteTable();
        EngineUiClock().Advance(1000);
        std::vector<int32_t> cards(VKBR_BANKER_CARDS);
        std::iota(cards.begin(), cards.end(), 10);
        const GameStartRecord start = DealRecord(app.GetChairNO(), cards);
        pRecorder->RecordEvent(NOTIFY_GAME_START, &start, sizeof start);
        EngineUiClock().Advance(3000);
        VkBrGameResult result{};
        result.Base.nChairCount = VKBR_CHAIRS;
        pRecorder->RecordEvent(NOTIFY_GAME_DATA, &result, sizeof result);
        strFile = pRecorder->SaveReplay(TRUE);
    });
    ASSERT_FALSE(strFile.empty());

    // The quotes keep a path with spaces together as one argument.
    SetCommandLineA(("\"" + strFile + "\"").c_str());
    WithTable([&](TableApp& app, CVkBrGameView& view) {
        auto* pRecorder = dynamic_cast<CLayoutRecorder*>(view.GetRecorder());
        ASSERT_NE(pRecorder, nullptr);
        ASSERT_EQ(pRecorder->GetEventCount(), 2);
        // Index 1 of 2 events: the deal is applied and the result still waits.
        EXPECT_EQ(pRecorder->GetIndex(), 1) << "the deal is on the table";
        EXPECT_FALSE(pRecorder->IsPlaying());
        EXPECT_TRUE(app.IsGameRunning());
        EXPECT_EQ(view.GetGameData()->GetTableStatus(), 0x20001u);

        // The clock is not advanced before the checks, so the result must be applied within this
        // call, although 3000 ms separated the events when recorded.
        pRecorder->TogglePlay();
        EXPECT_EQ(pRecorder->GetIndex(), 2);
        EXPECT_FALSE(app.IsGameRunning()) << "the round's result ended the game";
    });
}

} // namespace
