// The game server's notifications to the card table: arbitrary bytes, read as a sequence of
// notifications, go through the game's real sink into the game's table on the headless
// window. An id is picked from the card table's and the game's own (relays 229500 with the
// card layer's inner ids among them), or, one record in eight, named by the input. After
// each notification the table's chairs and cards must stay within their bounds. Engine time
// passes only where the input says so.
//
// The table needs the display loop on the main thread, so this target has its own main: the
// table is made once on the UI thread, and libFuzzer runs there.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cardtable/game/VkBrApp.h"
#include "cardtable/game/VkBrConnection.h"
#include "cardtable/game/VkBrGameView.h"
#include "cardtable/protocol/CardLayerIds.h"
#include "cardtable/protocol/GameRecords.h"
#include "framework/protocol/MatchRecords.h"
#include "framework/protocol/TextField.h"
#include "framework/scene/GameFrameWnd.h"
#include "fuzz/FuzzCheck.h"
#include "platform/win/Clock.h"
#include "platform/win/CommandLine.h"
#include "platform/win/Registry.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UiThread.h"

extern "C" int LLVMFuzzerRunDriver(int* argc, char*** argv, int (*callback)(const uint8_t* data, size_t size));

namespace {

namespace fs = std::filesystem;

struct Notice {
    uint32_t dwId;
    int32_t nInner; // the inner id of a relay, 0 otherwise
};

const Notice kNotices[] = {
    {NOTIFY_PLAYER_STARTED, 0},
    {NOTIFY_PLAYER_LEFT_GAME, 0},
    {NOTIFY_GAME_START, 0},
    {NOTIFY_GAME_DATA, 0},
    {NOTIFY_TABLE_INFO, 0},
    {NOTIFY_PLAYER_STATUS, 0},
    {NOTIFY_PLAYER_OFFLINE, 0},
    {NOTIFY_THROWING_STARTED, 0},
    {NOTIFY_CARDS_THROWN, 0},
    {NOTIFY_PLAYER_PASSED, 0},
    {NOTIFY_SEE_CARDS_ASKED, 0},
    {NOTIFY_SEE_CARDS_ANSWERED, 0},
    {NOTIFY_WATCHED_CARDS, 0},
    {211300, 0},
    {221165, 0},
    {GR_READY_TIMEOUT, 0},
    {GR_BUY_THREE, 0},
    {GR_BUY_THREE_DONE, 0},
    {GR_CALL_PASS, 0},
    {GR_OPEN_PLAY, 0},
    {GR_TRIBUTE_NOTICE, 0},
    {GR_TRIBUTE, 0},
    {GR_VOICE_PHRASE, 0},
    {GR_CHECK_CARDS, 0},
    {NOTIFY_MATCH_TABLE, 0},
    {NOTIFY_ELIMINATION_ROUND, 0},
    {NOTIFY_RELAYED, 19840324},
    {NOTIFY_RELAYED, 19840325},
    {NOTIFY_RELAYED, 19840326},
    {NOTIFY_RELAYED, 19840327},
    {NOTIFY_RELAYED, 19840328},
    {NOTIFY_RELAYED, 19840329},
    {NOTIFY_RELAYED, 19840330},
    {NOTIFY_RELAYED, 19840331},
    {NOTIFY_RELAYED, 19840332},
    {NOTIFY_RELAYED, 19840335},
    {NOTIFY_RELAYED, 19840336},
    {NOTIFY_RELAYED, 19840337},
    {NOTIFY_RELAYED, GR_CALL_PASS},
};

// The most notifications one input carries, so that an input stays fast.
constexpr int kMostNotices = 24;

// Takes every request as answered at once with code 0.
class AnsweringConnection : public CVkBrConnection {
public:
    AnsweringConnection() : CVkBrConnection(nullptr, 0, 0, 0) {}
    BOOL ProcessRequest(std::string&, DWORD, DWORD* pnLength, void*, DWORD* pdwReplyCode, BYTE** ppReply, int) override
    {
        if (pdwReplyCode)
            *pdwReplyCode = 0;
        if (ppReply)
            *ppReply = nullptr;
        if (pnLength)
            *pnLength = 0;
        return TRUE;
    }
};

// The own chair 0 as a player; chat lines are dropped.
class FuzzTableApp : public CVkBrApp {
public:
    FuzzTableApp() { connection.SetHost(this); }
    int GetChairNO() const override { return 0; }
    int GetUserID() const override { return 1000; }
    CGameConnection* GetConnection() override { return &connection; }
    void AddChatText(LPCSTR) override {}

