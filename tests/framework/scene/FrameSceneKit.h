#pragma once
// The game frame scene with the default skin, as the card table will build it: the skin's
// frame pack loaded first, two plain children that record the events they hear, and the
// events of the scene noted before its own switch answers them. The scene's match and detail
// operations do nothing here.

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/objects/Button.h"
#include "engine/objects/CanvasObject.h"
#include "framework/panels/SplitterBar.h"
#include "framework/scene/GameFrame.h"
#include "framework/scene/GameFrameWnd.h"
#include "platform/display/DisplayWindows.h"
#include "platform/win/Window.h"
#include "tests/engine/window/EngineWindowHarness.h"
#include "tests/framework/app/AppFixture.h"

// A child that records the ids of the events delivered to it, with their data words.
class RecordingChild : public WindowObject {
public:
    struct Heard {
        DWORD dwEventId;
        EngineParam data;
    };
    DWORD OnEvent(const ObjectEvent& event) override
    {
        heard.push_back({event.dwEventId, event.param1});
        return 1;
    }
    std::vector<Heard> heard;
};

class SkinnedFrame : public CGameFrame {
public:
    // Without the skin, nothing is loaded; `pszDropped` names an image taken out of it.
    explicit SkinnedFrame(bool bSkin = true, const char* pszDropped = nullptr)
        : m_bSkin(bSkin), m_strDropped(pszDropped ? pszDropped : "")
    {
    }

    void LoadResources() override
    {
        if (!m_bSkin)
            return;
        // Every picture of the frame is in the frame pack of the build's default skin.
        LoadResourcePack(QRW_BIN_DIR "/skins/frame.pqr");
        if (!m_strDropped.empty())
            RemoveImage(m_strDropped.c_str(), TRUE);
    }
    void CreateChildren() override
    {
        SetSubSystem(pSubSystem = new RecordingChild);
        SetMainGame(pMainGame = new RecordingChild);
    }
    // Every event is noted; the scene's own switch answers it.
    DWORD OnEvent(const ObjectEvent& event) override
    {
        events.push_back(event.dwEventId);
        return CGameFrame::OnEvent(event);
    }

    RECT MainGameRect() { return RectOf(m_pMainGame); }
    RECT SubSystemRect() { return RectOf(m_pSubSystem); }
    CSplitterBar* Splitter() const { return m_pSplitterBar; }
    int NormalSideBarWidth() const { return m_nSideBarNormalWidth; }
    BOOL WorkAreaFlag() const { return m_bWorkAreaSize; }
    void SetWorkAreaFlag(BOOL bFlag) { m_bWorkAreaSize = bFlag; }
    POINT FitPosition() const { return {m_nFitLeft, m_nFitTop}; }
    POINT DragPoint() const { return {m_nDragX, m_nDragY}; }
    CanvasObject* Title() const { return m_pFrameTop; }
    CanvasObject* Caption() const { return m_pCaption; }
    CanvasObject* LeftBorder() const { return m_pFrameLeft; }
    CanvasObject* RightBorder() const { return m_pFrameRight; }
    CanvasObject* Bottom() const { return m_pFrameBottom; }
    Button* CloseButton() const { return m_pBtnClose; }
    Button* MaxButton() const { return m_pBtnMax; }
    Button* MinButton() const { return m_pBtnMin; }
    Button* SetButton() const { return m_pBtnSet; }
    Button* HelpButton() const { return m_pBtnHelp; }
    Button* ShopButton() const { return m_pBtnShop; }

    RecordingChild* pMainGame = nullptr;
    RecordingChild* pSubSystem = nullptr;
    // The ids of the events the scene received.
    std::vector<DWORD> events;

