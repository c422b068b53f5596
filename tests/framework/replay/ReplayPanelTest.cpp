// The replay board on the headless window with the default skin: its buttons and their
// states, play and stop by mouse, the tip, the progress bar and its seek, the time text; the
// open button through a stand-in file chooser.

#include "tests/framework/replay/ReplayFixture.h"

#include <fstream>
#include <iterator>
#include <sys/stat.h>

#include "engine/objects/Button.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/PictureObject.h"
#include "engine/objects/ProgressBar.h"
#include "engine/util/EngineFiles.h"
#include "platform/shell/FileChooser.h"
#include "platform/shell/Shell.h"

namespace {

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ReplayPanelTest : public ReplayFixture {
protected:
    // A panel of the default skin centred at (400, 300), shown.
    static CReplayRecorder* MakePanel(RecordingScene& scene, ObjectModule& objects)
    {
        std::string pack;
        Utf8ToGbk(std::string(QRW_BIN_DIR) + "/skins/frame.pqr", pack);
        scene.LoadResourcePack(pack.c_str());
        auto* panel = new CReplayRecorder;
        objects.AddObject(panel, &scene);
        panel->MoveTo(400, 300);
        panel->Show();
        panel->Refresh();
        return panel;
    }

    // A replay of events at 0, 1000 and 2000 ms, loaded into the panel.
    static void Load(CReplayRecorder* panel)
    {
        panel->Start();
        panel->WriteTable();
        for (DWORD id : {1u, 2u, 3u}) {
            panel->RecordEvent(id, "", 0);
            EngineUiClock().Advance(1000);
        }
        panel->LoadFile(panel->SaveReplay(TRUE).c_str());
        panel->Draw();
    }

    void Mouse(UINT message, WPARAM keys, double x, double y)
    {
        PostMessageA(m_hWnd, message, keys, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
        Advance(25);
    }
    void Click(GameObject* object)
    {
        Advance(600); // no double click
        Mouse(WM_MOUSEMOVE, 0, object->GetX(), object->GetY());
        Mouse(WM_LBUTTONDOWN, MK_LBUTTON, object->GetX(), object->GetY());
        Mouse(WM_LBUTTONUP, 0, object->GetX(), object->GetY());
    }

    HWND m_hWnd = nullptr;
};

bool Enabled(Button* button) { return button->IsInputEnabled() != FALSE; }

} // namespace

TEST_F(ReplayPanelTest, ButtonsProgressBarAndTipFollowTheReplay)
{
    Run([&](ReplayApp& app, RecordingScene& scene, ObjectModule& objects) {
        m_hWnd = app.GetMainFrame()->GetSafeHwnd();
        CReplayRecorder* panel = MakePanel(scene, objects);
        CanvasObject* board = panel->GetBoard();
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->GetCanvasWidth(), 620);
        EXPECT_EQ(board->GetCanvasHeight(), 44);
        // Left to right: play, reset, previous, next, the bar, open; none overlaps the next.
        const std::vector<GameObject*> row = {panel->GetPlayButton(),    panel->GetResetButton(),
                                              panel->GetPreStepButton(), panel->GetNextStepButton(),
                                              panel->GetProgressBar(),   panel->GetOpenButton()};
        for (size_t i = 0; i + 1 < row.size(); ++i)
            EXPECT_LE(row[i]->GetRight(), row[i + 1]->GetLeft()) << i;
        EXPECT_DOUBLE_EQ(panel->GetPlayButton()->GetX(), board->GetLeft() + 30);
        EXPECT_DOUBLE_EQ(panel->GetOpenButton()->GetX(), board->GetRight() - 30);
        EXPECT_DOUBLE_EQ(panel->GetProgressBar()->GetLeft(), panel->GetNextStepButton()->GetRight() + 10);

        // Empty: only the open button takes input, and no time is shown.
        EXPECT_FALSE(Enabled(panel->GetPlayButton()));
        EXPECT_FALSE(Enabled(panel->GetResetButton()));
        EXPECT_FALSE(Enabled(panel->GetPreStepButton()));
        EXPECT_FALSE(Enabled(panel->GetNextStepButton()));
        EXPECT_TRUE(Enabled(panel->GetOpenButton()));
        EXPECT_EQ(panel->GetTimeText(), "");

        Load(panel);
        EXPECT_TRUE(Enabled(panel->GetPlayButton()));
        EXPECT_TRUE(Enabled(panel->GetPreStepButton())); // the first event was played
        EXPECT_TRUE(Enabled(panel->GetNextStepButton()));
        EXPECT_EQ(panel->GetTimeText(), "00:00/00:02");
        panel->SetStepBackEnabled(FALSE);
        panel->UpdateButtons();
        EXPECT_FALSE(Enabled(panel->GetPreStepButton())); // the lock holds

        // Play by mouse: the button shows the stop image and the events come.
        const ImageRef stop = panel->GetImageRef("Rep_btnStop", 0);
        Click(panel->GetPlayButton());
        EXPECT_TRUE(panel->IsPlaying());
        EXPECT_EQ(panel->GetPlayButton()->GetPicture()->GetSprite()->GetRecord(), stop.record);
        Advance(1100);
        EXPECT_EQ(app.notify.delivered.size(), 2u);
        EXPECT_EQ(panel->GetTimeText(), "00:01/00:02");
        Click(panel->GetPlayButton());
        EXPECT_FALSE(panel->IsPlaying());

        // The tip of the reset button, after the pointer rests on it.
        Mouse(WM_MOUSEMOVE, 0, panel->GetResetButton()->GetX(), panel->GetResetButton()->GetY());
        Advance(700);
        ASSERT_NE(panel->GetTipCanvas(), nullptr);
        EXPECT_TRUE(panel->GetTipCanvas()->IsShown());
        EXPECT_EQ(panel->GetTipCanvas()->GetCanvasWidth(), 6 * 4 + 6); // "停止"
        EXPECT_EQ(panel->GetTipCanvas()->GetCanvasHeight(), 18);
        Mouse(WM_MOUSEMOVE, 0, 10, 10);
        Advance(50);
        EXPECT_FALSE(panel->GetTipCanvas()->IsShown());
        // A press ends the hover without its end; the jump away after the click hides the tip.
        Button* reset = panel->GetResetButton();
        Mouse(WM_MOUSEMOVE, 0, reset->GetX(), reset->GetY());
        Advance(700);
        EXPECT_TRUE(panel->GetTipCanvas()->IsShown());
        Mouse(WM_LBUTTONDOWN, MK_LBUTTON, reset->GetX(), reset->GetY());
        Mouse(WM_LBUTTONUP, 0, reset->GetX(), reset->GetY());
        Mouse(WM_MOUSEMOVE, 0, 10, 10);
        Advance(50);
        EXPECT_FALSE(panel->GetTipCanvas()->IsShown()) << "the tip stays after a click";

        // A press near the start of the bar (just past the thumb, which the reset put there)
        // seeks back to the start.
        app.notify.delivered.clear();
        ProgressBar* bar = panel->GetProgressBar();
        const double nearStart = bar->GetThumbPicture()->GetRight() + 4;
        Advance(600);
        Mouse(WM_MOUSEMOVE, 0, nearStart, bar->GetY());
        Mouse(WM_LBUTTONDOWN, MK_LBUTTON, nearStart, bar->GetY());
        Mouse(WM_LBUTTONUP, 0, nearStart, bar->GetY());
        EXPECT_EQ(app.notify.delivered, (std::vector<Delivered>{{1, ""}}));
        EXPECT_EQ(panel->GetIndex(), 1);
    });
}

