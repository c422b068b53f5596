// The version check, the enter and match-login replies, and the buffers they fill.

#include "tests/framework/connection/ConnectionTestKit.h"

using namespace conntest;

namespace {

// The bytes run through 50 consecutive values from cFirst and then start again, so a copy that is
// shifted or cut differs from the expected text. Pattern(20, 'a') gives the letters a to t, and
// byte 50 of a longer pattern equals byte 0 again.
std::string Pattern(size_t n, char cFirst)
{
    std::string bytes;
    for (size_t i = 0; i < n; ++i)
        bytes += static_cast<char>(cFirst + i % 50);
    return bytes;
}

} // namespace

class EnterReplies : public ConnectionTest {
protected:
    // The length is given explicitly because the buffer is raw bytes, and a zero inside it must
    // not end the string.
    std::string GameData(size_t n) const { return {reinterpret_cast<const char*>(m_host.gameData), n}; }
    std::string TableInfo(size_t n) const { return {reinterpret_cast<const char*>(m_host.tableInfo), n}; }
    // The kGuard bytes behind each of the two buffers must still hold 0xEE. The index starts at
    // the buffer's size, so a copy that runs even one byte too far is caught here rather than by a
    // crash later on.
    bool GuardsIntact() const
    {
        for (DWORD i = 0; i < RecordingHost::kGuard; ++i) {
            if (m_host.gameData[RecordingHost::kGameDataSize + i] != 0xEE ||
                m_host.tableInfo[RecordingHost::kTableInfoSize + i] != 0xEE)
                return false;
        }
        return true;
    }
};

