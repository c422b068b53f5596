// The skinned frame of the game frame scene on the headless main window (a 1024 x 768 work
// area): title bar, borders and window buttons at their places, the children's rectangles
// with the side bar open and collapsed, maximise and restore, the table background and the
// relays to the two children.

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/modules/paint/GdiPaintModule.h"
#include "engine/modules/paint/ImageRecord.h"
#include "engine/modules/paint/PixelTarget.h"
#include "engine/objects/PictureObject.h"
#include "framework/scene/GameFrame.h"
#include "framework/scene/GameFrameWnd.h"
#include "platform/display/DisplayWindows.h"
#include "platform/win/Window.h"
#include "tests/engine/window/EngineWindowHarness.h"
#include "tests/framework/app/AppFixture.h"
#include "tests/framework/scene/FrameSceneKit.h"

namespace {

constexpr int VIEW_W = 1024;
constexpr int VIEW_H = 768;

class FrameLayoutTest : public AppFixture {};

// A scene off the engine that counts what is painted into the background: a 50 x 50
// "TablePatten" over a 100 x 100 view; the frame pieces and properties are left out.
class BackgroundProbe : public CGameFrame {
public:
    int32_t GetScreenWidth() override { return 100; }
    int32_t GetScreenHeight() override { return 100; }
    ImageRef GetImageRef(const char* name, int32_t) override
    {
        ImageRef ref{};
        if (std::string(name) == "TablePatten") {
            ref.record = &m_record;
            ref.width = ref.height = 50;
        }
        return ref;
    }
    void DrawImageToBackground(const ImageRef&, int32_t, int32_t, int32_t, int32_t, double) override { ++draws; }
    void SetDefaultProperties() override {}
    void CreateFrame() override {}
    void CreateFrameTop() override {}
    void CreateFrameLeft() override {}
    void CreateFrameRight() override {}
    void CreateFrameBottom() override {}
    void LayoutSplitter() override {}

    int draws = 0;

private:
    ImageRecord m_record{};
};

} // namespace

TEST(FrameTableBackground, CreateLeavesThePatternToTheLayoutThatFollows)
{
    BackgroundProbe scene;
    scene.Create();
    EXPECT_EQ(0, scene.draws) << "the engine window lays the new scene out at once";
    scene.CreateTable();
    EXPECT_EQ(4, scene.draws);
}

TEST_F(FrameLayoutTest, FramePiecesAndWindowButtonsSitAtTheirPlaces)
{
    WithFrame(m_name, [](SceneApp& app) {
        SkinnedFrame& s = *app.scene;
        // The default skin: a 30-pixel title, 6-pixel borders and bottom, 26-pixel window
        // buttons and 56-pixel text buttons, all on the title's centre line y = 15.
        const struct {
            const char* what;
            GameObject* object;
            std::string centre;
            std::string size;
            double depth;
        } cases[] = {
            {"title bar", s.Title(), "512,15", "1024x30", 100100.0},
            {"left border", s.LeftBorder(), "3,384", "6x768", 100000.0},
            {"right border", s.RightBorder(), "1021,384", "6x768", 100000.0},
            {"bottom", s.Bottom(), "512,765", "1024x6", 100001.0},
            {"caption", s.Caption(), "100,15", "200x30", 100100.0000001},
            {"close", s.CloseButton(), "1007,15", "26x20", -1},
            {"maximise", s.MaxButton(), "981,15", "26x20", -1},
            {"minimise", s.MinButton(), "955,15", "26x20", -1},
            {"help", s.HelpButton(), "914,15", "56x22", -1},
            {"settings", s.SetButton(), "858,15", "56x22", -1},
            {"shop", s.ShopButton(), "802,15", "56x22", -1},
        };
        for (const auto& c : cases) {
            EXPECT_EQ(c.centre, Centre(c.object)) << c.what;
            EXPECT_EQ(c.size, Size(c.object)) << c.what;
            if (c.depth > 0 && c.object) {
                EXPECT_NEAR(c.depth, c.object->GetDepth(), 1e-9) << c.what;
            }
            if (c.object) {
                EXPECT_TRUE(c.object->IsShown()) << c.what;
            }
        }
        // The buttons tell the scene their own events.
        const struct {
            Button* button;
            DWORD event;
        } clicks[] = {{s.CloseButton(), 80000089}, {s.MaxButton(), 80000094},  {s.MinButton(), 80000095},
                      {s.SetButton(), 80000086},   {s.HelpButton(), 80000087}, {s.ShopButton(), 80000088}};
        for (const auto& c : clicks) {
            EXPECT_EQ(s.GetId(), c.button->GetClickEvent().dwTargetId);
            EXPECT_EQ(c.event, c.button->GetClickEvent().dwEventId);
        }
        // The title bar passes double click, drag, press, release and focus loss on.
        const struct {
            DWORD input;
            DWORD scene;
        } bindings[] = {{19840337, 80000094},
                        {19840331, 80000096},
                        {19840328, 80000097},
                        {19840329, 80000098},
                        {19840353, 80000098}};
        for (const auto& b : bindings) {
            const ObjectEvent* words = s.Title()->FindEventBinding(b.input);
            ASSERT_NE(nullptr, words) << b.input;
            EXPECT_EQ(s.GetId(), words->dwTargetId);
            EXPECT_EQ(b.scene, words->dwEventId);
        }
    });
}