// The game view brings the panel to the top layer: the tip, drawn by layer and then by depth,
// stands over the board there too, not under it.
TEST_F(ReplayPanelTest, TheTipStandsOverTheBoardOnTheTopLayer)
{
    Run([&](ReplayApp& app, RecordingScene& scene, ObjectModule& objects) {
        m_hWnd = app.GetMainFrame()->GetSafeHwnd();
        CReplayRecorder* panel = MakePanel(scene, objects);
        panel->BringToTop();
        CanvasObject* board = panel->GetBoard();
        ASSERT_NE(board, nullptr);
        Mouse(WM_MOUSEMOVE, 0, 10, 10);
        Mouse(WM_MOUSEMOVE, 0, panel->GetOpenButton()->GetX(), panel->GetOpenButton()->GetY());
        Advance(700);
        CanvasObject* tip = panel->GetTipCanvas();
        ASSERT_NE(tip, nullptr);
        EXPECT_TRUE(tip->IsShown());
        EXPECT_EQ(board->GetLayer(), tip->GetLayer());
        EXPECT_GT(tip->GetDepth(), board->GetDepth());
        EXPECT_LT(tip->GetTop(), board->GetTop()) << "the tip stands out above the board";
    });
}

TEST_F(ReplayPanelTest, TheOpenButtonLoadsTheFileTheChooserGives)
{
    Run([&](ReplayApp& app, RecordingScene& scene, ObjectModule& objects) {
        m_hWnd = app.GetMainFrame()->GetSafeHwnd();
        CReplayRecorder* panel = MakePanel(scene, objects);
        // A replay in a folder with a Chinese name, which the chooser prints as UTF-8.
        panel->Start();
        panel->WriteTable();
        panel->RecordEvent(5, "x", 1);
        const std::filesystem::path saved = PosixOf(panel->SaveReplay(TRUE));
        const std::filesystem::path chosen = m_dir / u8"录像" / u8"第一局.lxrep";
        std::filesystem::create_directories(chosen.parent_path());
        std::filesystem::copy_file(saved, chosen);

        const std::filesystem::path args = m_dir / "chooser-args.txt";
        const std::filesystem::path chooser = m_dir / "chooser.sh";
        std::ofstream(chooser) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << args.string()
                               << "'; done\nprintf '%s\\n' '" << chosen.string() << "'\n";
        chmod(chooser.c_str(), 0700);
        ShellSetChooser(chooser.c_str());
        Click(panel->GetOpenButton());
        ASSERT_TRUE(ShellWaitIdle(10000));
        Pump();
        ShellSetChooser(nullptr);
        EXPECT_TRUE(app.IsReplayMode());
        EXPECT_EQ(app.notify.delivered, (std::vector<Delivered>{{5, "x"}}));
        std::string folder = PosixOf(MakeModulePath("replays\\")).string();
        if (folder.back() != '/')
            folder += '/';
        EXPECT_EQ(ReadText(args), "--file-selection\n--filename=" + folder +
                                      "Replay Name\n--file-filter=Rep file(*.lxrep) | *.lxrep\n");

        // A chooser that was cancelled opens nothing; a missing one is logged.
        app.notify.delivered.clear();
        ShellSetChooser("false");
        Click(panel->GetOpenButton());
        ASSERT_TRUE(ShellWaitIdle(10000));
        Pump();
        ShellSetChooser((m_dir / "no-such-chooser").c_str());
        Click(panel->GetOpenButton());
        ShellSetChooser(nullptr);
        EXPECT_TRUE(app.notify.delivered.empty());
    });
}