    // A seated player: user id 1000 + chair.
    void Seat(int nChair, const std::string& name)
    {
        PlayerRecord* pPlayer = GetPlayer(nChair);
        pPlayer->nUserID = 1000 + nChair;
        pPlayer->nChairNO = nChair;
        SetFieldText(pPlayer->szUserName, name);
    }
    void Dispatch(DWORD dwId, const std::string& body)
    {
        // An exact heap copy, so that a read past the body is caught.
        std::vector<BYTE> copy(body.begin(), body.end());
        GetNotify()->DispatchNotify(dwId, copy.empty() ? nullptr : copy.data(), static_cast<int>(copy.size()));
    }
    // Notification 229500 carrying a card-layer notice.
    void Relay(int nInnerId, const std::string& inner)
    {
        RelayHead head{};
        head.nInnerID = nInnerId;
        head.nInnerLength = static_cast<int32_t>(inner.size());
        Dispatch(NOTIFY_RELAYED, std::string(reinterpret_cast<const char*>(&head), sizeof head) + inner);
    }

    AnsweringConnection connection;
};

FuzzTableApp* g_app = nullptr;
CVkBrGameView* g_view = nullptr;
SteppedClock* g_clock = nullptr;

void CheckTable()
{
    Check(g_app->GetTableChairs() >= 0 && g_app->GetTableChairs() <= PLAYER_CHAIR_MAX);
    for (int i = 0; i < CARD_SPRITE_COUNT; ++i) {
        const CCardSprite* pCard = g_view->GetCardSprite(i);
        Check(pCard != nullptr);
        Check(pCard->m_nChair >= -1 && pCard->m_nChair < VKBR_CHAIRS);
        Check(pCard->m_nSeat >= -1 && pCard->m_nSeat < VKBR_CHAIRS);
        Check(pCard->m_nCardID >= -1 && pCard->m_nCardID < CARD_SPRITE_COUNT);
        Check(pCard->m_nState >= CARD_STATE_PILE && pCard->m_nState <= CARD_STATE_CLEARED);
        Check(pCard->m_nPosition >= -1 && pCard->m_nPosition < CARD_SPRITE_COUNT);
        Check(pCard->m_nGroupCount >= 0 && pCard->m_nGroupCount <= CARD_SPRITE_COUNT);
    }
}

// Lets engine time pass in steps of 10 ms, handling what the UI thread has queued at each. A
// refused notification closes the game: the close is posted, and dropped here, so that the
// table stays for the next input.
void Pass(DWORD ms)
{
    for (DWORD t = 0;; t += 10) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            if (msg.message != WM_CLOSE)
                DispatchMessageA(&msg);
        if (t >= ms)
            break;
        g_clock->Advance(10);
    }
}

// Five seated players before each input; the cards stay as the inputs before left them (a
// reset redraws every card, which would cost more than most inputs).
void ResetTable()
{
    const char* kNames[] = {"甲", "乙", "丙", "丁", "戊"};
    for (int c = 0; c < VKBR_CHAIRS; ++c)
        g_app->Seat(c, kNames[c]);
    g_app->SetTableChairs(VKBR_CHAIRS);
}

