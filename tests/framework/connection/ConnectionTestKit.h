#pragma once
// A game connection on loopback against a server made of the network library's accepting
// socket: the server answers each request id as the test scripts it and keeps every request
// it received. The application is a recording host; the game view a recording view.

#include "framework/connection/ConnectionHost.h"
#include "framework/connection/GameConnection.h"
#include "framework/protocol/RequestIds.h"
#include "framework/scene/GameView.h"
#include "tests/net/socket/SocketTestKit.h"

#include <atomic>
#include <cstring>
#include <initializer_list>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace conntest {

constexpr int32_t kUserId = 70011;
constexpr int32_t kRoomId = 307;
constexpr int32_t kTableNo = 12;
constexpr int32_t kChairNo = 3;
constexpr int32_t kHallArg1 = 4455;
constexpr uint32_t kUserFlags = 0x1001;
constexpr int32_t kSilver = 8800;
constexpr size_t kPlayerRecordSize = 320;

// Little-endian words, as a reply body.
inline std::string Words(std::initializer_list<int32_t> words)
{
    std::string bytes;
    for (int32_t n : words)
        bytes.append(reinterpret_cast<const char*>(&n), 4);
    return bytes;
}

class RecordingView : public CGameView {
public:
    void CreateRecorder() override {}
    void LoadIdleKickSeconds() override {}
    void StartIdleKickTimer() override {}
    void StopIdleKickTimer() override { ++nStops; }
    void SendRequest201302() override {}
    void QueryAllowance(int32_t) override {}
    void ClaimAllowance(int32_t, int32_t) override {}
    void ClaimAllowanceEx(int32_t, int32_t) override {}
    void ClaimSilverReward(int32_t) override {}
    int nStops = 0;
};

// The application as the connection sees it; every call that reports back is recorded as a
// line "Name length" (or "Name text").
class RecordingHost : public CConnectionHost {
public:
    RecordingHost();

    int GetUserID() const override { return nUserId; }
    int GetRoomID() const override { return kRoomId; }
    int GetTableNO() const override { return kTableNo; }
    int GetChairNO() const override { return kChairNo; }
    int GetHallArg1() const override { return kHallArg1; }
    BOOL IsLookOn() const override { return bLookOn; }
    int GetMajorVersion() const override { return 3; }
    int GetMinorVersion() const override { return 1; }
    LPCSTR GetTitle() const override { return "五人百分"; }
    void* GetExtraObject() override { return nullptr; }
    DWORD GetRoomOptions() const override { return dwRoomOptions; }
    void SetRoomOptions(DWORD dwOptions) override { dwRoomOptions = dwOptions; }
    int GetRoomConfigWord() const override { return 0x5150; }
    int GetRoomConfigWord3() const override { return 0x3303; }
    int GetTableHeaderWord61() const override { return 6161; }
    BOOL IsRoomConfigBit1() const override { return (dwRoomConfigs & 0x2) != 0; }
    BOOL IsRoomConfigBit3() const override { return (dwRoomConfigs & 0x8) != 0; }
    BOOL IsRoomConfigBit6() const override { return (dwRoomConfigs & 0x40) != 0; }
    BOOL IsRoomConfigBit7() const override { return (dwRoomConfigs & 0x80) != 0; }
    BOOL CanTransferSilver() override { return bCanTransfer; }

    PlayerRecord* FindUser(int nId) override { return bHasRecord && nId == nUserId ? &m_record : nullptr; }
    void MakePlayerInfo(PlayerInfo& info, const PlayerRecord& record) override;
    BOOL ApplyOtherPlayers(const BYTE* pBlock, int nLen) override;
    int GetUserChair(int nId) override { return nId == 90001 ? 4 : -1; }
    std::string GetUserName(int nId) override { return nId == nUserId ? strUserName : std::string(); }

    BYTE* GetGameDataBuffer(DWORD* pnSize) override;
    TableInfo* GetTableInfo(DWORD* pnSize) override;

    void SetRejoinFlag(BOOL bRejoin) override { nRejoin = bRejoin; }
    void OnEnterReply1(const BYTE*, int n) override { Record("OnEnterReply1", n); }
    void OnEnterReply2(const BYTE*, int n) override { Record("OnEnterReply2", n); }
    void OnEnterReply3(const BYTE*, int n) override { Record("OnEnterReply3", n); }
    void OnMatchEntered(const BYTE*, int n) override { Record("OnMatchEntered", n); }
    void ShowSignUpPrompt(const BYTE*, int n) override { Record("ShowSignUpPrompt", n); }
    void ShowWashout(const BYTE*, int n) override { Record("ShowWashout", n); }
    void ShowMatchEnded(const BYTE*, int n) override { Record("ShowMatchEnded", n); }
    void ShowMatchLate(const BYTE*, int n) override { Record("ShowMatchLate", n); }
    void ShowMatchStarted(const BYTE*, int n) override { Record("ShowMatchStarted", n); }
    void ShowSystemCancel(const BYTE*, int n) override { Record("ShowSystemCancel", n); }
    void ShowSelfCancel(const BYTE*, int n) override { Record("ShowSelfCancel", n); }
    void ShowWaitSignUpCheck(const BYTE*, int n) override { Record("ShowWaitSignUpCheck", n); }
    void ShowSystemRejected(const BYTE*, int n) override { Record("ShowSystemRejected", n); }
    void CloseWithNotice(LPCSTR lpszText) override { calls.push_back(std::string("CloseWithNotice ") + lpszText); }
    void OnSilverTooLow(const SilverLimitRecord& r, int) override { RecordSilver("OnSilverTooLow", r); }
    void OnSilverTooHigh(const SilverLimitRecord& r, int) override { RecordSilver("OnSilverTooHigh", r); }
    void AddChatText(LPCSTR lpszMarkup) override { calls.push_back(std::string("AddChatText ") + lpszMarkup); }
    GameObject* GetGameView() override { return pView; }
    void StopIdleKickTimer() override
    {
        if (auto* pGameView = dynamic_cast<CGameView*>(pView))
            pGameView->StopIdleKickTimer();
    }

