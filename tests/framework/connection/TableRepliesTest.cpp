// The table requests' replies: playing state, table info, starts, leaving and changing tables.

#include "tests/framework/connection/ConnectionTestKit.h"

using namespace conntest;

// Plays prepared replies to the connection's table requests and checks the return value, the error
// text and what reaches the host or the view. A test connects over loopback first, names the code
// and body with Reply, and then calls the request method that is answered with them. The fixture's
// host, view and connection live through a whole test, so the tables of cases depend on their
// order or reset the logs between runs. One test gives no reply and checks that nothing went out.
class TableReplies : public ConnectionTest {};

TEST_F(TableReplies, QueryPlayingAndTableInfo)
{
    ConnectLoopback();
    // The order of the cases matters: the first leaves 0x4004 in the options, the second sets them
    // to 0, and the two short bodies after it must keep that 0.
    struct Case {
        DWORD dwCode;
        std::string body;
        BOOL bResult;
        DWORD dwOptions;
    };
    // The room options follow the reply's first word whatever the code; a short body leaves them.
    for (const Case& c : {Case{210030, Word(0x4004), TRUE, 0x4004}, Case{REPLY_OK, Word(0x0), FALSE, 0},
                          Case{210030, "", TRUE, 0}, Case{REPLY_OK, "abc", FALSE, 0}}) {
        SCOPED_TRACE(c.dwCode);
        Reply(REQ_QUERY_PLAYING, c.dwCode, c.body);
        EXPECT_EQ(m_connection.QueryPlaying(), c.bResult);
        EXPECT_EQ(m_host.dwRoomOptions, c.dwOptions);
    }

    Reply(REQ_TABLE_INFO, REPLY_OK, "INFO");
    EXPECT_TRUE(m_connection.RequestTableInfo());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(m_host.tableInfo), 4), "INFO");
    Reply(REQ_TABLE_INFO, REPLY_OK, "");
    EXPECT_FALSE(m_connection.RequestTableInfo());
    // An error code with a full body must not touch the buffer, so the INFO of the first reply is
    // still there at the end.
    Reply(REQ_TABLE_INFO, 1000, "XXXX");
    EXPECT_FALSE(m_connection.RequestTableInfo());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(m_host.tableInfo), 4), "INFO");
}

TEST_F(TableReplies, StartsReachTheViewOrTheSilverCheck)
{
    m_host.dwRoomConfigs = 0x2 | 0x80;
    ConnectLoopback();
    struct Case {
        DWORD dwCode;
        std::string body;
        BOOL bResult;
        int nStops;
        std::string strCall;
        std::string strError;
    };
    // Sixteen bytes whose third and fourth words become the 800/1000 of the expected call; cut to
    // 15 bytes, the same code ends in the general failure text instead.
    const std::string silver = Word(0) + Word(0) + Word(800) + Word(1000);
    const std::vector<Case> cases = {
        {REPLY_OK, "", TRUE, 1, "", ""},
        {210541, silver, FALSE, 0, "OnSilverTooLow 800/1000", ""},
        {210542, silver, FALSE, 0, "OnSilverTooHigh 800/1000", ""},
        {210541, silver.substr(0, 15), FALSE, 0, "", "请求处理失败。"},
        {1000, silver, FALSE, 0, "", "对象不存在。"},
    };
    for (DWORD dwId : {REQ_START_WITH_SILVER_CHECK, REQ_AUTO_START}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(dwId) + " " + std::to_string(c.dwCode));
            // Stops and calls add up over the runs, so both start empty for the next case.
            m_view.nStops = 0;
            m_host.calls.clear();
            Reply(dwId, c.dwCode, c.body);
            std::string strError;
            BOOL bResult = dwId == REQ_AUTO_START ? m_connection.RequestAutoStart(strError)
                                                  : m_connection.StartWithSilverCheck(strError);
            EXPECT_EQ(bResult, c.bResult);
            EXPECT_EQ(m_view.nStops, c.nStops);
            EXPECT_EQ(m_host.calls, c.strCall.empty() ? std::vector<std::string>{} : std::vector{c.strCall});
            EXPECT_EQ(strError, c.strError);
        }
    }
    // Without a game view the confirmed start is still a success.
    m_host.pView = nullptr;
    Reply(REQ_START_WITH_SILVER_CHECK, REPLY_OK);
    std::string strError;
    EXPECT_TRUE(m_connection.StartWithSilverCheck(strError));
}