int TestOne(const uint8_t* data, size_t size)
{
    ResetTable();
    size_t at = 0;
    for (int n = 0; n < kMostNotices && at < size; ++n) {
        const uint8_t sel = data[at++];
        // Eight selectors let 50 to 400 ms of engine time pass (a deal, a clock, a countdown go on):
        // only the inputs that ask for it pay for it.
        if (sel >= 216 && sel < 224) {
            Pass((sel - 215) * 50u);
            CheckTable();
            continue;
        }
        Notice notice = kNotices[sel % std::size(kNotices)];
        // One record in eight names its own id; its body is taken as it stands.
        if (sel >= 224) {
            if (at + 4 > size)
                break;
            std::memcpy(&notice.dwId, data + at, 4);
            notice.nInner = 0;
            at += 4;
        }
        if (at + 2 > size)
            break;
        // A length past the input's end takes the rest, padded with zeros to that length, so
        // that a short input can still fill the table info's 8936 bytes.
        const size_t len = data[at] | (size_t(data[at + 1]) << 8);
        at += 2;
        const size_t taken = std::min(len, size - at);
        std::string body(reinterpret_cast<const char*>(data + at), taken);
        body.resize(len, '\0');
        at += taken;
        if (notice.nInner)
            g_app->Relay(notice.nInner, body);
        else
            g_app->Dispatch(notice.dwId, body);
        CheckTable();
    }
    Pass(0);
    CheckTable();
    return 0;
}

struct Args {
    int* argc;
    char*** argv;
    int result = 1;
};

// The run's own folders; libFuzzer ends the process from within its run, so they go at exit.
qrwtest::TempFolder* g_folder = nullptr;

void RunOnTable(Args& args)
{
    g_folder = new qrwtest::TempFolder("fuzz-table");
    std::atexit([] { delete g_folder; });
    fs::create_directories(g_folder->File("system"));
    // The fuzz build has no skin, so the table names images that are missing, a run-log line
    // each. The program folder is a relative name that is not GBK (0xFF leads no GBK
    // character; two of them, as the engine reads a byte from 0x80 up as a pair's lead), so no
    // path under it maps to a file: each line is dropped at its first component, before a
    // file is looked up or opened.
    qrwtest::ScopedProgramFolder programFolder("\xff\xff");
    // The hall's folder likewise: the table looks for portraits and figures under it, which
    // would otherwise be looked up without regard to case in the working folder.
    std::ofstream(g_folder->File("system/wzhd.ini")) << "[SYSTEM]\r\nExePath=\xff\xff\\hall.exe\r\n";
    setenv("VKBR_SYSTEM_DIR", g_folder->File("system").c_str(), 1);
    SetRegistryFile(g_folder->File("registry.ini"));
    SetCommandLineA("");
    // Made once and never destroyed: libFuzzer ends the process from within its run.
    g_app = new FuzzTableApp;
    g_app->SetReplayMode(TRUE);
    if (!g_app->CreateMainFrame())
        return;
    g_view = dynamic_cast<CVkBrGameView*>(g_app->GetGameView());
    if (!g_view)
        return;
    g_view->SetRect(RECT{0, 0, 1000, 700});
    g_view->OnCardsReset();
    args.result = LLVMFuzzerRunDriver(args.argc, args.argv, TestOne);
}

} // namespace

int main(int argc, char** argv)
{
    // The table keeps its state from input to input (cards, objects and images made on
    // demand), so memory an input allocates outlives it by design; libFuzzer would take each
    // such input for a leak and run it again under a scan of the whole heap, nearly half the
    // run's time. Leaks are still reported when the process ends.
    std::vector<char*> driverArgs(argv, argv + argc);
    static char noLeakRuns[] = "-detect_leaks=0";
    if (std::none_of(argv + 1, argv + argc, [](const char* a) { return std::strncmp(a, "-detect_leaks=", 14) == 0; }))
        driverArgs.insert(driverArgs.begin() + 1, noLeakRuns);
    driverArgs.push_back(nullptr);
    argc = static_cast<int>(driverArgs.size()) - 1;
    argv = driverArgs.data();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    g_clock = new SteppedClock(1000);
    Args args{&argc, &argv};
    const int nLoop = qrwtest::RunOnUiThread([&] { RunOnTable(args); });
    return nLoop != 0 ? nLoop : args.result;
}
