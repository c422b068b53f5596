// What a close request does, through the scene's RequestQuit and through the frame window's
// WM_CLOSE, which share the decision: leave at once, the waiting line, the forced-exit box,
// the exit confirmation or the keep-playing text.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/objects/CanvasObject.h"
#include "framework/notify/GameNotify.h"
#include "framework/panels/RequestBoxes.h"
#include "framework/scene/SceneEvents.h"
#include "platform/win/Clock.h"
#include "tests/engine/window/EngineWindowHarness.h"
#include "tests/framework/scene/SceneTestKit.h"

namespace {

using scenetest::SceneApp;

// The message boxes are recorded as "text|seconds|style|face|first event id".
class QuitScene : public PlainScene {
public:
    void ShowMessageBox(LPCSTR lpszText, const ObjectEvent* pFirst, const ObjectEvent*, int nSeconds, DWORD dwStyle,
                        LPCSTR lpszFace) override
    {
        boxes.push_back(std::string(lpszText) + "|" + std::to_string(nSeconds) + "|" + std::to_string(dwStyle) + "|" +
                        (lpszFace ? lpszFace : "") + "|" + std::to_string(pFirst ? pFirst->dwEventId : 0));
        if (pFirst && pFirst->dwTargetId != GetId())
            boxes.back() += " (not the scene)";
    }
    CForceQuitBox* ForceQuitBox() const { return m_pForceQuitBox; }
    CanvasObject* SureQuitBoard() const { return m_pSureQuitBoard; }
    std::vector<std::string> boxes;
};

using App = SceneApp<QuitScene>;

const std::string kConfirm = "游戏还没有结束，现在退出要扣你分，还要扣你银子。确定退出吗？|5|53|pqf疑问|80000090";
const std::string kKeepPlaying =
    "生命不息，战斗不止，请继续游戏。\r\n(如果游戏中有玩家长时间不活动，请您等待2分钟后再退出)|5|49|pqf打牌|0";

std::string WaitLine(int nSeconds)
{
    return " <c=2906200>已经请求退出，请耐心等候其他玩家回应(" + std::to_string(nSeconds) + "秒)。\r\n";
}

struct QuitCase {
    const char* what;
    BOOL lookOn = FALSE;
    BOOL playing = TRUE; // the server's answer to the playing query
    bool running = true; // the client's game-running flag
    BOOL noForcedExit = FALSE;
    DWORD options = 0;
    int requests = 0;     // forced-exit requests made before
    int msSinceLast = -1; // since the last of them
    int answer = -1;      // the other players' answer to the request (201213), -1 none yet
    std::vector<std::string> log = {};
    bool leaves = false;
    std::vector<std::string> chat = {};
    bool forceBox = false;
    std::vector<std::string> boxes = {};
};

const std::vector<std::string> kQuery{"QueryPlaying"};

const QuitCase kCases[] = {
    {.what = "onlooker", .lookOn = TRUE, .log = {"LeaveGame:0,-1"}, .leaves = true},
    {.what = "no game at the table", .playing = FALSE, .log = {"QueryPlaying", "LeaveGame:0,-1"}, .leaves = true},
    {.what = "game running", .log = kQuery, .forceBox = true},
    {.what = "within 30 s", .requests = 1, .msSinceLast = 5400, .log = kQuery, .chat = {WaitLine(25)}},
    {.what = "just before 30 s", .requests = 1, .msSinceLast = 29999, .log = kQuery, .chat = {WaitLine(1)}},
    {.what = "30 s passed", .requests = 1, .msSinceLast = 30000, .log = kQuery, .forceBox = true},
    {.what = "within 30 s, agreed",
     .requests = 1,
     .msSinceLast = 5400,
     .answer = 1,
     .log = kQuery,
     .chat = {WaitLine(25)}},
    {.what = "within 30 s, refused", .requests = 1, .msSinceLast = 5400, .answer = 0, .log = kQuery, .forceBox = true},
    {.what = "within 30 s but no game flag",
     .running = false,
     .requests = 1,
     .msSinceLast = 1000,
     .log = kQuery,
     .forceBox = true},
    {.what = "two requests made", .requests = 2, .msSinceLast = 40000, .log = kQuery, .boxes = {kConfirm}},
    {.what = "room without forced exit", .noForcedExit = TRUE, .log = kQuery, .boxes = {kConfirm}},
    {.what = "keep-playing room", .noForcedExit = TRUE, .options = 0x4000, .log = kQuery, .boxes = {kKeepPlaying}},
};

class QuitDecisionTest : public AppFixture {
protected:
    // Runs the case through the scene or the frame window on a fresh application.
    void Run(const QuitCase& c, bool viaFrame)
    {
        const std::string name = m_name;
        EXPECT_EQ(0, RunEngineUi([&] {
                      App app(name.c_str(), 22378, 1, 2);
                      ASSERT_TRUE(app.CreateMainFrame());
                      app.bLookOn = c.lookOn;
                      app.bNoForcedExit = c.noForcedExit;
                      app.connection.bPlaying = c.playing;
                      app.SetRoomOptions(c.options);
                      if (c.running)
                          app.SetGameRunning();
                      for (int i = 0; i < c.requests; ++i)
                          app.data.CountForceQuitRequest(GetTickCount());
                      if (c.msSinceLast > 0)
                          EngineUiClock().Advance(static_cast<DWORD>(c.msSinceLast));
                      if (c.answer >= 0) {
                          const int32_t body[6] = {7, 0, 0, 0, 0, c.answer};
                          CGameNotify notify;
                          notify.DispatchNotify(201213, reinterpret_cast<const BYTE*>(body), sizeof body);
                          app.chat.clear(); // the answer's own line
                      }
                      const HWND hwnd = app.Hwnd();
                      if (viaFrame)
                          SendMessageA(hwnd, WM_CLOSE, 0, 0);
                      else
                          app.scene->RequestQuit();
                      const std::string what = std::string(c.what) + (viaFrame ? " (frame)" : " (scene)");
                      EXPECT_EQ(c.log, app.connection.log) << what;
                      EXPECT_EQ(c.chat, app.chat) << what;
                      // The scene's quit closes through WM_CLOSE; the frame's close goes at once,
                      // and the scene with it.
                      const bool bGone = !IsWindow(hwnd);
                      EXPECT_EQ(c.leaves, viaFrame ? bGone : app.TakeClose()) << what;
                      if (bGone)
                          return;
                      EXPECT_EQ(c.boxes, app.scene->boxes) << what;
                      EXPECT_EQ(c.forceBox, app.scene->ForceQuitBox() != nullptr) << what;
                      if (IsWindow(hwnd))
                          DestroyWindow(hwnd);
                  }));
    }
};

} // namespace