    // The connection's requests never reach the wait dialog's part of the host.
    std::string GetSkinIniPath() const override { return {}; }
    void SetSignAnswerWindow(HWND) override {}
    BOOL OnHallSignAnswer(const COPYDATASTRUCT*) override { return FALSE; }

    void BeginWaitCursor() override { ++nCursorDepth; }
    void EndWaitCursor() override { --nCursorDepth; }

    int32_t nUserId = kUserId;
    BOOL bLookOn = FALSE;
    BOOL bCanTransfer = TRUE;
    BOOL bHasRecord = TRUE;
    DWORD dwRoomOptions = 0x4;
    DWORD dwRoomConfigs = 0;
    std::string strUserName = "玩家甲";
    GameObject* pView = nullptr;
    int nRejoin = -1;
    std::atomic<int> nCursorDepth{0};
    std::vector<std::string> calls;
    // The buffers, each followed by guard bytes that must stay 0xEE.
    static constexpr DWORD kGameDataSize = 64;
    static constexpr DWORD kTableInfoSize = 48;
    static constexpr DWORD kGuard = 16;
    BYTE gameData[kGameDataSize + kGuard];
    BYTE tableInfo[kTableInfoSize + kGuard];
    std::string appliedPlayers; // the bytes ApplyOtherPlayers took

private:
    void Record(const char* pszName, int n) { calls.push_back(std::string(pszName) + " " + std::to_string(n)); }
    void RecordSilver(const char* pszName, const SilverLimitRecord& r)
    {
        calls.push_back(std::string(pszName) + " " + std::to_string(r.nSilver) + "/" + std::to_string(r.nLimit));
    }
    PlayerRecord m_record{};
};

// The test's own connection: the card table's kind of override of the time-outs, a send that
// fails when asked, and statistics the test may set.
class TestConnection : public CGameConnection {
public:
    TestConnection() : CGameConnection(nullptr, 0, 0, 0) {}
    ~TestConnection() override { Close(); }
    DWORD GetRequestTimeout(DWORD dwRequestId) override
    {
        return nTimeoutSec ? nTimeoutSec : CGameConnection::GetRequestTimeout(dwRequestId);
    }
    BOOL SendRequest(const NetMsgHeader* pHeader, const NetMsgRecord* pRecord, NetMsgRecord* pReply, int* pTimedOut,
                     DWORD dwTimeoutMs, DWORD dwCipherFlags, DWORD dwCompressFlags, DWORD dwCrcFlag, LPCSTR pszHost,
                     USHORT nPort) override;
    void SetStatistics(DWORD dwSum, DWORD dwCount, DWORD dwLongest)
    {
        m_dwReplyTimeSum = dwSum;
        m_dwReplyCount = dwCount;
        m_dwReplyTimeLongest = dwLongest;
    }
    DWORD nTimeoutSec = 0;
    bool bFailSend = false;
};

// A request as the server received it.
struct Received {
    DWORD dwId;
    std::string body;
};

struct ScriptedReply {
    DWORD dwCode;
    std::string body;
    bool bHold = false; // never answered
};

class ConnectionTest : public sockettest::SocketTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Connects the connection to a new server on loopback.
    void ConnectLoopback();
    void Reply(DWORD dwRequestId, DWORD dwCode, const std::string& body = {});
    void Hold(DWORD dwRequestId);
    // Waits until n requests arrived; all of them.
    std::vector<Received> WaitRequests(size_t n);
    // The next request after those already taken (5 s at most); id 0 when none came.
    Received NextRequest();
    // Sends a marker request that waits for no reply and returns every request before it:
    // what reached the server until now.
    std::vector<Received> RequestsSoFar();

    static std::string Word(int32_t n) { return std::string(reinterpret_cast<const char*>(&n), 4); }
    static int32_t WordAt(const std::string& body, size_t nOffset);
    static std::string TextAt(const std::string& body, size_t nOffset, size_t nField);
    static std::string MachineId();
    // The host's wait-cursor depth at each request that waited for its reply, in order.
    std::vector<int> CursorDepthsSeen();

    RecordingHost m_host;
    RecordingView m_view;
    TestConnection m_connection;

private:
    static bool Answer(ConnectionTest* self, CMsgSocket& socket, const sockettest::Notice& request);

    sockettest::ThreadInbox m_inbox;
    std::unique_ptr<sockettest::Responder> m_pResponder;
    CGameServerSocket m_server{nullptr, 0, 0, 0};
    std::mutex m_lock;
    std::map<DWORD, ScriptedReply> m_replies;
    std::vector<int> m_cursorDepths;
    size_t m_nTaken = 0;
};

} // namespace conntest
