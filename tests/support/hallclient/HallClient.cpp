// The client side of the stand-in lobby's tests: started by the lobby with the hall command
// line, it reads that line, the hall key, the records and the start-up block, and sends its
// status, page, room-move and sign requests with the framework's own application code, over
// platform/ipc, as the client does (the sign answer reaches a window of a second thread, as
// the client's wait dialog). It prints one line per
// event to standard output (the lobby's, so a test reads one stream), each starting with
// "client uid=<id>". What it does is a script in $HALLCLIENT_SCRIPT_<uid> (else
// $HALLCLIENT_SCRIPT), ';'-separated steps:
//   ready | matchready             announce the frame window (0x9105 / 0x9118)
//   wait <code>                    run until a record of that code came (counted from start)
//   sign                           a sign request; prints its outcome within 6 s
//   detail <uid>                   ask for a user's details (0x9108)
//   status <code> <frame|0>        the 188-byte status record
//   page <url>                     the page record (code 11)
//   move <room>                    the room move record (code 15)
//   forward <word> | web <1775|1776>
//   exit <code>
// After the last step it keeps answering until the hall window is gone.

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "framework/app/GameApp.h"
#include "framework/protocol/HallRecords.h"
#include "net/HallHelpers.h"
#include "net/Support.h"
#include "platform/ipc/Ipc.h"
#include "platform/win/Clock.h"
#include "platform/win/CommandLine.h"
#include "platform/win/Gbk.h"
#include "platform/win/Path.h"
#include "platform/win/Timer.h"
#include "platform/win/Window.h"

