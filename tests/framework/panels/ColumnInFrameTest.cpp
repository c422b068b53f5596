// The side column as the game frame scene places it: the layer fills the scene's SubSystem
// rectangle with its chat box above the input bar, and the scene's relays reach its lines.

#include "engine/objects/CanvasObject.h"
#include "framework/panels/AdvertBar.h"
#include "framework/panels/ChatBox.h"
#include "framework/panels/ChatView.h"
#include "framework/panels/InputBar.h"
#include "framework/panels/SystemLayer.h"
#include "framework/protocol/TableNotices.h"
#include "framework/protocol/TextField.h"
#include "tests/framework/app/StartupBlockBuilder.h"
#include "tests/framework/scene/FrameSceneKit.h"

namespace {

constexpr const char* kLine = "22378|127.0.0.1|7|4660|3|1001|12|2|0";

// An advert bar that notes when its page is hidden, shown and loaded.
class NotingAdvertBar : public CAdvertBar {
public:
    void HideAdvertPage() override
    {
        notes.push_back("hide");
        CAdvertBar::HideAdvertPage();
    }
    void ShowAdvertPage() override
    {
        notes.push_back("show");
        CAdvertBar::ShowAdvertPage();
    }
    void LoadAdvertPage() override { notes.push_back("load"); }
    std::vector<std::string> notes;
};

class NotingLayer : public CSystemLayer {
public:
    void CreateAdvertBar() override { AddToScene(pAdvert = new NotingAdvertBar); }
    NotingAdvertBar* pAdvert = nullptr;
};

// The skinned scene with the framework's own side column and its pictures.
class ColumnFrame : public SkinnedFrame {
public:
    void LoadResources() override
    {
        SkinnedFrame::LoadResources();
        LoadResourcePack(QRW_BIN_DIR "/skins/聊天框资源包.pqr");
    }
    void CreateChildren() override
    {
        SetSubSystem(pLayer = new NotingLayer);
        SetMainGame(pMainGame = new RecordingChild);
    }
    NotingLayer* pLayer = nullptr;
};

class ColumnApp : public TestGameApp {
public:
    using TestGameApp::TestGameApp;
    WindowObject* CreateGameFrame() override { return scene = new ColumnFrame; }
    ColumnFrame* scene = nullptr;
};

class ColumnInFrameTest : public AppFixture {
protected:
    // The hall's command line and a start-up block of table 12 with 甲 in chair 0 and 乙 in chair 2.
    static void StartAtTable(ColumnApp& app)
    {
        SetCommandLineA(kLine);
        EXPECT_TRUE(app.ParseHallCommandLine());
        StartupBlockBuilder b;
        b.table.nTableNO = 12;
        b.players = {MakePlayer(1000, 0, "甲"), MakePlayer(1001, 2, "乙")};
        const auto block = b.Build();
        EXPECT_TRUE(app.ImportStartupBlock(block.data(), static_cast<int>(block.size())));
    }
};

} // namespace