TEST_F(FrameLayoutTest, ChildrenRectanglesFollowTheSplitter)
{
    WithFrame(m_name, [](SceneApp& app) {
        SkinnedFrame& s = *app.scene;
        // 2 x 1024 / 9 = 227, raised to 250; the splitter strip is 8 pixels wide.
        EXPECT_EQ(250, s.NormalSideBarWidth());
        EXPECT_EQ(250, s.GetCurrentSideBarWidth());
        ASSERT_TRUE(s.Splitter()->IsExpanded());
        EXPECT_EQ("770,25,1020,764", Text(s.SubSystemRect()));
        EXPECT_EQ("4,25,762,764", Text(s.MainGameRect()));
        EXPECT_EQ("766,395", Centre(s.Splitter()));
        EXPECT_EQ("8x739", Size(s.Splitter()));
        EXPECT_EQ("766,395", Centre(s.Splitter()->GetArrowCanvas()));

        // The arrow collapses the side bar: it lies beyond the view and the game takes the room.
        s.Splitter()->OnEvent(ObjectEvent{s.Splitter()->GetId(), EVENT_SPLITTER_PRESS, 0, 0});
        EXPECT_TRUE(s.Splitter()->IsCollapsed());
        EXPECT_EQ(0, s.GetCurrentSideBarWidth());
        EXPECT_EQ("1024,25,1274,764", Text(s.SubSystemRect()));
        EXPECT_EQ("4,25,1012,764", Text(s.MainGameRect()));
        EXPECT_EQ("1016,395", Centre(s.Splitter()));

        // Pressed again, it opens to the work area's width.
        s.Splitter()->OnEvent(ObjectEvent{s.Splitter()->GetId(), EVENT_SPLITTER_PRESS, 0, 0});
        EXPECT_TRUE(s.Splitter()->IsExpanded());
        EXPECT_EQ(250, s.GetCurrentSideBarWidth());
        EXPECT_EQ("770,25,1020,764", Text(s.SubSystemRect()));
        EXPECT_EQ("4,25,762,764", Text(s.MainGameRect()));
    });
}

TEST_F(FrameLayoutTest, RestoreAndMaximiseSizeTheWindowAndTheLayout)
{
    WithFrame(m_name, [](SceneApp& app) {
        SkinnedFrame& s = *app.scene;
        auto windowIs = [&](const char* want) {
            RECT r{};
            GetWindowRect(app.Hwnd(), &r);
            return Text(r) == want && int(s.Title()->GetWidth()) == r.right - r.left;
        };
        auto buttonShows = [&](const char* image) {
            const ImageRef want = s.GetImageRef(image, 0);
            auto* sprite = static_cast<Sprite*>(s.MaxButton()->GetPicture()->GetSprite());
            return want.record != nullptr && sprite->GetRecord() == want.record;
        };
        ASSERT_TRUE(s.IsFillingWorkArea());
        EXPECT_TRUE(buttonShows("btnFrameFit"));

        // On a work area narrower than 1280 pixels the restored window is 800 x 600 at (100, 100),
        // and its side bar is collapsed.
        s.MaximizeWindow();
        EXPECT_FALSE(s.IsMaximized());
        EXPECT_EQ(0, s.WorkAreaFlag());
        EXPECT_EQ(250, s.NormalSideBarWidth());
        EXPECT_EQ(0, s.GetCurrentSideBarWidth());
        EXPECT_TRUE(s.Splitter()->IsCollapsed());
        EXPECT_TRUE(buttonShows("btnFrameMax"));
        ASSERT_TRUE(WaitUntil([&] { return windowIs("100,100,900,700"); }));
        EXPECT_FALSE(s.IsFillingWorkArea());
        EXPECT_EQ("4,25,788,596", Text(s.MainGameRect()));
        EXPECT_EQ("800,25,1050,596", Text(s.SubSystemRect()));
        EXPECT_EQ("783,15", Centre(s.CloseButton()));

        // Maximised again it covers the work area, and the side bar folded for the restored
        // size is open again, as the window started.
        s.MaximizeWindow();
        EXPECT_TRUE(s.IsMaximized());
        EXPECT_TRUE(buttonShows("btnFrameFit"));
        ASSERT_TRUE(WaitUntil([&] { return windowIs("0,0,1024,768"); }));
        EXPECT_TRUE(s.IsFillingWorkArea());
        EXPECT_TRUE(s.Splitter()->IsExpanded());
        EXPECT_EQ(250, s.NormalSideBarWidth());
        EXPECT_EQ(250, s.GetCurrentSideBarWidth());
        EXPECT_EQ("4,25,762,764", Text(s.MainGameRect()));
        EXPECT_EQ("770,25,1020,764", Text(s.SubSystemRect()));
        EXPECT_EQ("1007,15", Centre(s.CloseButton()));
    });
}