namespace {

// A minimal application object: it inherits the framework's own request, parsing and decipher code
// and fixes only the constructor values and a chair count of five, the same five that
// DescribeRecord walks.
class CTestApp : public CGameApp {
public:
    CTestApp() : CGameApp("vkbr", 22378, 1, 0) {}
    int GetChairCount() override { return 5; }
};

CTestApp* g_app = nullptr;
HWND g_frame = nullptr, g_dialog = nullptr; // exposed handles
// The handle MakeWindow created, kept beside the exposed g_frame because the timer in main is set
// on this one.
HWND g_localFrame = nullptr;
DWORD g_dialogThread = 0;
// Posted to the dialog's thread rather than to a window, so it arrives with a null hwnd;
// DialogThread tests for both.
constexpr UINT kDialogQuit = WM_APP + 9;
[[noreturn]] void Leave(int code);
// Set by the ready and matchready steps, and read when a start-up block arrives, to pick its
// layout.
bool g_match = false;
// Records deciphered so far, by code; codes of 32 and above are printed but not counted.
int g_counts[32] = {};

void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats in GBK and converts the whole line to UTF-8 at the end. Text beyond 1499 bytes is cut
// off. Each line is flushed at once, so a test waiting on the stream sees it while the process
// still runs.
void Say(const char* format, ...)
{
    char text[1500];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::printf("client uid=%d %s\n", g_app ? g_app->GetUserID() : 0, GbkToUtf8Lossy(text).c_str());
    std::fflush(stdout);
}

// Keeps the low 32 bits of a handle, the width used for the quit record's window field and for the
// printed values, so handles are compared in this form.
unsigned Hex(HWND h) { return static_cast<unsigned>(reinterpret_cast<uintptr_t>(h)); }

// Prints the contents of the record kinds the tests look into. Any other code, or a user or quit
// record shorter than its struct, leaves only the "got" line.
void DescribeRecord(uint32_t code, const std::vector<uint8_t>& plain)
{
    if (code == HALL_CODE_STARTUP) {
        const int size = static_cast<int>(plain.size());
        const BOOL ok = g_match ? g_app->ImportMatchStartupBlock(plain.data(), size)
                                : g_app->ImportStartupBlock(plain.data(), size);
        TableBlock table;
        // The table block follows the room info directly, or 128 bytes later in a match block. It
        // is copied out because bytes at such an offset need not be aligned for the struct.
        std::memcpy(&table, plain.data() + sizeof(RoomInfo) + (g_match ? 128 : 0), sizeof table);
        std::string seats, silvers;
        for (int c = 0; c < 5; ++c) {
            if (c)
                seats += ',', silvers += ',';
            seats += std::to_string(g_app->GetChairUserID(c));
            const PlayerRecord* seat = g_app->FindUser(g_app->GetChairUserID(c));
            // A chair whose user is not found prints -1, which keeps the list at five entries in
            // chair order.
            silvers += std::to_string(seat ? seat->nSilver : -1);
        }
        const PlayerRecord* own = g_app->FindUser(g_app->GetUserID());
        Say("startup ok=%d room=%d table=%d players=%d watchers=%d seats=%s own-lookon=%d own-chair=%d name=%s "
            "level1=%s match=%s silvers=%s",
            ok, g_app->GetRoomID(), g_app->GetTableNO(), g_app->GetTableChairs(), table.nWatcherCount, seats.c_str(),
            own ? own->nLookOn : -1, own ? own->nChairNO : -1, g_app->GetRoomName().c_str(),
            g_app->GetHallString(1).c_str(), g_app->GetMatchName().c_str(), silvers.c_str());
        return;
    }
    if (plain.size() >= sizeof(PlayerRecord) && (code == HALL_CODE_WATCHER || code == HALL_CODE_DETAIL)) {
        PlayerRecord r;
        std::memcpy(&r, plain.data(), sizeof r);
        Say("record code=%u of=%d name=%s chair=%d lookon=%d silver=%d score=%d level=%d wins=%d losses=%d draws=%d "
            "bouts=%d",
            code, r.nUserID, r.szUserName, r.nChairNO, r.nLookOn, r.nSilver, r.nScore, r.nLevel, r.nWins, r.nLosses,
            r.nDraws, r.nBouts);
        return;
    }
    if (code == HALL_CODE_PLAYER_QUIT && plain.size() >= sizeof(HallPlayerQuitRecord)) {
        HallPlayerQuitRecord q;
        std::memcpy(&q, plain.data(), sizeof q);
        Say("quit hall=%d user=%d table=%d chair=%d", q.dwHallWindow == Hex(g_app->GetHallWindow()) ? 1 : 0, q.nUserID,
            q.nTableNO, q.nChairNO);
    }
}

// Handles one record sent to the frame window: checks the sender, deciphers, counts, then prints.
// The return value goes back to the sender as the result of its WM_COPYDATA, 0 for refused and 1
// for taken.
LRESULT OnFrameRecord(HWND from, const COPYDATASTRUCT* data)
{
    const uint32_t code = static_cast<uint32_t>(data->dwData);
    if (!g_app->IsFromHall(data)) {
        Say("refused code=%u pid=%u", code, GetCopyDataSenderProcessId(data));
        return 0;
    }
    // The deciphered record has the same length as the one received, so one size serves both
    // buffers.
    std::vector<uint8_t> plain(data->cbData);
    if (!g_app->DecipherHallRecord(static_cast<int>(data->cbData), plain.data(),
                                   static_cast<const BYTE*>(data->lpData))) {
        Say("refused code=%u bytes=%u", code, data->cbData);
        return 0;
    }
    Say("got code=%u bytes=%u from=%d at=frame", code, data->cbData, Hex(from) == Hex(g_app->GetHallWindow()) ? 1 : 0);
    if (code < 32)
        ++g_counts[code];
    DescribeRecord(code, plain);
    return 1;
}

LRESULT CALLBACK FrameProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COPYDATA)
        return OnFrameRecord(reinterpret_cast<HWND>(wParam), reinterpret_cast<COPYDATASTRUCT*>(lParam));
    // The timer is set only after the last step, so a hall window that vanishes during the script
    // does not end the process here.
    if (msg == WM_TIMER && !IsWindow(g_app->GetHallWindow())) {
        Say("hall gone");
        Leave(0);
    }
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

