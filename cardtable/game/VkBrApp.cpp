#include "cardtable/game/VkBrApp.h"

#include "cardtable/game/VkBrGameFrame.h"
#include "cardtable/game/VkBrGameView.h"
#include "framework/scene/GameFrameWnd.h"
#include "platform/win/Window.h"

namespace {

// The login a replay runs under, as no hall starts it.
constexpr int REPLAY_HALL_ARG1 = 30;
constexpr int REPLAY_HALL_TABLE_NO = 1;
constexpr char REPLAY_SERVER_HOST[] = "127.0.0.1";
constexpr char REPLAY_TITLE[] = "RV出品 必属精品";

} // namespace

CVkBrApp::CVkBrApp() : CCardGameApp("vkbr", VKBR_GAME_ID, 1, 0), m_connection(nullptr, 0, 0, 0)
{
    m_connection.SetHost(this);
}

CVkBrApp::~CVkBrApp() = default;

BYTE* CVkBrApp::GetGameDataBuffer(DWORD* pnSize)
{
    *pnSize = sizeof(VkBrTableState);
    return reinterpret_cast<BYTE*>(m_data.GetEnterReply());
}

TableInfo* CVkBrApp::GetTableInfo(DWORD* pnSize)
{
    *pnSize = sizeof(TableInfo);
    return m_data.GetTableInfo();
}

BOOL CVkBrApp::IsOwnHandLarge()
{
    auto* pView = dynamic_cast<CVkBrGameView*>(GetGameView());
    return pView ? pView->IsOwnHandLarge() : FALSE;
}

WindowObject* CVkBrApp::CreateGameFrame() { return new CVkBrGameFrame; }

BOOL CVkBrApp::InitInstance()
{
    StartReplayTypeRegistration();
    LoadGameSettings();
    ParseReplayCommandLine();
    if (IsOfflineTest())
        SetPlaceholderLogin(REPLAY_HALL_ARG1, 0, REPLAY_HALL_TABLE_NO, REPLAY_SERVER_HOST, REPLAY_TITLE);
    if (!CGameApp::InitInstance())
        return FALSE;
    if (!CreateMainFrame())
        return FALSE;
    if (IsReplayMode())
        PostMessageA(GetMainWindowHandle(), WM_FRAME_STARTUP_DONE, 0, 0);
    return TRUE;
}

int CVkBrApp::ExitInstance()
{
    SaveGameSettings();
    return CGameApp::ExitInstance();
}