TEST_F(FrameLayoutTest, TheSideBarFoldsForTheRestoredSizeAndTheSizeAloneOpensItAgain)
{
    // Steps: 'w' restores or maximises the window (its button), 'a' presses the splitter's
    // arrow. After each step: whether the side bar is folded. The 1024-pixel work area keeps
    // it open, the 800-pixel restored window folds it; what the player folded stays folded.
    const struct {
        const char* steps;
        const char* folded;
    } cases[] = {
        {"ww", "yn"},     // restored and maximised again: as it started
        {"wwww", "ynyn"}, // and once more
        {"aww", "yyy"},   // folded by the player before: it stays folded
        {"waw", "ynn"},   // opened in the restored window: maximised it stays open...
        {"waww", "ynny"}, // ...and the next restore folds it for size again
        {"waaw", "ynyy"}, // opened and folded again by the player: his
        {"wwaa", "ynyn"}, // the player's arrow after a round trip
    };
    WithFrame(m_name, [&](SceneApp& app) {
        SkinnedFrame& s = *app.scene;
        auto windowIs = [&](const char* want) {
            RECT r{};
            GetWindowRect(app.Hwnd(), &r);
            return Text(r) == want && int(s.Title()->GetWidth()) == r.right - r.left;
        };
        auto press = [&] { s.Splitter()->OnEvent(ObjectEvent{s.Splitter()->GetId(), EVENT_SPLITTER_PRESS, 0, 0}); };
        for (const auto& c : cases) {
            // Each case starts from the maximised window with its side bar open.
            if (!s.IsMaximized())
                s.MaximizeWindow();
            ASSERT_TRUE(WaitUntil([&] { return windowIs("0,0,1024,768"); })) << c.steps;
            if (s.Splitter()->IsCollapsed())
                press();
            ASSERT_TRUE(s.Splitter()->IsExpanded()) << c.steps;
            for (size_t i = 0; c.steps[i]; ++i) {
                const std::string at = std::string(c.steps) + " step " + std::to_string(i + 1);
                if (c.steps[i] == 'a') {
                    press();
                } else {
                    s.MaximizeWindow();
                    ASSERT_TRUE(WaitUntil([&] {
                        return windowIs(s.IsMaximized() ? "0,0,1024,768" : "100,100,900,700");
                    })) << at;
                }
                const bool bFolded = c.folded[i] == 'y';
                EXPECT_EQ(bFolded, bool(s.Splitter()->IsCollapsed())) << at;
                // The layout follows: the game takes the room of a folded side bar.
                const int nRight = s.IsMaximized() ? 1024 : 800;
                const int nBottom = s.IsMaximized() ? 764 : 596;
                const std::string mainGame =
                    "4,25," + std::to_string(bFolded ? nRight - 12 : nRight - 262) + "," + std::to_string(nBottom);
                EXPECT_EQ(mainGame, Text(s.MainGameRect())) << at;
                EXPECT_EQ(bFolded ? 0 : 250, s.GetCurrentSideBarWidth()) << at;
            }
        }
    });
}