// Runs on the dialog's thread, so it can take the answer while the main thread is inside
// GetHallSign.
LRESULT CALLBACK DialogProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COPYDATA) {
        const BOOL accepted = g_app->OnHallSignAnswer(reinterpret_cast<COPYDATASTRUCT*>(lParam));
        Say("sign-answer accepted=%d", accepted);
        return accepted;
    }
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

// Creates a message-only window and returns its exposed handle, the one given to other processes;
// the local handle comes back through the pointer when one is passed. The window belongs to the
// calling thread, whose message loop must serve it.
HWND MakeWindow(const char* cls, WNDPROC proc, HWND* local = nullptr)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = cls;
    RegisterClassA(&wc);
    HWND made = CreateWindowExA(0, cls, cls, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (local)
        *local = made;
    return ExposeWindow(made);
}

DWORD WINAPI DialogThread(LPVOID ready)
{
    g_dialog = MakeWindow("HallClientDialog", DialogProc);
    // Signalled only after g_dialog is set, so main reads a finished handle once its wait returns.
    SetEvent(static_cast<HANDLE>(ready));
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0 && !(msg.hwnd == nullptr && msg.message == kDialogQuit))
        DispatchMessageA(&msg);
    return 0;
}

HANDLE g_dialogHandle = nullptr;

// Ends the dialog's thread first, so that nothing runs while the process ends.
[[noreturn]] void Leave(int code)
{
    PostThreadMessageA(g_dialogThread, kDialogQuit, 0, 0);
    WaitForSingleObject(g_dialogHandle, INFINITE);
    CloseHandle(g_dialogHandle);
    std::exit(code);
}

// Dispatches this thread's messages until done() holds or the time is up. The unsigned difference
// survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 gives 32 ms.
void Pump(DWORD ms, bool (*done)())
{
    const DWORD start = GetTickCount();
    MSG msg;
    while (!done() && GetTickCount() - start < ms) {
        // Wakes at least every 50 ms, so the condition and the deadline are looked at even when no
        // message comes.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
}

// Globals because done is a plain function pointer, and a lambda that captures cannot become one.
int g_waitCode = 0, g_waitCount = 0;
// Waits made so far, by code; the nth wait for a code is met by the nth record of it.
int g_seenCode[32] = {};

void Step(const std::string& line)
{
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    const HWND hall = g_app->GetHallWindow();
    const WPARAM frame = Hex(g_frame);
    if (verb == "ready" || verb == "matchready") {
        const bool match = verb == "matchready";
        // Set before the message is posted, so the block that comes later is read with the right
        // layout.
        g_match = match;
        PostMessageA(hall, match ? HALL_MSG_MATCH_FRAME_READY : HALL_MSG_FRAME_READY, frame,
                     match ? g_app->GetUserID() : g_app->GetHallTableNO());
    } else if (verb == "wait") {
        in >> g_waitCode;
        // Records that came before the step count too: if two of code 5 are already in, the first
        // and second waits for 5 both return at once, and a third waits for another.
        g_waitCount = ++g_seenCode[g_waitCode & 31];
        Pump(60000, [] { return g_counts[g_waitCode & 31] >= g_waitCount; });
        if (g_counts[g_waitCode & 31] < g_waitCount)
            Say("wait %d timed out", g_waitCode);
    } else if (verb == "sign") {
        const DWORD start = GetTickCount();
        const std::string sign = g_app->GetHallSign();
        const DWORD ms = GetTickCount() - start;
        Say("sign answered=%d length=%zu in-time=%d", sign.empty() ? 0 : 1, sign.size(), ms < 6000 ? 1 : 0);
    } else if (verb == "detail") {
        int uid = 0;
        in >> uid;
        PostMessageA(hall, HALL_MSG_PLAYER_DETAIL, frame, uid);
    } else if (verb == "status") {
        // A bare "status" step keeps code 2 and an empty window word, which sends a null window.
        int code = 2;
        std::string window;
        in >> code >> window;
        // The code itself is not passed on; it only sets the lost flag, or clears it for any other
        // code, before the status is sent.
        g_app->SetLostInGame(code == static_cast<int>(HALL_CODE_STATUS_LOST));
        g_app->SendHallStatus(window == "frame" ? g_frame : nullptr);
    } else if (verb == "page") {
        std::string url;
        in >> url;
        Say("page-sent result=%d", g_app->SendHallRecord(url.c_str(), 3));
    } else if (verb == "move") {
        int target = 0;
        in >> target;
        Say("move-sent result=%d", g_app->SendRoomMove(target));
    } else if (verb == "higher" || verb == "lower") {
        Say("%s-sent result=%d", verb.c_str(), verb == "higher" ? g_app->MoveToHigherRoom() : g_app->MoveToLowerRoom());
    } else if (verb == "forward") {
        int word = 0;
        in >> word;
        PostMessageA(hall, HALL_MSG_FORWARD, frame, word);
    } else if (verb == "web") {
        UINT msg = 0;
        in >> msg;
        // The script gives the offset above WM_APP (0x8000): 1775 becomes 0x86EF.
        g_app->PostToHallFrame(0x8000 + msg, g_app->GetUserID(), 0);
    } else if (verb == "exit") {
        int code = 0;
        in >> code;
        Say("exiting %d", code);
        Leave(code);
    }
}

} // namespace

