#pragma once
// The framework's scene in the main window of a test application, on the headless display:
// a connection that records the requests the scene sends (and answers as the test says),
// the framework's game data, and the application's chat lines.

#include <string>
#include <vector>

#include "framework/connection/GameConnection.h"
#include "framework/scene/GameFrameWnd.h"
#include "platform/win/Window.h"
#include "tests/framework/app/AppFixture.h"
#include "tests/framework/app/PlainGameData.h"
#include "tests/framework/scene/PlainScene.h"
#include "tests/support/engine/DefaultSkin.h"

namespace scenetest {

// Every request as "Name" or "Name:arguments"; nothing goes to a server.
class RecordingConnection : public CGameConnection {
public:
    RecordingConnection() : CGameConnection(nullptr, 0, 0, 0) {}

    BOOL QueryPlaying() override
    {
        log.push_back("QueryPlaying");
        return bPlaying;
    }
    BOOL LeaveGame(std::string& strError, int32_t nUserId, int32_t nChairNo) override
    {
        log.push_back("LeaveGame:" + std::to_string(nUserId) + "," + std::to_string(nChairNo));
        strError = strRefusal;
        return !strRefusal.empty();
    }
    BOOL SendRequest201221() override { return Note("SendRequest201221"); }
    BOOL SendRequest201161(std::string&) override { return Note("SendRequest201161"); }
    BOOL RequestLeaveWithReason(LPCSTR pszReason) override
    {
        return Note(std::string("RequestLeaveWithReason:") + pszReason);
    }
    BOOL AnswerLeaveRequest(int32_t nAsker, int32_t nAnswer) override
    {
        return Note("AnswerLeaveRequest:" + std::to_string(nAsker) + "," + std::to_string(nAnswer));
    }
    BOOL RequestMatchSignUp() override { return Note("RequestMatchSignUp"); }
    BOOL RequestMatchGiveUp() override { return Note("RequestMatchGiveUp"); }

    std::vector<std::string> log;
    BOOL bPlaying = FALSE;
    // Non-empty: the server refuses the leave with this text.
    std::string strRefusal;
    // What the requests that only send report.
    BOOL bSent = TRUE;

private:
    BOOL Note(const std::string& line)
    {
        log.push_back(line);
        return bSent;
    }
};

// The scene with the default skin loaded, as the card table's scene loads it (unless a test
// turns it off for the next scene).
class SkinnedScene : public PlainScene {
public:
    static inline bool s_bSkin = true;
    void LoadResources() override
    {
        if (s_bSkin)
            for (const std::string& pack : DefaultSkinPacks())
                LoadResourcePack((DefaultSkinFolder() + pack).c_str());
    }
};

// An application whose main frame hosts a scene of type Scene.
template <class Scene> class SceneApp : public TestGameApp {
public:
    using TestGameApp::TestGameApp;
    WindowObject* CreateGameFrame() override { return scene = new Scene; }
    CGameConnection* GetConnection() override { return &connection; }
    CGameData* GetGameData() override { return &data; }
    BOOL IsLookOn() const override { return bLookOn; }
    BOOL IsRoomConfigBit1() const override { return bNoForcedExit; }
    void AddChatText(LPCSTR lpszMarkup) override { chat.emplace_back(lpszMarkup); }
    // The character folders under strCharacterRoot (a GBK folder ending in '\') when it is set.
    std::string GetCharacterDir(int nCharacterID) override
    {
        return strCharacterRoot.empty() ? TestGameApp::GetCharacterDir(nCharacterID)
                                        : strCharacterRoot + std::to_string(nCharacterID) + "\\";
    }

    HWND Hwnd() { return GetMainFrame() ? GetMainFrame()->GetSafeHwnd() : nullptr; }
    // Whether a WM_CLOSE waits for the main window (taken from the queue).
    bool TakeClose()
    {
        MSG msg;
        return PeekMessageA(&msg, Hwnd(), WM_CLOSE, WM_CLOSE, PM_REMOVE) != FALSE;
    }

    Scene* scene = nullptr;
    RecordingConnection connection;
    PlainGameData data;
    BOOL bLookOn = FALSE;
    BOOL bNoForcedExit = FALSE;
    std::vector<std::string> chat;
    std::string strCharacterRoot;
};

// Handles every queued message except WM_CLOSE (which the tests look for).
inline void PumpExceptClose()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, WM_CLOSE - 1, PM_REMOVE) ||
           PeekMessageA(&msg, nullptr, WM_CLOSE + 1, 0xFFFFFFFF, PM_REMOVE))
        if (msg.message != WM_QUIT)
            DispatchMessageA(&msg);
}

} // namespace scenetest
