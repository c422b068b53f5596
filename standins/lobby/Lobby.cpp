#include "standins/lobby/Lobby.h"

#include <cstring>

#include "framework/protocol/HallRecords.h"
#include "net/Support.h"
#include "platform/ipc/Ipc.h"
#include "platform/shell/Shell.h"
#include "platform/win/ChildProcess.h"
#include "platform/win/Gbk.h"
#include "standins/lobby/ClientArgument.h"
#include "standins/lobby/HallCipher.h"
#include "standins/lobby/StartupBlocks.h"
#include "standins/room/EventLog.h"

static_assert(ROOM_TABLE_NO_MAX <= HALL_TABLE_NO_MAX, "the client takes every table of room.ini");

namespace {

constexpr UINT WM_LOBBY_CLIENT_ENDED = WM_APP + 1;

unsigned Hex(HWND hWnd) { return static_cast<unsigned>(reinterpret_cast<uintptr_t>(hWnd)); }

HWND WindowOf(WPARAM wParam) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(static_cast<uint32_t>(wParam))); }

// A page address for the log: the value of a "sign=" is a secret.
std::string MaskSign(std::string url)
{
    for (size_t at = url.find("sign="); at != std::string::npos; at = url.find("sign=", at + 5)) {
        const size_t end = url.find('&', at);
        url.replace(at + 5, (end == std::string::npos ? url.size() : end) - at - 5, "***");
    }
    return url;
}

} // namespace

CLobby::CLobby(RoomConfig room, const std::string& hall, const HallKey& hallKey, bool bOpenPages)
    : m_room(std::move(room)), m_standings(hall + STANDING_FILE), m_key(hallKey), m_bOpenPages(bOpenPages)
{
}

CLobby::~CLobby()
{
    m_clients.clear(); // the outboxes end before the window does
    if (m_hWnd)
        DestroyWindow(m_hWnd);
    UnregisterClassA(HALL_FRAME_CLASS, nullptr);
}

bool CLobby::Start(std::string& error)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = WndProc;
    wc.lpszClassName = HALL_FRAME_CLASS;
    if (!RegisterClassA(&wc)) {
        error = "cannot register the hall window class";
        return false;
    }
    m_hWnd = CreateWindowExA(0, HALL_FRAME_CLASS, "lobby", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, this);
    if (!m_hWnd) {
        error = "cannot create the hall window";
        return false;
    }
    SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    IpcAcceptPosts(HALL_POSTED_MESSAGES);
    m_hExposed = ExposeWindow(m_hWnd);
    if (!m_hExposed) {
        error = "cannot offer the hall window to other processes (folder " + IpcFolder() + ")";
        return false;
    }
    Say("lobby window=%08x room=%d table=%d match=%d", Hex(m_hExposed), m_room.nRoomID, m_room.nTableNO,
        m_room.bMatch ? 1 : 0);
    for (const RoomUser& seat : m_room.seats)
        if (seat.nUserID && !seat.bRobot)
            Launch(seat, false, m_room.nRoomID);
    LaunchWatchersWhenPlayersReady();
    return true;
}

int CLobby::Run()
{
    if (m_clients.empty()) {
        Say("lobby done: no client runs");
        return m_bLaunchFailed ? 1 : 0;
    }
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
        DispatchMessageA(&msg);
    Say("lobby done");
    return m_bLaunchFailed ? 1 : 0;
}

LRESULT CALLBACK CLobby::WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<CLobby*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    if (!self)
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    if (uMsg == WM_CLOSE)
        return 0; // the lobby ends with its clients, not on request
    const LRESULT handled = self->OnMessage(uMsg, wParam, lParam);
    return handled >= 0 ? handled : DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