// Returns 3 for a bad command line and 4 for a missing key, both before the dialog's thread
// exists; from then on the process ends through Leave.
int main()
{
    CTestApp app;
    g_app = &app;
    IpcStartup();
    const std::string line = GetCommandLineA();
    if (!app.ParseHallCommandLine()) {
        // Printed directly with uid 0, as no user id has been parsed.
        std::printf("client uid=0 bad command line\n");
        return 3;
    }
    Say("args line=%s", line.c_str());
    Say("hall game=%d host=%s room=%d word4=%d table=%d chair=%d watcher=%d relaunched=%d title=%s port=%d "
        "options=%u configs=%u flags=%u window-alive=%d",
        app.GetHallArg1(), app.GetServerHost(), app.GetHallRoomID(), app.GetHallWord4(), app.GetHallTableNO(),
        app.GetChairNO(), app.IsLookOn(), app.IsRelaunched(), app.GetTitle(), app.GetServerPort(), app.GetRoomOptions(),
        app.GetRoomConfigs(), app.GetHallFlags(), IsWindow(app.GetHallWindow()) ? 1 : 0);
    if (!app.LoadHallKey()) {
        Say("no hall key");
        return 4;
    }
    const char* display = std::getenv("DISPLAY");
    Say("display=%s", display ? display : "");
    g_frame = MakeWindow("HallClientFrame", FrameProc, &g_localFrame);
    // The sign answer comes to a window of another thread while this one waits for it.
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    g_dialogHandle = CreateThread(nullptr, 0, DialogThread, ready, 0, &g_dialogThread);
    WaitForSingleObject(ready, INFINITE);
    CloseHandle(ready);
    app.SetSignAnswerWindow(g_dialog);
    Say("windows frame=%08x dialog=%08x", Hex(g_frame), Hex(g_dialog));
    std::string script;
    // For user 1001 this is HALLCLIENT_SCRIPT_1001. If it is set, even to nothing, the shared
    // script is not used.
    const std::string own = "HALLCLIENT_SCRIPT_" + std::to_string(app.GetUserID());
    if (const char* s = std::getenv(own.c_str()))
        script = s;
    else if (const char* s = std::getenv("HALLCLIENT_SCRIPT"))
        script = s;
    for (const std::string& step : SplitGbk(script, ";"))
        if (!step.empty())
            Step(step);
    Say("script done");
    SetTimer(g_localFrame, 1, 200, nullptr);
    // About 24 days with a condition that is never met; the usual end is the timer finding the
    // hall window gone.
    Pump(0xFFFFFFFFu / 2, [] { return false; });
    Leave(0);
}
