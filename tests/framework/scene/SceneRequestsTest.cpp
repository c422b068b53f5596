// The simple commands of the scene's buttons: the settings button's event to the game view,
// the match requests with their buttons paused, and the shop's host setting.

#include <string>
#include <vector>

#include "engine/objects/Button.h"
#include "framework/scene/SceneEvents.h"
#include "platform/win/MainWindow.h"
#include "tests/engine/window/EngineWindowHarness.h"
#include "tests/framework/scene/SceneTestKit.h"

namespace {

using scenetest::SceneApp;

// Runs a scene inside a real main frame and checks what leaves it: an event passed on to the game
// view, a request logged by the recording connection, and the shop host read from the ini file.
// The scene tests work inside RunEngineUi and create the main frame first, because app.scene is
// set only when the frame asks for its scene. They then call OnEvent directly instead of clicking,
// and measure the pause by stepping the engine's clock.
class RequestScene : public scenetest::SkinnedScene {
public:
    // The match buttons, as the match widgets make them.
    void MakeMatchButtons()
    {
        // The loop takes the addresses of the scene's own button members, so the event handling
        // under test meets the same buttons that the accessors below return.
        for (Button** button : {&m_pBtnSignUp, &m_pBtnGiveUp}) {
            *button = new Button;
            AddToScene(*button);
            const ImageRef image = GetImageRef("btn_gameset_ok", 0);
            (*button)->Create(&image, nullptr, 0, 0);
        }
    }
    Button* SignUp() const { return m_pBtnSignUp; }
    Button* GiveUp() const { return m_pBtnGiveUp; }
};

using App = SceneApp<RequestScene>;

class SceneRequestsTest : public AppFixture {};

// Moves the clock one millisecond at a time and handles the queue after each step, so that timers
// fall due at their own moment and not all after one big jump.
void Advance(DWORD ms)
{
    for (DWORD i = 0; i < ms; ++i) {
        EngineUiClock().Advance(1);
        scenetest::PumpExceptClose();
    }
}

} // namespace

TEST_F(SceneRequestsTest, TheSettingsButtonAsksTheGameView)
{
    const std::string name = m_name;
    EXPECT_EQ(0, RunEngineUi([&] {
                  App app(name.c_str(), 22378, 1, 2);
                  app.SetReplayMode(TRUE);
                  ASSERT_TRUE(app.CreateMainFrame());
                  // The main window is the thread's, as the shared helpers know it.
                  EXPECT_EQ(app.Hwnd(), GetAppMainWindow());
                  RequestScene* scene = app.scene;
                  scene->OnEvent(ObjectEvent{scene->GetId(), EVENT_SETTINGS_BUTTON, 0, 0}); // no view: nothing
                  struct Seen : WindowObject {
                      DWORD OnEvent(const ObjectEvent& event) override
                      {
                          ids.push_back(event.dwEventId);
                          return 1;
                      }
                      std::vector<DWORD> ids;
                  };
                  auto* game = new Seen;
                  scene->SetMainGame(game);
                  scene->OnEvent(ObjectEvent{scene->GetId(), EVENT_SETTINGS_BUTTON, 0, 0});
                  // The whole list is compared, so the button's event must arrive translated, and
                  // exactly once.
                  EXPECT_EQ(std::vector<DWORD>{EVENT_OPEN_SETTINGS}, game->ids);
                  DestroyWindow(app.Hwnd());
              }));
}

// A match button pressed sends its request once and rests for 5 s, so that a second press
// in between sends nothing.
TEST_F(SceneRequestsTest, MatchButtonsPauseFiveSecondsAfterTheirRequest)
{
    const std::string name = m_name;
    // Each turn builds a new application, so the second request starts with an empty log and with
    // both buttons enabled.
    for (const bool signUp : {true, false}) {
        EXPECT_EQ(0, RunEngineUi([&] {
                      App app(name.c_str(), 22378, 1, 2);
                      app.SetReplayMode(TRUE);
                      ASSERT_TRUE(app.CreateMainFrame());
                      RequestScene* scene = app.scene;
                      scene->MakeMatchButtons();
                      Button* button = signUp ? scene->SignUp() : scene->GiveUp();
                      // The other button shows that the pause rests only the one whose request was
                      // sent.
                      Button* other = signUp ? scene->GiveUp() : scene->SignUp();
                      const DWORD id = signUp ? EVENT_SIGN_UP : EVENT_GIVE_UP;
                      const std::string request = signUp ? "RequestMatchSignUp" : "RequestMatchGiveUp";
                      scene->OnEvent(ObjectEvent{scene->GetId(), id, 0, 0});
                      EXPECT_EQ(std::vector<std::string>{request}, app.connection.log);
                      EXPECT_FALSE(button->IsInputEnabled());
                      EXPECT_TRUE(other->IsInputEnabled());
                      // 4900 ms is 100 ms short of the pause; the next 200 ms bring the total to
                      // 5100, 100 ms past it.
                      Advance(4900);
                      EXPECT_FALSE(button->IsInputEnabled()) << "still resting";
                      Advance(200);
                      EXPECT_TRUE(button->IsInputEnabled());
                  }));
    }
}

TEST_F(SceneRequestsTest, TheShopHostIsAPlainHostSetting)
{
    // Surrounding blanks are trimmed, but a scheme, path or query makes the whole setting count as
    // none and gives an empty host.
    const struct {
        const char* setting; // null: no setting
        const char* host;
    } cases[] = {
        {nullptr, ""},
        {"shop.example.com", "shop.example.com"},
        {"  shop.example.com  ", "shop.example.com"},
        {"http://shop.example.com/", ""},
        {"shop.example.com/path?q=1", ""},
    };
    for (const auto& c : cases) {
        // Each case replaces the whole file or removes it, so no setting is left over from the
        // case before.
        if (c.setting)
            WriteFile(GameIniFile(), std::string("[ADVERT]\nShop=") + c.setting + "\n");
        else
            std::filesystem::remove(GameIniFile());
        TestGameApp& app = MakeApp();
        EXPECT_EQ(c.host, app.GetShopHost()) << (c.setting ? c.setting : "(none)");
    }
}