TEST_F(ColumnInFrameTest, TheColumnFillsItsRectangleAndHearsTheScene)
{
    const std::string name = m_name;
    EXPECT_EQ(0, RunEngineUi([&] {
                  ColumnApp app(name.c_str(), 22378, 1, 2);
                  StartAtTable(app);
                  ASSERT_TRUE(app.CreateMainFrame());
                  ASSERT_NE(nullptr, app.scene);
                  Pump();
                  CSystemLayer* layer = app.scene->pLayer;
                  ASSERT_EQ(layer, app.GetSubSystem());
                  RECT rc{};
                  layer->GetRect(&rc);
                  ASSERT_GT(rc.right - rc.left, 0);
                  auto* box = dynamic_cast<CChatBox*>(layer->FindObjectByName(CHAT_BOX_NAME));
                  auto* bar = dynamic_cast<CInputBar*>(layer->FindObjectByName(INPUT_BAR_NAME));
                  ASSERT_NE(nullptr, box);
                  ASSERT_NE(nullptr, bar);
                  EXPECT_DOUBLE_EQ(rc.bottom, bar->GetBottom());
                  EXPECT_DOUBLE_EQ(rc.bottom - layer->GetInputBarHeight(), box->GetBottom());
                  EXPECT_DOUBLE_EQ(rc.right - rc.left, box->GetWidth());
                  EXPECT_TRUE(box->IsShown());

                  // The strip behind the advert bar and the user list: the column's width,
                  // their heights and 2, from the column's top, at the column's depth,
                  // painted with the strip's fill inside and its rule on the top row and the left side.
                  CanvasObject* strip = layer->GetBackgroundCanvas();
                  ASSERT_NE(nullptr, strip);
                  EXPECT_TRUE(strip->IsShown());
                  const int nStripHeight = layer->GetAdvertBarHeight() + layer->GetUserListBarHeight() + 2;
                  EXPECT_DOUBLE_EQ(rc.right - rc.left, strip->GetWidth());
                  EXPECT_DOUBLE_EQ(nStripHeight, strip->GetHeight());
                  EXPECT_DOUBLE_EQ(rc.top, strip->GetTop());
                  EXPECT_DOUBLE_EQ(layer->GetDepth(), strip->GetDepth());
                  const int nMidX = (rc.right - rc.left) / 2;
                  EXPECT_EQ(0xE4EFE9u, strip->GetPixelColor(nMidX, nStripHeight / 2));
                  EXPECT_EQ(0x6F8F5Fu, strip->GetPixelColor(nMidX, 0));
                  EXPECT_EQ(0x6F8F5Fu, strip->GetPixelColor(0, nStripHeight / 2));

                  // A safe-box transfer reaches the column through the scene with its record.
                  ChairValueNotice notice{};
                  notice.nUserID = 1000;
                  notice.nFlag = SILVER_NOTICE_TAKEN;
                  notice.nAmount = 30;
                  notice.nValue = 130;
                  app.scene->OnSilverNotice(reinterpret_cast<const BYTE*>(&notice), sizeof notice);
                  const std::string text = box->GetView()->GetElementCount() > 0 ? [&] {
                      box->GetView()->SelectAll();
                      return box->GetView()->GetSelectionText();
                  }()
                                                                                  : std::string();
                  EXPECT_NE(std::string::npos, text.find("甲从保险箱中取出30两银子, 现有130两银子")) << text;
                  DestroyWindow(app.GetMainFrame()->GetSafeHwnd());
                  Pump();
              }));
}

TEST_F(ColumnInFrameTest, TheAdvertPageStaysHiddenWhileTheSceneLaysOutAndLoadsAfterStartUp)
{
    const std::string name = m_name;
    EXPECT_EQ(0, RunEngineUi([&] {
                  ColumnApp app(name.c_str(), 22378, 1, 2);
                  StartAtTable(app);
                  app.SetReplayMode(TRUE);
                  ASSERT_TRUE(app.CreateMainFrame());
                  Pump();
                  NotingAdvertBar* bar = app.scene->pLayer->pAdvert;
                  ASSERT_NE(nullptr, bar);
                  ASSERT_NE(nullptr, bar->GetPageCanvas());

                  // The score tab: the page is not on screen and the layout leaves it alone.
                  bar->notes.clear();
                  app.scene->Layout();
                  EXPECT_EQ(std::vector<std::string>{}, bar->notes);
                  // The advert tab: hidden for the layout, shown again after it.
                  bar->ShowAdvertTab();
                  bar->notes.clear();
                  app.scene->Layout();
                  EXPECT_EQ((std::vector<std::string>{"hide", "show"}), bar->notes);
                  EXPECT_TRUE(bar->GetPageCanvas()->IsShown());

                  // Start-up done: the scene starts, then the bar loads its page.
                  bar->notes.clear();
                  PostMessageA(app.GetMainFrame()->GetSafeHwnd(), WM_FRAME_STARTUP_DONE, 0, 0);
                  Pump();
                  EXPECT_EQ(std::vector<std::string>{"load"}, bar->notes);
                  DestroyWindow(app.GetMainFrame()->GetSafeHwnd());
                  Pump();
              }));
}