// -1: not a message of the hall's.
LRESULT CLobby::OnMessage(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    const int nWord = static_cast<int>(static_cast<int32_t>(lParam));
    switch (uMsg) {
    case HALL_MSG_FRAME_READY:
    case HALL_MSG_MATCH_FRAME_READY:
        OnFrameReady(WindowOf(wParam), uMsg == HALL_MSG_MATCH_FRAME_READY);
        return 0;
    case HALL_MSG_SIGN_REQUEST:
        OnSignRequest(WindowOf(wParam), static_cast<uint32_t>(lParam));
        return 0;
    case HALL_MSG_PLAYER_DETAIL:
        OnPlayerDetail(WindowOf(wParam), nWord);
        return 0;
    case HALL_MSG_FORWARD:
        Say("forward frame=%08x word=%d", Hex(WindowOf(wParam)), nWord);
        return 0;
    case HALL_MSG_CHANGE_CLOTHING:
    case HALL_MSG_BECOME_MEMBER:
        Say("web-command %s uid=%d", uMsg == HALL_MSG_CHANGE_CLOTHING ? "changeclothing" : "becomemember",
            static_cast<int>(static_cast<int32_t>(wParam)));
        return 0;
    case WM_COPYDATA:
        return OnCopyData(WindowOf(wParam), reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case WM_LOBBY_CLIENT_ENDED:
        OnClientEnded(static_cast<DWORD>(wParam), static_cast<int>(lParam));
        return 0;
    default:
        return -1;
    }
}

void CLobby::Launch(const RoomUser& user, bool bWatcher, int nRoomID)
{
    const std::string argument = BuildClientArgument(m_room, user, bWatcher, nRoomID, m_hExposed);
    std::vector<std::string> environment;
    if (!user.strDisplay.empty())
        environment.push_back("DISPLAY=" + GbkToUtf8Lossy(user.strDisplay));
    DWORD pid = 0;
    if (!StartWatchedProgram(user.strProgram.c_str(), {argument}, environment, m_hWnd, WM_LOBBY_CLIENT_ENDED, &pid)) {
        Say("launch-failed uid=%d program=%s", user.nUserID, user.strProgram.c_str());
        m_bLaunchFailed = true;
        return;
    }
    Client& client = m_clients[pid];
    client.user = user;
    client.bWatcher = bWatcher;
    client.nRoomID = nRoomID;
    Say("launch uid=%d chair=%d watcher=%d room=%d pid=%u argument=%s", user.nUserID, user.nChair, bWatcher ? 1 : 0,
        nRoomID, pid, argument.c_str());
    if (!bWatcher)
        return;
    // A watcher's record holds no standing: the store is not read for it.
    const PlayerRecord record = MakePlayerRecord(m_room, m_standings, user, true);
    for (auto& [otherPid, other] : m_clients)
        if (!other.bWatcher && other.hFrame)
            SendRecord(other, HALL_CODE_WATCHER, &record, sizeof record,
                       "watcher=" + std::to_string(user.nUserID) + " uid=" + std::to_string(other.user.nUserID));
}

// Watchers join a table whose players are up: once every player's client has announced
// its window or ended.
void CLobby::LaunchWatchersWhenPlayersReady()
{
    if (m_bWatchersStarted)
        return;
    for (const auto& [pid, client] : m_clients)
        if (!client.bWatcher && !client.hFrame)
            return;
    m_bWatchersStarted = true;
    for (const RoomUser& watcher : m_room.watchers)
        Launch(watcher, true, m_room.nRoomID);
}

CLobby::Client* CLobby::ClientOfProcess(DWORD dwPid)
{
    auto it = m_clients.find(dwPid);
    return it == m_clients.end() ? nullptr : &it->second;
}

// Only windows of the lobby's own clients are answered; another's request is logged as
// refused.
CLobby::Client* CLobby::ClientOfWindow(HWND hWnd, const char* pszRequest, const char* pszWindow)
{
    DWORD pid = 0;
    if (!hWnd || !GetWindowThreadProcessId(hWnd, &pid))
        pid = 0;
    Client* client = pid ? ClientOfProcess(pid) : nullptr;
    if (!client)
        Say("refused %s %s=%08x pid=%u: not a client of this lobby", pszRequest, pszWindow, Hex(hWnd), pid);
    return client;
}

CRecordOutbox& CLobby::Outbox(std::unique_ptr<CRecordOutbox>& box, HWND hTarget)
{
    if (!box || box->Target() != hTarget)
        box = std::make_unique<CRecordOutbox>(hTarget, m_hExposed);
    return *box;
}

void CLobby::SendRecord(Client& client, uint32_t dwCode, const void* pRecord, size_t nLength, const std::string& what)
{
    Outbox(client.frameBox, client.hFrame).Send(dwCode, EncipherHallRecord(m_key, pRecord, nLength), what);
}

std::vector<const RoomUser*> CLobby::RunningWatchers() const
{
    std::vector<const RoomUser*> watchers;
    for (const auto& [pid, client] : m_clients)
        if (client.bWatcher)
            watchers.push_back(&client.user);
    return watchers;
}

const CStandingStore& CLobby::Standings()
{
    std::string error;
    if (!m_standings.Load(error))
        Say("standings not read: %s", error.c_str());
    return m_standings;
}

void CLobby::OnFrameReady(HWND hFrame, bool bMatchMessage)
{
    Client* client = ClientOfWindow(hFrame, "frame-ready", "frame");
    if (!client)
        return;
    client->hFrame = hFrame;
    Say("ready uid=%d frame=%08x message=%s", client->user.nUserID, Hex(hFrame), bMatchMessage ? "match" : "ordinary");
    const std::vector<uint8_t> block =
        m_room.bMatch ? BuildMatchStartupBlock(m_room, Standings(), client->nRoomID, client->user, client->bWatcher)
                      : BuildStartupBlock(m_room, Standings(), client->nRoomID, RunningWatchers());
    SendRecord(*client, HALL_CODE_STARTUP, block.data(), block.size(),
               "startup uid=" + std::to_string(client->user.nUserID) + " size=" + std::to_string(block.size()));
    LaunchWatchersWhenPlayersReady();
}

void CLobby::OnSignRequest(HWND hDialog, uint32_t dwCookie)
{
    Client* client = ClientOfWindow(hDialog, "sign-request", "dialog");
    if (!client)
        return;
    HallSignAnswer answer{};
    answer.nUserID = client->user.nUserID;
    answer.dwCookie = dwCookie;
    uint8_t random[16];
    std::string sign;
    if (MakeRandomBytes(random, sizeof random))
        BytesToHex(random, sizeof random, sign);
    std::snprintf(answer.szSign, sizeof answer.szSign, "%s", sign.c_str());
    Say("sign uid=%d dialog=%08x", client->user.nUserID, Hex(hDialog));
    Outbox(client->dialogBox, hDialog)
        .Send(HALL_CODE_SIGN_ANSWER, EncipherHallRecord(m_key, &answer, sizeof answer),
              "sign uid=" + std::to_string(client->user.nUserID));
}

void CLobby::OnPlayerDetail(HWND hFrame, int nUserID)
{
    Client* client = ClientOfWindow(hFrame, "player-detail", "frame");
    if (!client)
        return;
    const RoomUser* user = m_room.FindUser(nUserID);
    if (!user) {
        Say("detail uid=%d of=%d: no such user", client->user.nUserID, nUserID);
        return;
    }
    const bool bWatcher = user != &m_room.seats[user->nChair];
    if (!client->hFrame)
        client->hFrame = hFrame;
    const PlayerRecord record = MakePlayerRecord(m_room, Standings(), *user, bWatcher);
    SendRecord(*client, HALL_CODE_DETAIL, &record, sizeof record,
               "detail uid=" + std::to_string(client->user.nUserID) + " of=" + std::to_string(nUserID));
}

void CLobby::OnClientEnded(DWORD dwPid, int nCode)
{
    auto it = m_clients.find(dwPid);
    if (it == m_clients.end())
        return;
    Client ended = std::move(it->second);
    m_clients.erase(it);
    Say("exit uid=%d pid=%u code=%d goodbye=%d", ended.user.nUserID, dwPid, nCode, ended.bSaidGoodbye ? 1 : 0);
    ended.frameBox.reset();
    ended.dialogBox.reset();
    // A player gone without a word: the table's other clients close. A watcher that goes
    // ends nobody's game.
    if (!ended.bSaidGoodbye && !ended.bWatcher) {
        HallPlayerQuitRecord quit{};
        quit.dwHallWindow = Hex(m_hExposed);
        quit.nUserID = ended.user.nUserID;
        quit.nTableNO = m_room.nTableNO;
        quit.nChairNO = ended.user.nChair;
        for (auto& [pid, other] : m_clients)
            if (other.hFrame)
                SendRecord(other, HALL_CODE_PLAYER_QUIT, &quit, sizeof quit,
                           "quit=" + std::to_string(ended.user.nUserID) + " uid=" + std::to_string(other.user.nUserID));
    }
    if (ended.nMoveTo)
        Launch(ended.user, ended.bWatcher, ended.nMoveTo);
    LaunchWatchersWhenPlayersReady();
    if (m_clients.empty())
        PostQuitMessage(0);
}

LRESULT CLobby::OnCopyData(HWND hFrom, const COPYDATASTRUCT* data)
{
    if (!data)
        return 0;
    const DWORD pid = GetCopyDataSenderProcessId(data);
    Client* client = ClientOfProcess(pid);
    const unsigned code = static_cast<unsigned>(data->dwData);
    if (!client) {
        Say("refused record code=%u pid=%u: not a client of this lobby", code, pid);
        return 0;
    }
    if (code == HALL_CODE_STATUS || code == HALL_CODE_STATUS_LOST)
        return OnStatus(*client, data);
    std::vector<uint8_t> plain;
    if (code == HALL_CODE_TEXT || code == HALL_CODE_ROOM_MOVE) {
        const size_t need = code == HALL_CODE_TEXT ? sizeof(HallTextRecord) : sizeof(HallRoomMoveRecord);
        if (data->cbData < need || !data->lpData || !DecipherHallRecord(m_key, data->lpData, data->cbData, plain)) {
            Say("refused record code=%u uid=%d: %u bytes", code, client->user.nUserID, data->cbData);
            return 0;
        }
        return code == HALL_CODE_TEXT ? OnPageRecord(*client, plain) : OnRoomMove(*client, plain);
    }
    Say("ignored record code=%u uid=%d from=%08x bytes=%u", code, client->user.nUserID, Hex(hFrom), data->cbData);
    return 0;
}

LRESULT CLobby::OnStatus(Client& client, const COPYDATASTRUCT* data)
{
    HallStatusRecord status{};
    if (data->cbData < sizeof status || !data->lpData) {
        Say("refused status uid=%d: %u bytes", client.user.nUserID, data->cbData);
        return 0;
    }
    std::memcpy(&status, data->lpData, sizeof status);
    if (status.nUserID != client.user.nUserID) {
        Say("refused status uid=%d: names user %d", client.user.nUserID, status.nUserID);
        return 0;
    }
    const char* what = client.bSaidGoodbye ? "repeated" : status.dwWindow == 0 ? "connect-failed" : "leaving";
    Say("status code=%u uid=%d window=%08x lost=%d %s version=%u,%u", static_cast<unsigned>(data->dwData),
        status.nUserID, status.dwWindow, status.bLostInGame, what, status.dwVersionCheck1, status.dwVersionCheck2);
    client.bSaidGoodbye = true;
    return 1;
}

LRESULT CLobby::OnPageRecord(Client& client, const std::vector<uint8_t>& plain)
{
    HallTextRecord record;
    std::memcpy(&record, plain.data(), sizeof record);
    const std::string text(record.szText, strnlen(record.szText, sizeof record.szText));
    const bool web = text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
    bool opened = false;
    if (web && m_bOpenPages)
        opened = reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, "open", text.c_str(), nullptr, nullptr, 1)) > 32;
    Say("page uid=%d request=%d opened=%d text=%s", client.user.nUserID, record.nRequestCode, opened ? 1 : 0,
        MaskSign(text).c_str());
    return 1;
}

LRESULT CLobby::OnRoomMove(Client& client, const std::vector<uint8_t>& plain)
{
    HallRoomMoveRecord move;
    std::memcpy(&move, plain.data(), sizeof move);
    const bool accepted = move.nUserID == client.user.nUserID && move.nTargetRoomID != client.nRoomID &&
                          m_room.FindListedRoom(move.nTargetRoomID) && m_room.FindListedRoom(client.nRoomID);
    Say("move uid=%d from=%d to=%d accepted=%d", client.user.nUserID, client.nRoomID, move.nTargetRoomID,
        accepted ? 1 : 0);
    if (!accepted)
        return 0;
    client.nMoveTo = move.nTargetRoomID;
    return 1;
}
