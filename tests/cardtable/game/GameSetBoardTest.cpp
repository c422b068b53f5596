// The in-game settings board: its five boxes from the GAMESET options, a label click
// toggling its box like a click on the box, cancel putting the boxes back, and OK writing
// the options and telling "MainGame" even without a change.

#include "cardtable/game/GameSetBoard.h"

#include <gtest/gtest.h>

#include "cardtable/cardgame/TableViewEvents.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/CheckBox.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/PictureObject.h"
#include "tests/cardtable/game/TableTestKit.h"

namespace {

using tabletest::TableApp;
using tabletest::TableFixture;

// Drives the settings board on a real table view by sending it the events that its labels and
// buttons would send. Options flow from the app into the boxes when the board is made, and back
// into the app only on OK; until then clicks change just the boxes. A probe object named
// "MainGame" collects the events the board sends there, so a test can count how often the settings
// were applied.
class GameSetBoardTest : public TableFixture {};

// The fields stand in the order of the board's rows, so an Options value reads like the list from
// Boxes.
struct Options {
    int32_t nMusic, nSoundEffect, nCardSelect, nRejectPassSound, nRejectKanPaiAsk;
    bool operator==(const Options&) const = default;
};

Options Read(const TableApp& app)
{
    // The values are matched by position, so this order must stay the same as the struct's.
    return {app.nMusic, app.nSoundEffect, app.nCardSelect, app.nRejectPassSound, app.nRejectKanPaiAsk};
}

std::vector<DWORD> Boxes(CGameSetBoard* pBoard)
{
    std::vector<DWORD> states;
    for (int i = 0; i < GAMESET_BOXES; ++i)
        states.push_back(pBoard->GetBox(i)->IsChecked());
    return states;
}

// A board made now, from the options as they stand; "MainGame" is a probe from here on.
struct Board {
    explicit Board(CVkBrGameView& view)
    {
        view.SetName("TableView");
        // The probe takes the name "MainGame" in the scene before the board exists, so the board's
        // notice finds it there.
        mainGame = new ProbeObject;
        view.AddToScene(mainGame);
        mainGame->SetName("MainGame");
        board = new CGameSetBoard;
        view.AddToScene(board);
    }
    size_t Applied() const
    {
        size_t n = 0;
        // Adds 1 for each matching event and 0 for others. The probe's list is never emptied, so
        // the count runs on through a test.
        for (const auto& seen : mainGame->seen)
            n += seen.eventId == TABLE_EVENT_SOUND_SETTING;
        return n;
    }
    ProbeObject* mainGame;
    CGameSetBoard* board;
};

TEST_F(GameSetBoardTest, FiveBoxesFromTheOptionsInTheirRows)
{
    WithTable([](TableApp& app, CVkBrGameView& view) {
        app.nMusic = 1;
        app.nCardSelect = 1;
        app.nRejectKanPaiAsk = 1;
        Board b(view);
        EXPECT_EQ(Boxes(b.board), (std::vector<DWORD>{1, 0, 1, 0, 1}));
        // The valid rows are 0 to 4; an index just outside either end gives a null pointer.
        EXPECT_EQ(b.board->GetBox(5), nullptr);
        EXPECT_EQ(b.board->GetBox(-1), nullptr);
        GameObject* pPanel = b.board->GetTarget();
        EXPECT_EQ(pPanel->GetDepth(), 80000.0);
        // The rows are offsets from the panel's top-left corner, so every box lies on it.
        for (int i = 0; i < GAMESET_BOXES; ++i) {
            CheckBox* pBox = b.board->GetBox(i);
            EXPECT_EQ(pBox->GetY(), pPanel->GetTop() + 45 + 25 * i) << i;
            EXPECT_EQ(pBox->GetX(), pPanel->GetLeft() + 40) << i;
            EXPECT_GE(pBox->GetLeft(), pPanel->GetLeft()) << i;
            EXPECT_LE(pBox->GetBottom(), pPanel->GetBottom()) << i;
        }
        // The layout's move takes every box along.
        b.board->MoveTo(pPanel->GetX() + 100, pPanel->GetY() + 120);
        EXPECT_EQ(b.board->GetBox(4)->GetX(), pPanel->GetLeft() + 40);
        EXPECT_EQ(b.board->GetBox(4)->GetY(), pPanel->GetTop() + 45 + 100);
        EXPECT_FALSE(b.board->IsShown());
    });
}

TEST_F(GameSetBoardTest, LabelsToggleCancelRestoresOkApplies)
{
    WithTable([](TableApp& app, CVkBrGameView& view) {
        app.nSoundEffect = 1;
        Board b(view);
        const Options before = Read(app);
        b.board->Show();

        // A label click is the box's click: each label toggles its own row.
        const DWORD kLabels[GAMESET_BOXES] = {80000107, 80000106, 80000110, 80000108, 80000109};
        for (int i = 0; i < GAMESET_BOXES; ++i) {
            const DWORD dwBefore = b.board->GetBox(i)->IsChecked();
            EXPECT_TRUE(b.board->OnEvent({b.board->GetId(), kLabels[i], 0, 0}));
            EXPECT_NE(b.board->GetBox(i)->IsChecked(), dwBefore) << i;
        }
        // Only the sound effect box starts checked: 0 1 0 0 0. The five label clicks flip every
        // box to 1 0 1 1 1, and this click on the box itself turns row 0 off again.
        b.board->GetBox(0)->OnEvent({b.board->GetBox(0)->GetId(), EVENT_LBUTTON_DOWN, 0, 0});
        EXPECT_EQ(Boxes(b.board), (std::vector<DWORD>{0, 0, 1, 1, 1}));

        EXPECT_TRUE(b.board->OnEvent({b.board->GetId(), EVENT_GAMESET_CANCEL, 0, 0}));
        EXPECT_FALSE(b.board->IsShown());
        EXPECT_EQ(Read(app), before) << "cancel changes no option";
        EXPECT_EQ(Boxes(b.board), (std::vector<DWORD>{0, 1, 0, 0, 0})) << "and shows the old states";
        EXPECT_EQ(b.Applied(), 0u);

        // Cancel has hidden the board, so it is shown again before OK to let the hiding be checked
        // once more.
        b.board->Show();
        EXPECT_TRUE(b.board->OnEvent({b.board->GetId(), EVENT_GAMESET_OK, 0, 0}));
        EXPECT_FALSE(b.board->IsShown());
        EXPECT_EQ(Read(app), before);
        EXPECT_EQ(b.Applied(), 1u) << "OK without changes still tells MainGame";

        // The board is hidden by now but still handles its events. Rows 2 and 0 are switched on
        // over 0 1 0 0 0, which gives 1 1 1 0 0, and this time OK has something to write.
        b.board->OnEvent({b.board->GetId(), 80000110, 0, 0});
        b.board->OnEvent({b.board->GetId(), 80000107, 0, 0});
        b.board->OnEvent({b.board->GetId(), EVENT_GAMESET_OK, 0, 0});
        EXPECT_EQ(Read(app), (Options{1, 1, 1, 0, 0}));
        EXPECT_EQ(b.Applied(), 2u);
    });
}

TEST_F(GameSetBoardTest, LabelsAndButtonsAreBoundToTheBoard)
{
    WithTable([](TableApp&, CVkBrGameView& view) {
        Board b(view);
        GameObject* pPanel = b.board->GetTarget();
        std::vector<DWORD> labelEvents;
        // Picks the children whose left click is bound to this board and whose type is 3, which
        // leaves out children bound elsewhere or of another type. The ids are collected in the
        // order of the child links, so the comparison also fixes the order in which the labels
        // were attached.
        for (const ChildLink& link : pPanel->GetChildLinks())
            if (const ObjectEvent* pClick = link.pChild->FindEventBinding(EVENT_LBUTTON_DOWN))
                if (pClick->dwTargetId == b.board->GetId() && link.pChild->GetType() == 3)
                    labelEvents.push_back(pClick->dwEventId);
        EXPECT_EQ(labelEvents, (std::vector<DWORD>{80000107, 80000106, 80000110, 80000108, 80000109}));
    });
}

} // namespace