TEST_F(QuitDecisionTest, TheSceneAndTheFrameWindowDecideAlike)
{
    for (const QuitCase& c : kCases) {
        Run(c, false);
        Run(c, true);
    }
}

// The scene's quit leaves, tells the hall and closes; the close runs the frame window's
// leave once more. A refusal keeps the window and shows the server's text.
TEST_F(QuitDecisionTest, QuitGameLeavesAndTheCloseLeavesAgain)
{
    const std::string name = m_name;
    for (const bool refused : {false, true}) {
        EXPECT_EQ(0, RunEngineUi([&] {
                      App app(name.c_str(), 22378, 1, 2);
                      ASSERT_TRUE(app.CreateMainFrame());
                      const HWND hwnd = app.Hwnd();
                      if (refused)
                          app.connection.strRefusal = "离开游戏失败，请等待本局结果提交。";
                      app.scene->OnEvent(ObjectEvent{app.scene->GetId(), EVENT_SCENE_QUIT, 0, 0});
                      EXPECT_EQ(std::vector<std::string>{"LeaveGame:0,-1"}, app.connection.log) << refused;
                      MSG msg;
                      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                          DispatchMessageA(&msg);
                      if (refused) {
                          EXPECT_TRUE(IsWindow(hwnd));
                          EXPECT_EQ(std::vector<std::string>{"离开游戏失败，请等待本局结果提交。|5|0||0"},
                                    app.scene->boxes);
                          DestroyWindow(hwnd);
                      } else {
                          EXPECT_EQ((std::vector<std::string>{"LeaveGame:0,-1", "QueryPlaying", "LeaveGame:0,-1"}),
                                    app.connection.log);
                          EXPECT_FALSE(IsWindow(hwnd));
                      }
                  }));
    }
}

// In a match room the window stays with the keep-playing board between the match's start
// and its ranking; before and after, the close leaves at once.
TEST_F(QuitDecisionTest, AMatchUnderWayKeepsTheWindowWithTheKeepPlayingBoard)
{
    const std::string name = m_name;
    for (const int kind : {100, 500, 599, 600}) {
        EXPECT_EQ(0, RunEngineUi([&] {
                      // The settings file of the UI thread's own program folder.
                      WriteFile(GameIniFile(), "[Test]\nIsMatch=1\n");
                      App app(name.c_str(), 22378, 1, 2);
                      ASSERT_TRUE(app.IsMatch());
                      ASSERT_TRUE(app.CreateMainFrame());
                      app.SetRoomKind(kind);
                      const HWND hwnd = app.Hwnd();
                      SendMessageA(hwnd, WM_CLOSE, 0, 0);
                      const bool stays = kind >= 500 && kind < 600;
                      EXPECT_EQ(stays, IsWindow(hwnd) != FALSE) << kind;
                      if (!stays) {
                          EXPECT_EQ(std::vector<std::string>{"LeaveGame:0,-1"}, app.connection.log) << kind;
                          return;
                      }
                      EXPECT_TRUE(app.connection.log.empty()) << kind;
                      ASSERT_NE(nullptr, app.scene->SureQuitBoard()) << kind;
                      EXPECT_TRUE(app.scene->SureQuitBoard()->IsShown()) << kind;
                      DestroyWindow(hwnd);
                  }));
    }
}