TEST_F(FrameLayoutTest, TableBackgroundComesFromTablePatten)
{
    // A point under the side column: only the table background shows there.
    const int x = 900, y = 400;
    const struct {
        const char* what;
        bool skin;
        const char* dropped;
        bool painted;
    } cases[] = {
        {"default skin", true, nullptr, true},
        {"skin without TablePatten", true, "TablePatten", false},
        {"no skin", false, nullptr, false},
    };
    for (const auto& c : cases) {
        WithFrame(
            m_name,
            [&](SceneApp& app) {
                auto* paint = dynamic_cast<GdiPaintModule*>(app.GetMainFrame()->GetGameCore()->FindModule(1003));
                ASSERT_NE(nullptr, paint);
                PixelTarget back{};
                paint->GetBackground(&back);
                ASSERT_NE(nullptr, back.pixels);
                ASSERT_EQ(VIEW_W, back.width);
                ASSERT_EQ(VIEW_H, back.height);
                const BYTE* p = back.pixels + (size_t(y) * back.width + x) * 4;
                const bool painted = p[0] != 0 || p[1] != 0 || p[2] != 0;
                EXPECT_EQ(c.painted, painted) << c.what;
                if (c.painted) {
                    EXPECT_GT(p[1], p[2]) << "a green baize: " << c.what;
                }
            },
            c.skin, c.dropped);
    }
}

TEST_F(FrameLayoutTest, WithoutFrameImagesTheDefaultsHold)
{
    WithFrame(
        m_name,
        [](SceneApp& app) {
            SkinnedFrame& s = *app.scene;
            EXPECT_EQ("512,13", Centre(s.Title()));
            EXPECT_EQ("1024x25", Size(s.Title()));
            EXPECT_EQ("1,384", Centre(s.LeftBorder()));
            EXPECT_EQ("3x768", Size(s.LeftBorder()));
            EXPECT_EQ("1023,384", Centre(s.RightBorder()));
            EXPECT_EQ("512,767", Centre(s.Bottom()));
            EXPECT_EQ("1024x3", Size(s.Bottom()));
            // Image-less buttons keep to half the title height; the children still start at y = 25.
            EXPECT_EQ(13, int(s.CloseButton()->GetY()));
            EXPECT_EQ(25, s.MainGameRect().top);
            EXPECT_EQ(25, s.SubSystemRect().top);
            // Without the splitter's strip the game reaches the side bar.
            EXPECT_EQ(s.SubSystemRect().left, s.MainGameRect().right);
        },
        false);
}

TEST_F(FrameLayoutTest, TableChangesAreRelayedToBothChildren)
{
    WithFrame(m_name, [](SceneApp& app) {
        SkinnedFrame& s = *app.scene;
        PlayerRecord record{};
        record.nUserID = 4711;
        const BYTE notice[24] = {1};
        const EngineParam recordWord = ParamOf(&record);
        const EngineParam noticeWord = ParamOf(notice);
        using Heard = std::vector<std::pair<DWORD, EngineParam>>;
        const struct {
            const char* what;
            std::function<void()> call;
            Heard main;
            Heard side;
        } cases[] = {
            {"enter reply 1", [&] { s.OnEnterReply1(); }, {{80000011, 0}}, {{80000011, 0}}},
            {"enter reply 2", [&] { s.OnEnterReply2(); }, {{80000012, 0}}, {{80000012, 0}}},
            {"enter reply 3", [&] { s.OnEnterReply3(); }, {{80000013, 0}}, {{80000013, 0}}},
            {"random table", [&] { s.OnRandomTable(); }, {{80000018, 0}}, {{80000018, 0}, {80000019, 0}}},
            {"player enter",
             [&] { s.OnPlayerEnter(&record); },
             {{80000014, recordWord}},
             {{80000014, recordWord}, {80000019, 0}}},
            {"player leave",
             [&] { s.OnPlayerLeave(&record); },
             {{80000016, recordWord}},
             {{80000016, recordWord}, {80000019, 0}}},
            {"watcher enter",
             [&] { s.OnLookOnEnter(&record); },
             {{80000015, recordWord}},
             {{80000015, recordWord}, {80000019, 0}}},
            {"table changed", [&] { s.OnTableChanged(); }, {{80000020, 0}}, {{80000020, 0}, {80000019, 0}}},
            {"silver notice",
             [&] { s.OnSilverNotice(notice, sizeof notice); },
             {{80000021, noticeWord}},
             {{80000021, noticeWord}}},
            {"recharge notice", [&] { s.OnRechargeNotice(notice, sizeof notice); }, {}, {{80000104, noticeWord}}},
            {"broadcast",
             [&] { s.OnBroadcastEvent(notice, sizeof notice); },
             {{80000062, noticeWord}},
             {{80000062, noticeWord}}},
            {"watcher leave",
             [&] { s.OnLookOnLeave(&record); },
             {{80000017, recordWord}},
             {{80000017, recordWord}, {80000019, 0}}},
        };
        auto take = [](RecordingChild* child) {
            Heard heard;
            for (const auto& h : child->heard)
                heard.emplace_back(h.dwEventId, h.data);
            child->heard.clear();
            return heard;
        };
        for (const auto& c : cases) {
            take(s.pMainGame);
            take(s.pSubSystem);
            c.call();
            EXPECT_EQ(c.main, take(s.pMainGame)) << c.what;
            EXPECT_EQ(c.side, take(s.pSubSystem)) << c.what;
        }
        // The watcher who left reads as an empty seat once both children have seen him.
        EXPECT_EQ(0, record.nUserID);
    });
    // Before the children exist, a relay sends nothing and does not fail.
    SkinnedFrame bare;
    PlayerRecord record{};
    record.nUserID = 7;
    bare.OnPlayerEnter(&record);
    bare.OnLookOnLeave(&record);
    bare.OnBroadcastEvent(nullptr, 0);
    EXPECT_EQ(0, record.nUserID);
}