// Dragging along the bar seeks where the drag ends, showing the time as it goes; at the end
// the bar's thumb, the filled part's end, stays on its track.
TEST_F(ReplayPanelTest, DraggingTheBarSeeksAndTheFillStaysOnItsTrack)
{
    Run([&](ReplayApp& app, RecordingScene& scene, ObjectModule& objects) {
        m_hWnd = app.GetMainFrame()->GetSafeHwnd();
        CReplayRecorder* panel = MakePanel(scene, objects);
        panel->BringToTop(); // as the game view has it
        panel->SetDepth(5000.0);
        Load(panel);
        app.notify.delivered.clear();
        ProgressBar* bar = panel->GetProgressBar();
        GameObject* track = bar->GetTarget();
        const double y = bar->GetY();
        const double from = bar->GetThumbPicture()->GetRight() + 4;
        Advance(600);
        Mouse(WM_MOUSEMOVE, 0, from, y);
        Mouse(WM_LBUTTONDOWN, MK_LBUTTON, from, y);
        Mouse(WM_MOUSEMOVE, MK_LBUTTON, track->GetX(), y);
        EXPECT_EQ(panel->GetTimeText(), "00:01/00:02") << "the time follows the drag";
        EXPECT_EQ(app.notify.delivered.size(), 1u) << "the press seeks, the drag only shows";
        Mouse(WM_MOUSEMOVE, MK_LBUTTON, track->GetRight() + 40, y);
        Mouse(WM_LBUTTONUP, 0, track->GetRight() + 40, y);
        EXPECT_EQ(panel->GetIndex(), 2) << "seeked at the release: every event before the end";
        EXPECT_EQ(app.notify.delivered.size(), 2u) << "the press played the first, the release the second";
        panel->OnStepForwardButton();
        EXPECT_DOUBLE_EQ(bar->GetValue(), 1.0);
        PictureObject* thumb = bar->GetThumbPicture();
        EXPECT_LE(thumb->GetRight(), track->GetRight());
        EXPECT_GE(thumb->GetLeft(), track->GetLeft());
    });
}

// The time text is drawn white, as the panel asks: at its 10 pixels every pixel of it that
// differs from the bare board is white, none a grey of the board under a smoothed edge.
TEST_F(ReplayPanelTest, TheTimeTextIsWhite)
{
    Run([&](ReplayApp& app, RecordingScene& scene, ObjectModule& objects) {
        m_hWnd = app.GetMainFrame()->GetSafeHwnd();
        CReplayRecorder* panel = MakePanel(scene, objects);
        Load(panel);
        ASSERT_EQ(panel->GetTimeText(), "00:00/00:02");
        CanvasObject* board = panel->GetBoard();
        CanvasObject* bare = scene.CreateCanvas(board->GetCanvasWidth(), board->GetCanvasHeight(), 0xFF00FF);
        const ImageRef back = scene.GetImageRef("Rep_bitBoard", 0);
        bare->DrawImage(&back, 0, 0, 0, 0, 0.0, 1.0);
        ProgressBar* bar = panel->GetProgressBar();
        const int left = static_cast<int>(bar->GetRight() - board->GetLeft()) - 5 * 11;
        const int top = static_cast<int>(bar->GetBottom() - board->GetTop());
        int white = 0;
        for (int y = top; y < board->GetCanvasHeight(); ++y)
            for (int x = left; x < left + 5 * 11 + 10; ++x) {
                const COLORREF colour = board->GetPixelColor(x, y);
                if (colour == bare->GetPixelColor(x, y))
                    continue;
                // A fully covered pixel blends to 254 over an opaque one ((255 x 255) >> 8).
                const bool isWhite = GetRValue(colour) >= 254 && GetGValue(colour) >= 254 && GetBValue(colour) >= 254;
                EXPECT_TRUE(isWhite) << std::hex << colour << " at (" << std::dec << x << ", " << y << ")";
                white += isWhite;
            }
        EXPECT_GT(white, 40);
        scene.DeleteObject(bare, FALSE);
    });
}
