#pragma once
// A test application that records and plays replays: a real frame window with a recording
// scene, a sink that keeps every notification it is handed, a hall folder of its own and the
// stepped clock of the engine's UI thread. Each test body runs on that UI thread.

#include <functional>
#include <string>
#include <vector>

#include "engine/objects/ObjectModule.h"
#include "framework/notify/GameNotify.h"
#include "framework/replay/MatchReplayRecorder.h"
#include "framework/replay/ReplayRecorder.h"
#include "framework/scene/GameFrameWnd.h"
#include "platform/win/Profile.h"
#include "platform/win/Thread.h"
#include "platform/win/Window.h"
#include "tests/engine/window/EngineWindowHarness.h"
#include "tests/framework/app/AppFixture.h"
#include "tests/framework/app/PlainGameData.h"
#include "tests/framework/scene/RecordingScene.h"

// One notification as the sink saw it.
struct Delivered {
    DWORD dwId;
    std::string body;
    bool operator==(const Delivered&) const = default;
};

class RecordingNotify : public CGameNotify {
public:
    void DispatchNotify(DWORD dwNotifyId, const BYTE* pBody, int nLen) override
    {
        delivered.push_back({dwNotifyId, std::string(reinterpret_cast<const char*>(pBody), static_cast<size_t>(nLen))});
    }
    std::vector<Delivered> delivered;
};

// The game's values that the ordinary table record keeps.
class ReplayGameData : public PlainGameData {
public:
    int32_t GetBoutNO() override { return 11; }
    int32_t GetBaseDeposit() override { return 200; }
    int32_t GetBaseScore() override { return 50; }
    int GetFirstChair() override { return 3; }
};

class ReplayApp : public TestGameApp {
public:
    using TestGameApp::TestGameApp;
    CGameNotify* GetNotify() override { return &notify; }
    CGameData* GetGameData() override { return &data; }
    ReplayGameData data;
    BOOL IsMatch() override { return bMatch; }
    void AttachFrame(CGameFrameWnd* frame) { m_pMainFrame = frame; }
    RecordingNotify notify;
    BOOL bMatch = FALSE;
};

// Short enough for the replay headers' code-name fields; the settings file of that name lives
// in the UI thread's own program folder.
constexpr const char* REPLAY_TEST_CODE_NAME = "rptest";

class ReplayFixture : public AppFixture {
protected:
    // Runs body on the engine's UI thread with the application (of the code name and version)
    // and its frame window; the recording scene is the root.
    void Run(const std::function<void(ReplayApp&, RecordingScene&, ObjectModule&)>& body,
             LPCSTR lpszCommandLine = "22378|h|7|0|0|1001|12|2|0|0|Title", LPCSTR lpszCodeName = REPLAY_TEST_CODE_NAME,
             int nMinorVersion = 2)
    {
        InstallHall(u8"大厅");
        SetCommandLineA(lpszCommandLine);
        EXPECT_EQ(0, RunEngineUi([&] {
                      ReplayApp app(lpszCodeName, 22378, 1, nMinorVersion);
                      ASSERT_TRUE(app.ParseHallCommandLine());
                      auto* frame = new CGameFrameWnd;
                      ASSERT_TRUE(frame->CLumivaneWnd::Create("replay", WS_POPUP | WS_VISIBLE, 0, RECT{0, 0, 800, 600},
                                                              nullptr));
                      auto* scene = new RecordingScene;
                      frame->Init(scene, nullptr);
                      app.AttachFrame(frame);
                      scene->calls.clear();
                      auto* objects = dynamic_cast<ObjectModule*>(frame->GetGameCore()->FindModule(MODULE_ID_OBJECT));
                      body(app, *scene, *objects);
                  }));
    }

    // Handles every queued message of the UI thread.
    static void Pump()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            if (msg.message != WM_QUIT)
                DispatchMessageA(&msg);
    }

    // Moves the stepped clock in 1 ms steps with the messages handled at each, so the engine's
    // frame timer runs as in real time.
    static void Advance(DWORD ms)
    {
        for (DWORD i = 0; i < ms; ++i) {
            EngineUiClock().Advance(1);
            Pump();
        }
    }

    // The POSIX path of a GBK path.
    static std::filesystem::path PosixOf(const std::string& gbk)
    {
        std::string posix;
        MapPath(gbk.c_str(), posix);
        return posix;
    }
};
