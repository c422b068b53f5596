// The client of the end-to-end tests: a framework application started by the stand-in
// lobby (room.ini's seat names it), run by the framework's start-up function. It connects
// to the stand-in game server, shows its frame window, takes the start-up block, enters the
// table, says one chat line and closes its window, all with the framework's own code (with
// $GAMECLIENT_STAY set it stays at the table instead; with $GAMECLIENT_DETAIL=<uid> it
// then asks the hall for that user's details). It prints one line per event, each starting
// with "gameclient uid=<id>", the boxes and detail boards of its scene among them. The
// packet keys are the file in $GAMECLIENT_KEYS (the server's test table).

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "framework/app/GameApp.h"
#include "framework/app/RunGameApp.h"
#include "framework/connection/GameConnection.h"
#include "framework/connection/GameNotify.h"
#include "framework/protocol/HallRecords.h"
#include "framework/scene/GameFrameWnd.h"
#include "net/PacketKeys.h"
#include "platform/win/Gbk.h"
#include "platform/win/Window.h"
#include "tests/framework/scene/RecordingScene.h"

namespace {

int g_nUser = 0;

void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Say(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::printf("gameclient uid=%d %s\n", g_nUser, GbkToUtf8Lossy(text).c_str());
    std::fflush(stdout);
}

// The recording scene that also says which boxes and boards it was asked for.
class CClientScene : public RecordingScene {
public:
    void ShowExitMessageBox(LPCSTR text, int seconds, DWORD style, LPCSTR face) override
    {
        Say("info box seconds=%d style=%#x face=%s text=%s", seconds, static_cast<unsigned>(style), face ? face : "",
            text ? text : "");
    }
    void ShowPlayerDetailEx(const PlayerRecord& record) override
    {
        Say("detail board of=%d silver=%d", record.nUserID, record.nSilver);
    }
    void PlacePlayerDetailAt(int nUserID, int, int) override { Say("detail placed of=%d", nUserID); }
};

class CClientConnection : public CGameConnection {
public:
    CClientConnection() : CGameConnection(nullptr, 0, 0, 0) {}
    ~CClientConnection() override { Close(); }
};

class CClientApp : public CGameApp {
public:
    CClientApp() : CGameApp("vkbr", 22378, 3, 1) { m_connection.SetHost(this); }
    int GetChairCount() override { return 5; }
    CGameConnection* GetConnection() override { return &m_connection; }
    CGameNotify* GetNotify() override { return &m_notify; }
    WindowObject* CreateGameFrame() override { return new CClientScene; }

    BOOL InitInstance() override
    {
        if (!CGameApp::InitInstance()) {
            g_nUser = GetUserID();
            Say("init failed");
            return FALSE;
        }
        g_nUser = GetUserID();
        Say("connected host=%s port=%d", GetServerHost(), GetServerPort());
        if (!CreateMainFrame()) {
            Say("frame failed");
            return FALSE;
        }
        Say("frame shown");
        return TRUE;
    }

    BOOL EnterGame() override
    {
        const BOOL bOk = CGameApp::EnterGame();
        Say("entered ok=%d table=%d chair=%d", bOk, GetTableNO(), GetChairNO());
        if (const char* pszDetail = std::getenv("GAMECLIENT_DETAIL"); bOk && pszDetail)
            Say("detail asked=%d",
                PostMessageA(GetHallWindow(), HALL_MSG_PLAYER_DETAIL, reinterpret_cast<WPARAM>(GetMainWindowForHall()),
                             std::atoi(pszDetail)));
        if (!bOk || std::getenv("GAMECLIENT_STAY"))
            return bOk;
        Say("chat sent=%d", m_connection.SendChat("大家好"));
        PostMessageA(GetMainFrame()->GetSafeHwnd(), WM_CLOSE, 0, 0);
        return TRUE;
    }

private:
    CClientConnection m_connection;
    CGameNotify m_notify;
};

CGameApp* MakeApp() { return new CClientApp; }

} // namespace

int main()
{
    const char* pszKeys = std::getenv("GAMECLIENT_KEYS");
    if (!pszKeys || !LoadPacketKeyTable(pszKeys)) {
        Say("no packet keys");
        return 3;
    }
    const int nCode = RunGameApp(&MakeApp);
    Say("exit code=%d", nCode);
    return nCode;
}