    void OnMatchEntered() override {}
    void ShowSignUpPrompt() override {}
    void ShowWashout() override {}
    void ShowMatchEnded() override {}
    void ShowMatchLate() override {}
    void ShowSystemCancel() override {}
    void ShowSelfCancel() override {}
    void ShowWaitSignUpCheck() override {}
    void ShowSystemRejected() override {}
    void ShowMatchStarted() override {}
    void OnSignUpSucceeded() override {}
    void OnGiveUpSucceeded() override {}
    void RequestQuit() override {}
    void QuitGame() override {}
    void OpenShop(int) override {}
    void RequestSignUp() override {}
    void RequestGiveUp() override {}
    void ShowPlayerDetailOf(int, int, int) override {}
    void HidePlayerDetail(int) override {}
    void OnSettingsButton() override {}
    void OpenShopHome() override {}
    void PlacePlayerDetailAt(int, int, int) override {}
    void PlacePlayerDetailBySideBar(int, BOOL) override {}
    void ShowAutoPlay(BOOL) override {}
    void ShowMessageBox(LPCSTR, const ObjectEvent*, const ObjectEvent*, int, DWORD, LPCSTR) override {}
    void ShowExitMessageBox(LPCSTR, int, DWORD, LPCSTR) override {}
    void ShowLinkBox(LPCSTR, LPCSTR, int, int, DWORD, LPCSTR, LPCSTR, LPCSTR) override {}
    void ShowMatchResult(const BYTE*, int) override {}
    void OnMatchEnd(const BYTE*, int) override {}
    void HideMatchResult() override {}
    void ShowPlayerDetail(const BYTE*, int) override {}
    void ShowPlayerDetailEx(const PlayerRecord&) override {}
    void RefreshPlayerDetail() override {}
    void ShowMatchWelcome() override {}
    void ShowNoticeBoard(LPCSTR, COLORREF, int) override {}
    void ShowEliminationRound() override {}
    void OnMatchBegin(const BYTE*, int) override {}
    void ShowPromotionNotice(const BYTE*, int) override {}
    void ShowPinnedPlayerDetail(const BYTE*, int) override {}
    void OnMatchRanking(const BYTE*, int) override {}
    void OnMatchResult(const BYTE*, int) override {}
    void ShowLeaveRequest(const BYTE*, int) override {}

private:
    static RECT RectOf(WindowObject* pObject)
    {
        RECT rect{};
        if (pObject)
            pObject->GetRect(&rect);
        return rect;
    }

    bool m_bSkin;
    std::string m_strDropped;
};

// An offline application whose main frame hosts the skinned scene.
class SceneApp : public TestGameApp {
public:
    SceneApp(const char* name, bool bSkin, const char* pszDropped)
        : TestGameApp(name, 22378, 1, 2), m_bSkin(bSkin), m_pszDropped(pszDropped)
    {
        SetReplayMode(TRUE);
    }
    WindowObject* CreateGameFrame() override { return scene = new SkinnedFrame(m_bSkin, m_pszDropped); }
    HWND Hwnd() { return GetMainFrame()->GetSafeHwnd(); }
    SkinnedFrame* scene = nullptr;

private:
    bool m_bSkin;
    const char* m_pszDropped;
};

inline void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        if (msg.message != WM_QUIT)
            DispatchMessageA(&msg);
}

// Handles messages, moving the stepped clock, until the condition holds (the display thread
// answers in real time); false when it does not within about `rounds` milliseconds.
inline bool WaitUntil(const std::function<bool()>& done, int rounds = 5000)
{
    for (int i = 0; i < rounds; ++i) {
        Pump();
        if (done())
            return true;
        EngineUiClock().Advance(1);
        usleep(1000);
    }
    return done();
}

inline std::string Text(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

inline std::string Centre(GameObject* p)
{
    return p ? std::to_string(int(p->GetX())) + "," + std::to_string(int(p->GetY())) : "none";
}

inline std::string Size(GameObject* p)
{
    return p ? std::to_string(int(p->GetWidth())) + "x" + std::to_string(int(p->GetHeight())) : "none";
}

// Runs body on the UI thread with the main window of a fresh application shown.
inline void WithFrame(const std::string& name, const std::function<void(SceneApp&)>& body, bool bSkin = true,
                      const char* pszDropped = nullptr)
{
    EXPECT_EQ(0, RunEngineUi([&] {
                  SceneApp app(name.c_str(), bSkin, pszDropped);
                  ASSERT_TRUE(app.CreateMainFrame());
                  ASSERT_NE(nullptr, app.scene);
                  Pump();
                  body(app);
                  DestroyWindow(app.Hwnd());
                  Pump();
              }));
}