namespace {

// A splitter bar that records the sounds it asks for.
class RecordingSplitter : public CSplitterBar {
public:
    DWORD PlaySound(const char* name, int32_t, const ObjectEvent*) override
    {
        sounds.emplace_back(name);
        return 0;
    }
    std::vector<std::string> TakeSounds() { return std::exchange(sounds, {}); }
    std::vector<std::string> sounds;
};

std::vector<BYTE> Pixels(CanvasObject* canvas)
{
    const BYTE* p = canvas->GetPixels();
    return std::vector<BYTE>(p, p + size_t(canvas->GetCanvasWidth()) * canvas->GetCanvasHeight() * 4);
}

} // namespace

TEST_F(FrameLayoutTest, SplitterArrowHoversAndToggles)
{
    WithFrame(m_name, [](SceneApp& app) {
        SkinnedFrame& s = *app.scene;
        auto* bar = new RecordingSplitter;
        s.AddToScene(bar);
        bar->Resize(8, 200);
        bar->MoveTo(500, 300);
        bar->Layout();
        CanvasObject* arrow = bar->GetArrowCanvas();
        ASSERT_NE(nullptr, arrow);
        EXPECT_EQ("8x40", Size(arrow));
        EXPECT_EQ("500,300", Centre(arrow));
        auto send = [&](DWORD id) { return bar->OnEvent(ObjectEvent{bar->GetId(), id, 0, 0}); };
        const std::vector<BYTE> open = Pixels(arrow);

        // Entering plays the hover sound every time and shows the hover frame; leaving is silent.
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(1u, send(EVENT_SPLITTER_ENTER));
            EXPECT_EQ(std::vector<std::string>{"SndTouchButton"}, bar->TakeSounds());
            EXPECT_NE(open, Pixels(arrow));
            EXPECT_EQ(1u, send(EVENT_SPLITTER_LEAVE));
            EXPECT_TRUE(bar->TakeSounds().empty());
            EXPECT_EQ(open, Pixels(arrow));
        }

        // A press collapses the side bar of the scene and lays it out at once.
        const RECT before = s.MainGameRect();
        EXPECT_EQ(1u, send(EVENT_SPLITTER_PRESS));
        EXPECT_EQ(std::vector<std::string>{"SndHitButton"}, bar->TakeSounds());
        EXPECT_TRUE(bar->IsCollapsed());
        EXPECT_EQ(0, s.GetCurrentSideBarWidth());
        EXPECT_GT(s.MainGameRect().right, before.right);
        const std::vector<BYTE> collapsed = Pixels(arrow);
        EXPECT_NE(open, collapsed);

        // The scene's own collapse shows the same arrow at the next redraw.
        EXPECT_EQ(1u, send(EVENT_SPLITTER_PRESS));
        EXPECT_TRUE(bar->IsExpanded());
        EXPECT_EQ(open, Pixels(arrow));
        bar->SetCollapsed(TRUE);
        EXPECT_FALSE(bar->IsExpanded());
        EXPECT_EQ(open, Pixels(arrow));
        bar->Redraw();
        EXPECT_EQ(collapsed, Pixels(arrow));
    });
}

TEST_F(FrameLayoutTest, SplitterWithoutImagesStillToggles)
{
    WithFrame(
        m_name,
        [](SceneApp& app) {
            SkinnedFrame& s = *app.scene;
            CSplitterBar* bar = s.Splitter();
            EXPECT_EQ("6x85", Size(bar->GetArrowCanvas()));
            ASSERT_TRUE(bar->IsExpanded());
            bar->OnEvent(ObjectEvent{bar->GetId(), EVENT_SPLITTER_PRESS, 0, 0});
            EXPECT_TRUE(bar->IsCollapsed());
            EXPECT_EQ(0, s.GetCurrentSideBarWidth());
            EXPECT_EQ("1024,25,1274,764", Text(s.SubSystemRect()));
        },
        false);
}
