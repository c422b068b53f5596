#include "tests/framework/app/AppFixture.h"

#include <memory>

#include "framework/connection/GameConnection.h"
#include "framework/scene/GameFrameWnd.h"
#include "net/NetMsg.h"
#include "platform/display/DisplayWindows.h"
#include "platform/win/Clock.h"
#include "platform/win/Thread.h"
#include "platform/win/Window.h"
#include "tests/engine/window/EngineWindowHarness.h"

namespace {

// A root scene that counts its start-ups.
class StartupRoot : public WindowObject {
public:
    void Startup() override { ++startups; }
    int startups = 0;
};

// An application whose main frame is the framework's frame window over a plain root scene,
// with an unconnected connection.
class FrameApp : public TestGameApp {
public:
    using TestGameApp::TestGameApp;
    WindowObject* CreateGameFrame() override { return root = new StartupRoot; }
    CGameConnection* GetConnection() override { return &connection; }
    StartupRoot* root = nullptr;
    CGameConnection connection{nullptr, 0, 0, 0};
};

// Handles every queued message; true when WM_QUIT came.
bool Pump()
{
    bool quit = false;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            quit = true;
            continue;
        }
        DispatchMessageA(&msg);
    }
    return quit;
}

// Moves the stepped clock in 1 ms steps with the messages handled at each; true when
// WM_QUIT came.
bool Advance(DWORD ms)
{
    bool quit = false;
    for (DWORD i = 0; i < ms; ++i) {
        EngineUiClock().Advance(1);
        quit = Pump() || quit;
    }
    return quit;
}

class FrameWindowTest : public AppFixture {};

} // namespace

TEST_F(FrameWindowTest, CoversTheWorkAreaAndStartsTheSceneOnStartupDone)
{
    const std::string name = m_name;
    EXPECT_EQ(0, RunEngineUi([&] {
                  FrameApp app(name.c_str(), 22378, 1, 2);
                  app.SetReplayMode(TRUE);
                  ASSERT_TRUE(app.CreateMainFrame());
                  CGameFrameWnd* frame = app.GetMainFrame();
                  ASSERT_NE(nullptr, frame);
                  const HWND hwnd = frame->GetSafeHwnd();
                  RECT area{};
                  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0));
                  Pump();
                  RECT rect{};
                  ASSERT_TRUE(GetWindowRect(hwnd, &rect));
                  EXPECT_EQ(area.left, rect.left);
                  EXPECT_EQ(area.top, rect.top);
                  EXPECT_EQ(area.right, rect.right);
                  EXPECT_EQ(area.bottom, rect.bottom);
                  EXPECT_EQ(static_cast<LONG>(FRAME_WINDOW_STYLE), GetWindowLongA(hwnd, GWL_STYLE));
                  EXPECT_TRUE(IsWindowVisible(hwnd));
                  EXPECT_NE(0u, frame->GetTimerId(FRAME_TIMER_HALL_WATCH));
                  EXPECT_EQ(0u, frame->GetTimerId(FRAME_TIMER_STATISTICS));

                  EXPECT_EQ(0, app.root->startups);
                  PostMessageA(hwnd, WM_FRAME_STARTUP_DONE, 0, 0);
                  Pump();
                  EXPECT_EQ(1, app.root->startups);
                  // In the offline test the enter step succeeds at once and starts no report timer.
                  EXPECT_EQ(0u, frame->GetTimerId(FRAME_TIMER_STATISTICS));

                  frame->StartStatisticsTimer(60);
                  EXPECT_NE(0u, frame->GetTimerId(FRAME_TIMER_STATISTICS));
                  DestroyWindow(hwnd);
                  Pump();
                  EXPECT_EQ(0u, frame->GetTimerId(FRAME_TIMER_HALL_WATCH));
                  EXPECT_EQ(0u, frame->GetTimerId(FRAME_TIMER_STATISTICS));
              }));
}

TEST_F(FrameWindowTest, QuitsWithinASecondOnceTheHallWindowIsGone)
{
    const struct {
        const char* what;
        BOOL offline;
        bool quits;
    } cases[] = {
        {"no hall window", FALSE, true},
        {"offline test", TRUE, false},
    };
    const std::string name = m_name;
    for (const auto& c : cases) {
        EXPECT_EQ(0, RunEngineUi([&] {
                      FrameApp app(name.c_str(), 22378, 1, 2);
                      app.SetReplayMode(c.offline);
                      ASSERT_TRUE(app.CreateMainFrame());
                      EXPECT_FALSE(Advance(990)) << c.what;
                      EXPECT_EQ(c.quits, Advance(20)) << c.what;
                      DestroyWindow(app.GetMainFrame()->GetSafeHwnd());
                      Pump();
                  }));
    }
}

TEST_F(FrameWindowTest, OnlyTheSocketsOwnCloseNoticeEndsTheConnection)
{
    const struct {
        const char* what;
        bool marked;
        DWORD id;
        bool ownSocket;
        bool lost;
    } cases[] = {
        {"close notice", true, NET_NOTICE_CLOSED, true, true},
        {"broken notice", true, NET_NOTICE_BROKEN, true, true},
        {"server message with id 1", false, NET_NOTICE_CLOSED, true, false},
        {"server message with id 2", false, NET_NOTICE_BROKEN, true, false},
        {"close notice of another socket", true, NET_NOTICE_CLOSED, false, false},
    };
    const std::string name = m_name;
    for (const auto& c : cases) {
        EXPECT_EQ(0, RunEngineUi([&] {
                      FrameApp app(name.c_str(), 22378, 1, 2);
                      app.SetReplayMode(TRUE);
                      ASSERT_TRUE(app.CreateMainFrame());
                      app.SetGameRunning();
                      const DWORD socketId = app.connection.GetSocketId() + (c.ownSocket ? 0 : 1);
                      auto* header = new NetMsgHeader{0, c.id, 0, socketId, {c.marked ? NET_END_NOTICE_MARK : 0, 0}};
                      auto* record = new NetMsgRecord{};
                      record->dwHead[1] = c.id;
                      record->dwBodyLength = 4;
                      record->pBody = new BYTE[4]{1, 2, 3, 4};
                      const HWND hwnd = app.GetMainFrame()->GetSafeHwnd();
                      PostMessageA(hwnd, WM_NET_MESSAGE, reinterpret_cast<WPARAM>(header),
                                   reinterpret_cast<LPARAM>(record));
                      Pump();
                      EXPECT_EQ(c.lost ? TRUE : FALSE, app.IsLostInGame()) << c.what;
                      DestroyWindow(hwnd);
                      Pump();
                  }));
    }
}