// The automatic start needs a player and configuration bits 0x2 and 0x80; changing tables a
// player: otherwise nothing is sent.
TEST_F(TableReplies, RequestsRefusedLocally)
{
    ConnectLoopback();
    struct Case {
        const char* pszName;
        DWORD dwConfigs;
        BOOL bLookOn;
    };
    std::string strError;
    // Each case breaks one condition: 0x82 holds both bits, so the watcher is refused for watching
    // alone.
    for (const Case& c :
         {Case{"watcher", 0x82, TRUE}, Case{"no bit 0x2", 0x80, FALSE}, Case{"no bit 0x80", 0x2, FALSE}}) {
        SCOPED_TRACE(c.pszName);
        m_host.dwRoomConfigs = c.dwConfigs;
        m_host.bLookOn = c.bLookOn;
        EXPECT_FALSE(m_connection.RequestAutoStart(strError));
    }
    m_host.bLookOn = TRUE;
    EXPECT_FALSE(m_connection.ChangeTable(strError));
    EXPECT_TRUE(RequestsSoFar().empty());
}

TEST_F(TableReplies, LeaveGameIsRefusedOnlyByItsCodes)
{
    ConnectLoopback();
    struct Case {
        const char* pszName;
        DWORD dwCode;
        std::string body;
        BOOL bRefused;
        std::string strError;
    };
    // TRUE means the player has to stay. A random table without its four-byte seconds still
    // refuses, while a server text is handed out without refusing.
    const std::vector<Case> cases = {
        {"may leave", REPLY_OK, "", FALSE, ""},
        {"keep playing", 210086, "", TRUE,
         "生命不息，战斗不止，请继续游戏。\r\n(如果游戏中有玩家长时间不活动，请您等待2分钟后再退出)"},
        {"random table", 210085, Word(45), TRUE, "系统已经为您分配了随机桌位，\r\n\r\n必须再等 45 秒钟才能离开。"},
        {"random table, short reply", 210085, "ab", TRUE, "请求处理失败。"},
        {"result pending", 210087, "", TRUE, "离开游戏失败，请等待本局结果提交。"},
        {"server text", REPLY_SERVER_TEXT, "不行", FALSE, "不行"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        Reply(REQ_LEAVE_GAME, c.dwCode, c.body);
        // The old text shows that a permitted leave empties the string.
        std::string strError = "old";
        EXPECT_EQ(m_connection.LeaveGame(strError, kUserId, kChairNo), c.bRefused);
        EXPECT_EQ(strError, c.strError);
    }
}

TEST_F(TableReplies, ChangeTable)
{
    ConnectLoopback();
    std::string strError;
    Reply(REQ_CHANGE_TABLE, REPLY_OK);
    EXPECT_TRUE(m_connection.ChangeTable(strError));
    EXPECT_TRUE(m_host.calls.empty());
    Reply(REQ_CHANGE_TABLE, 210550);
    EXPECT_FALSE(m_connection.ChangeTable(strError));
    const std::string line = " <z=lx系统通知> <c=255>您的换桌操作过于频繁，请稍等片刻!\r\n";
    EXPECT_EQ(strError, line);
    // The notice goes to the caller and into the chat with the same markup; the success before it
    // logged nothing, so one entry is expected.
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"AddChatText " + line}));
    Reply(REQ_CHANGE_TABLE, 1000);
    EXPECT_FALSE(m_connection.ChangeTable(strError));
    EXPECT_EQ(strError, "对象不存在。");
}