// The client is version 3.1.
TEST_F(EnterReplies, CheckVersion)
{
    ConnectLoopback();
    struct Case {
        const char* pszName;
        std::string reply;
        BOOL bResult;
        std::string strError;
        int32_t nMajor, nMinor; // the out-parameters, -1 when untouched
    };
    const std::string busy = "服务器繁忙，请稍候再试。", updating = "服务正在更新中，请稍候再试。";
    // The first two words of the reply are the server's major and minor version, and the full body
    // is 28 bytes. Equal majors leave the decision to the minor: 3.2 against 3.1 asks for an
    // update and hands out minor 2 only. With 2.9 the smaller major decides although 9 is greater
    // than 1. A major of -1 has to count as older than 3, which an unsigned comparison would get
    // wrong.
    const std::vector<Case> cases = {
        {"equal", Words({3, 1, 0, 0, 0, 0, 0}), TRUE, "", -1, -1},
        {"server minor greater", Words({3, 2, 0, 0, 0, 0, 0}), FALSE, "您的游戏程序需要更新。", -1, 2},
        {"server minor smaller", Words({3, 0, 0, 0, 0, 0, 0}), FALSE, updating, -1, -1},
        {"server major greater", Words({4, 0, 0, 0, 0, 0, 0}), FALSE, "您的游戏程序太旧了,必须下载新的程序才能玩游戏。",
         4, -1},
        {"server major smaller", Words({2, 9, 0, 0, 0, 0, 0}), FALSE, updating, -1, -1},
        {"signed comparison", Words({-1, 1, 0, 0, 0, 0, 0}), FALSE, updating, -1, -1},
        {"no body", "", FALSE, busy, -1, -1},
        {"body one byte short", Words({3, 1, 0, 0, 0, 0, 0}).substr(0, 27), FALSE, busy, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        Reply(REQ_CHECK_VERSION, REPLY_OK, c.reply);
        // The old text must be gone even on success, where the expected text is empty.
        std::string strError = "old";
        int32_t nMajor = -1, nMinor = -1;
        EXPECT_EQ(m_connection.CheckVersion(strError, &nMajor, &nMinor), c.bResult);
        EXPECT_EQ(strError, c.strError);
        EXPECT_EQ(nMajor, c.nMajor);
        EXPECT_EQ(nMinor, c.nMinor);
    }
    // A local failure also reads as a busy server.
    m_connection.Close();
    std::string strError;
    // Null out-parameters have to be accepted here, since this call fails without a version to
    // hand out.
    EXPECT_FALSE(m_connection.CheckVersion(strError, nullptr, nullptr));
    EXPECT_EQ(strError, busy);
}

TEST_F(EnterReplies, EnterGameCodes)
{
    ConnectLoopback();
    struct Case {
        const char* pszName;
        DWORD dwCode;
        BOOL bLookOn;
        BOOL bResult;
        // A value of -1 means that the host was not told about a rejoin at all, which is what the
        // refused codes expect.
        int nRejoin;
        std::string strCall;
        std::string strError;
    };
    // The same code 210210 gives rejoin 1 for a player and 0 for a watcher, so bLookOn matters as
    // well as the code. An unknown code fails with an empty text, which shows that the old text is
    // cleared.
    const std::vector<Case> cases = {
        {"first enter", 210200, FALSE, TRUE, 0, "OnEnterReply1 20", ""},
        {"rejoin as a player", 210210, FALSE, TRUE, 1, "OnEnterReply2 20", ""},
        {"rejoin as a watcher", 210210, TRUE, TRUE, 0, "OnEnterReply2 20", ""},
        {"table without a game", 210220, FALSE, TRUE, 0, "OnEnterReply3 20", ""},
        {"result pending", 210087, FALSE, FALSE, -1, "", "进入游戏失败，请等待本局结果提交。"},
        {"generic refusal", 210060, FALSE, FALSE, -1, "", "进入游戏失败，请重新开始。"},
        {"unknown", 210999, FALSE, FALSE, -1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The host outlives the single case, so its call list and rejoin mark are reset or an
        // earlier case would show through.
        m_host.calls.clear();
        m_host.nRejoin = -1;
        m_host.bLookOn = c.bLookOn;
        Reply(REQ_ENTER_GAME, c.dwCode, Pattern(20, 'a'));
        std::string strError = "old";
        EXPECT_EQ(m_connection.EnterGame(strError), c.bResult);
        EXPECT_EQ(m_host.nRejoin, c.nRejoin);
        // An empty strCall stands for no call at all, not for a call with an empty name.
        EXPECT_EQ(m_host.calls, c.strCall.empty() ? std::vector<std::string>{} : std::vector{c.strCall});
        EXPECT_EQ(strError, c.strError);
    }
    // The replies went to their buffers.
    EXPECT_EQ(GameData(20), Pattern(20, 'a'));
    EXPECT_EQ(TableInfo(20), Pattern(20, 'a'));

    // Without the own record nothing is sent.
    m_host.bHasRecord = FALSE;
    std::string strError;
    EXPECT_FALSE(m_connection.EnterGame(strError));
    EXPECT_EQ(strError, "对象不存在。");
    // The count is still one request for each pass of the loop, so the refused call added none.
    EXPECT_EQ(RequestsSoFar().size(), cases.size());
}

TEST_F(EnterReplies, LoginRoutesEachCode)
{
    ConnectLoopback();
    struct Case {
        DWORD dwCode;
        std::string body;
        BOOL bResult;
        std::string strCall;
    };
    // The number in each expected call is the length of the body handed over, 300 here and 0 for
    // the empty reply that is still accepted.
    const std::string body = Pattern(300, 'm');
    // REPLY_OK is a failure for this request, because success has codes of its own. The length 15
    // of the first notice counts five double-byte characters, the zero and the four letters behind
    // it, so the tail really is sent and must be dropped.
    const std::vector<Case> cases = {
        {210500, body, TRUE, "OnMatchEntered 300"},
        {210521, body, TRUE, "ShowSignUpPrompt 300"},
        {210531, body, TRUE, "ShowWashout 300"},
        {210534, body, TRUE, "ShowMatchEnded 300"},
        {210540, body, TRUE, "ShowMatchLate 300"},
        {210533, body, TRUE, "ShowMatchStarted 300"},
        {210536, body, TRUE, "ShowSystemCancel 300"},
        {210537, body, TRUE, "ShowSelfCancel 300"},
        {210538, body, TRUE, "ShowWaitSignUpCheck 300"},
        {210539, body, TRUE, "ShowSystemRejected 300"},
        {210500, "", TRUE, "OnMatchEntered 0"},
        // The notice's text ends at its zero or at the end of the body.
        {210530, std::string("比赛已结束\0tail", 15), TRUE, "CloseWithNotice 比赛已结束"},
        {210530, "no zero", TRUE, "CloseWithNotice no zero"},
        {REPLY_OK, body, FALSE, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dwCode);
        m_host.calls.clear();
        Reply(REQ_MATCH_LOGIN, c.dwCode, c.body);
        std::string strError;
        EXPECT_EQ(m_connection.Login(strError), c.bResult);
        EXPECT_EQ(m_host.calls, c.strCall.empty() ? std::vector<std::string>{} : std::vector{c.strCall});
    }

    // A local failure has its own text; a missing own record sends nothing.
    std::string strError;
    m_connection.Close();
    EXPECT_FALSE(m_connection.Login(strError));
    EXPECT_EQ(strError, "服务器未回应登入请求!");
    // The connection is still closed at this point, so the text also shows that the own record is
    // looked up before the connection is used.
    m_host.bHasRecord = FALSE;
    EXPECT_FALSE(m_connection.Login(strError));
    EXPECT_EQ(strError, "对象不存在。");
}

// Each buffer takes at most its own size; the random-table form hands the players on first.
TEST_F(EnterReplies, TableInfoWithPlayers)
{
    // The head is 60 bytes with the player count as a 32-bit word at offset 8. Everything else in
    // it is zero.
    auto Head = [](int32_t nCount) {
        std::string head(60, '\0');
        std::memcpy(&head[8], &nCount, 4);
        return head;
    };
    const std::string players2 = Pattern(2 * sizeof(PlayerInfo), 'p');
    struct Case {
        const char* pszName;
        DWORD dwConfigs;
        BOOL bLookOn;
        std::string data;
        size_t nApplied;   // bytes handed to ApplyOtherPlayers; 0: no call
        std::string table; // the front of the table info afterwards
    };
    // For a player in a random room the table starts at 60 + count * sizeof(PlayerInfo). A count
    // of 3 with only two players and two bytes behind the head does not fit, so neither the
    // players nor the table may be taken. The same holds for a negative count and for 59 bytes,
    // one less than the head. A watcher gets the plain form even in a random room.
    const std::vector<Case> cases = {
        {"ordinary room", 0, FALSE, Pattern(30, 't'), 0, Pattern(30, 't')},
        {"random room, watcher", 0x8, TRUE, Pattern(30, 'w'), 0, Pattern(30, 'w')},
        {"random room, two players", 0x8, FALSE, Head(2) + players2 + "TABLE", 60 + players2.size(), "TABLE"},
        {"random room, no players", 0x8, FALSE, Head(0) + "ZERO", 60, "ZERO"},
        {"more players than bytes", 0x8, FALSE, Head(3) + players2 + "XX", 0, ""},
        {"negative count", 0x8, FALSE, Head(-1) + "NEG", 0, ""},
        {"shorter than the head", 0x8, FALSE, std::string(59, 's'), 0, ""},
        {"longer than the buffer", 0, FALSE, Pattern(200, 'L'), 0, Pattern(RecordingHost::kTableInfoSize, 'L')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_host.calls.clear();
        m_host.appliedPlayers.clear();
        // Only the buffer is cleared, not its guard. The zeros let the check below see any byte
        // written beyond the expected table.
        std::memset(m_host.tableInfo, 0, RecordingHost::kTableInfoSize);
        m_host.dwRoomConfigs = c.dwConfigs;
        m_host.bLookOn = c.bLookOn;
        m_connection.SaveTableInfoWithPlayers(reinterpret_cast<const BYTE*>(c.data.data()),
                                              static_cast<DWORD>(c.data.size()));
        EXPECT_EQ(m_host.appliedPlayers.size(), c.nApplied);
        if (c.nApplied) {
            EXPECT_EQ(m_host.appliedPlayers, c.data.substr(0, c.nApplied));
        }
        EXPECT_EQ(TableInfo(c.table.size()), c.table);
        // The rest of the buffer must still be zero. For the refused bodies the expected table is
        // empty, so this covers the whole buffer.
        EXPECT_EQ(TableInfo(RecordingHost::kTableInfoSize).substr(c.table.size()),
                  std::string(RecordingHost::kTableInfoSize - c.table.size(), '\0'));
        EXPECT_TRUE(GuardsIntact());
    }
    // The 500 bytes have to exceed kGameDataSize, otherwise the cut would not be exercised.
    std::string big = Pattern(500, 'G');
    m_connection.SaveGameData(reinterpret_cast<const BYTE*>(big.data()), static_cast<DWORD>(big.size()));
    EXPECT_EQ(GameData(RecordingHost::kGameDataSize), big.substr(0, RecordingHost::kGameDataSize));
    EXPECT_TRUE(GuardsIntact());
}
