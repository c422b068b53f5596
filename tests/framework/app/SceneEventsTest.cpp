/*
 * Checks which objects of a scene receive the events the application sends, and that the same
 * calls do nothing when there is no scene. The scene is a real engine window whose objects only
 * record what reaches them. The application finds its targets by object name, so a test calls the
 * application and then compares the recorded lists. Those lists are never cleared, so later checks
 * count the earlier events too.
 */
#include "tests/framework/app/AppFixture.h"

#include <string>
#include <vector>

#include "engine/objects/ObjectModule.h"
#include "framework/scene/GameFrameWnd.h"
#include "tests/engine/window/EngineWindowHarness.h"

namespace {

// An object of the scene that records the events delivered to it.
class Recorder : public UIObject {
public:
    DWORD OnEvent(const ObjectEvent& event) override
    {
        ids.push_back(event.dwEventId);
        // The parameter is a pointer to the sender's text, so the text is copied during the call
        // and later checks do not rely on that buffer.
        if (event.dwEventId == EVENT_CHAT_TEXT)
            texts.emplace_back(ParamPtr<const char>(event.param1));
        return 1;
    }
    std::vector<DWORD> ids;
    std::vector<std::string> texts;
};

// An application whose main frame is a real engine window (owned by the application).
class SceneApp : public TestGameApp {
public:
    using TestGameApp::TestGameApp;
    void AttachFrame(CGameFrameWnd* frame) { m_pMainFrame = frame; }
};

// Gives the test direct access to the recorders; nothing here deletes them.
struct Scene {
    Recorder* subSystem = nullptr;
    Recorder* advertBar = nullptr;
    Recorder* userList = nullptr;
    Recorder* gameView = nullptr;
};

// Builds the scene in the order it needs: the window is created, then set up with its root object,
// and only then is the object module looked up to take the recorders.
Scene MakeScene(SceneApp& app)
{
    auto* frame = new CGameFrameWnd;
    // The qualified name calls the base window's Create directly, with the size and style given
    // here.
    EXPECT_TRUE(frame->CLumivaneWnd::Create("scene", WS_POPUP | WS_VISIBLE, 0, RECT{0, 0, 200, 150}, nullptr));
    auto* root = new CountingRoot;
    frame->Init(root, nullptr);
    app.AttachFrame(frame);
    auto* objects = dynamic_cast<ObjectModule*>(frame->GetGameCore()->FindModule(MODULE_ID_OBJECT));
    Scene scene;
    auto add = [&](const char* name) {
        auto* recorder = new Recorder;
        objects->AddObject(recorder, root);
        recorder->SetName(name);
        return recorder;
    };
    // These names are the link to the application: GetSubSystem has to find "SubSystem" and
    // GetGameView "MainGame". Under another name a recorder would not get its events.
    scene.subSystem = add("SubSystem");
    scene.advertBar = add("AdvertBar");
    scene.userList = add("UserListBar");
    scene.gameView = add("MainGame");
    return scene;
}

class SceneEventsTest : public AppFixture {};

} // namespace

TEST_F(SceneEventsTest, EventsReachTheNamedObjectsOfTheScene)
{
    const std::string name = m_name;
    // The application and its scene are made and destroyed inside the function passed in, while
    // the engine's user interface is running.
    EXPECT_EQ(0, RunEngineUi([&] {
                  SceneApp app(name.c_str(), 22378, 1, 2);
                  const Scene scene = MakeScene(app);
                  EXPECT_EQ(app.GetSubSystem(), scene.subSystem);
                  EXPECT_EQ(app.GetGameView(), scene.gameView);

                  app.NotifyAdvertBar();
                  app.RefreshUserList();
                  app.RefreshUserListBlock();
                  app.AddChatText("<c=255>你好");
                  // Reaches two objects: both the sub-system and the game view record
                  // EVENT_SIDE_MATCH_LIST.
                  app.SortMatchRanking();
                  EXPECT_EQ(scene.advertBar->ids, (std::vector<DWORD>{EVENT_ADVERT_BAR_UPDATE}));
                  EXPECT_EQ(scene.userList->ids,
                            (std::vector<DWORD>{EVENT_USER_LIST_REFRESH, EVENT_USER_LIST_BLOCK_REFRESH}));
                  EXPECT_EQ(scene.subSystem->ids, (std::vector<DWORD>{EVENT_CHAT_TEXT, EVENT_SIDE_MATCH_LIST}));
                  EXPECT_EQ(scene.subSystem->texts, (std::vector<std::string>{"<c=255>你好"}));
                  EXPECT_EQ(scene.gameView->ids, (std::vector<DWORD>{EVENT_SIDE_MATCH_LIST}));

                  // A round result refreshes the advert bar and both user list views.
                  app.OnRoundResult(GameResult{});
                  // One advert bar event from before plus one now makes 2; for the user list, two
                  // from before plus two now make 4.
                  EXPECT_EQ(scene.advertBar->ids.size(), 2u);
                  EXPECT_EQ(scene.userList->ids.size(), 4u);
              }));
}

// Without a scene nothing is delivered and nothing fails.
TEST_F(SceneEventsTest, WithoutASceneNothingHappens)
{
    TestGameApp& app = MakeApp();
    // With no frame attached the lookups give null. The calls after them have no checks of their
    // own: the test passes if they simply return.
    EXPECT_EQ(app.GetGameFrame(), nullptr);
    EXPECT_EQ(app.GetGameView(), nullptr);
    EXPECT_EQ(app.GetSubSystem(), nullptr);
    app.NotifyAdvertBar();
    app.RefreshUserList();
    app.AddChatText("x");
    app.SortMatchRanking();
}
