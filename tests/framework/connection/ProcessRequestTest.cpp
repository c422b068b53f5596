// The synchronous request: reply codes, local failures, the server's own text, the wait
// cursor, the time-outs and the response-time statistics.

#include "tests/framework/connection/ConnectionTestKit.h"

using namespace conntest;

namespace {

constexpr DWORD kPlainId = 201999; // a request id with no meaning of its own

// Holds what one ProcessRequest call left in its out-parameters, with the reply as a copy so that
// the tests never have to free it.
struct Outcome {
    BOOL bResult;
    DWORD dwCode;
    DWORD nLength;
    std::string strReply;
    std::string strError;
};

// The code and the text are preset to recognisable values, so a test can tell a value that the
// call wrote from one that it left alone.
Outcome Exchange(CGameConnection& connection, DWORD dwId, int nWait, const std::string& strBody = "body",
                 DWORD dwCodeBefore = 4242, const std::string& strErrorBefore = "before")
{
    Outcome out{FALSE, dwCodeBefore, 0, {}, strErrorBefore};
    std::string body = strBody;
    // This variable works both ways: it goes in as the length of the request body and comes out as
    // the length of the reply.
    out.nLength = static_cast<DWORD>(body.size());
    BYTE* pReply = nullptr;
    out.bResult = connection.ProcessRequest(out.strError, dwId, &out.nLength, body.data(), &out.dwCode, &pReply, nWait);
    if (pReply)
        out.strReply.assign(reinterpret_cast<char*>(pReply), out.nLength);
    // The reply belongs to the caller and is released only after the copy above. The call is made
    // for a null reply too.
    CGameConnection::FreeReply(pReply);
    return out;
}

} // namespace

class ProcessRequest : public ConnectionTest {};

TEST_F(ProcessRequest, RepliesAndTheServersText)
{
    ConnectLoopback();
    struct Case {
        const char* pszName;
        DWORD dwCode;
        std::string body;
        BOOL bResult;
        std::string strReply;
        std::string strError;
    };
    // A TRUE result means only that a reply arrived, not that the server agreed: 1010 returns TRUE
    // along with an error text, and 210087 returns TRUE and leaves the text to the caller.
    // REPLY_SERVER_TEXT is the exception. It returns FALSE, its body becomes the error text up to
    // the first zero or the end, and no reply is handed out.
    const std::vector<Case> cases = {
        {"success", REPLY_OK, "payload", TRUE, "payload", "before"},
        {"request-specific code", 210087, "", TRUE, "", "before"},
        {"generic code", 1010, "", TRUE, "", "请求处理失败。"},
        {"enter failure code", 210535, "", TRUE, "", "进入游戏失败，请重新开始。"},
        {"server text", REPLY_SERVER_TEXT, std::string("座位已满\0junk", 12), FALSE, "", "座位已满"},
        {"server text without its zero", REPLY_SERVER_TEXT, "no terminator", FALSE, "", "no terminator"},
        {"server text empty", REPLY_SERVER_TEXT, "", FALSE, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        Reply(kPlainId, c.dwCode, c.body);
        Outcome out = Exchange(m_connection, kPlainId, 1);
        EXPECT_EQ(out.bResult, c.bResult);
        EXPECT_EQ(out.dwCode, c.dwCode);
        EXPECT_EQ(out.strReply, c.strReply);
        // Without a reply the length must come back as 0 and not keep the 4 bytes of the request
        // body.
        EXPECT_EQ(out.nLength, c.strReply.size());
        EXPECT_EQ(out.strError, c.strError);
    }
}

TEST_F(ProcessRequest, SendOnlyNeitherWaitsNorCounts)
{
    ConnectLoopback();
    // A wait of 0 turns the request into a send without a reply. The preset code 4242 and the
    // length 4 must both come back as 0.
    Outcome out = Exchange(m_connection, kPlainId, 0);
    EXPECT_TRUE(out.bResult);
    EXPECT_EQ(out.dwCode, 0u);
    EXPECT_EQ(out.nLength, 0u);
    EXPECT_EQ(out.strReply, "");
    EXPECT_EQ(m_connection.GetReplyCount(), 0u);
    Received got = NextRequest();
    EXPECT_EQ(got.dwId, kPlainId);
    EXPECT_EQ(got.body, "body");
}

TEST_F(ProcessRequest, LocalFailures)
{
    // Never connected, then closed: the connection is gone.
    Outcome out = Exchange(m_connection, kPlainId, 1);
    EXPECT_FALSE(out.bResult);
    EXPECT_EQ(out.dwCode, REPLY_DISCONNECTED);
    EXPECT_EQ(out.strError, "与服务器连接断开。");
    ConnectLoopback();
    m_connection.Close();
    out = Exchange(m_connection, kPlainId, 1);
    EXPECT_EQ(out.dwCode, REPLY_DISCONNECTED);

    // No reply within the time-out.
    ConnectLoopback();
    Hold(kPlainId);
    // The override keeps the test short; the real limits are checked in TimeOutsByRequest.
    m_connection.nTimeoutSec = 1;
    DWORD dwStart = GetTickCount();
    out = Exchange(m_connection, kPlainId, 1);
    // The limit is 900 and not 1000 because GetTickCount moves in steps of several milliseconds.
    // The unsigned difference stays right even when the counter wraps.
    EXPECT_GE(GetTickCount() - dwStart, 900u);
    EXPECT_FALSE(out.bResult);
    EXPECT_EQ(out.dwCode, REPLY_TIMEOUT);
    EXPECT_EQ(out.strError, "请求处理超时。");
    // A request that timed out has no response time, so it must not enter the statistics.
    EXPECT_EQ(m_connection.GetReplyCount(), 0u);

    // A send that fails leaves the reply code as it was.
    m_connection.bFailSend = true;
    // The connection itself is still up, so this failure has to differ from REPLY_DISCONNECTED,
    // and the preset 4242 must survive.
    out = Exchange(m_connection, kPlainId, 1, "body", 4242);
    EXPECT_FALSE(out.bResult);
    EXPECT_EQ(out.dwCode, 4242u);
    EXPECT_EQ(out.strError, "请求发送失败。");
}

// The wait cursor is up while the request waits (once for the call, once around the send)
// and down again afterwards, on success and on failure.
TEST_F(ProcessRequest, WaitCursorAroundTheRequest)
{
    Exchange(m_connection, kPlainId, 1); // not connected
    EXPECT_EQ(m_host.nCursorDepth.load(), 0);
    ConnectLoopback();
    Exchange(m_connection, kPlainId, 1);
    Reply(kPlainId, REPLY_SERVER_TEXT, "no");
    Exchange(m_connection, kPlainId, 1);
    // Two entries for three exchanges: the first one never reached the server, so no depth was
    // recorded for it. The last one failed with a server text and still had to lower the cursor
    // again.
    EXPECT_EQ(CursorDepthsSeen(), (std::vector<int>{2, 2}));
    EXPECT_EQ(m_host.nCursorDepth.load(), 0);
}

TEST_F(ProcessRequest, TimeOutsByRequest)
{
    struct Case {
        DWORD dwId;
        DWORD dwSeconds;
    };
    for (const Case& c : {Case{200110, 30}, Case{201220, 30}, Case{214000, 30}, Case{214001, 30}, Case{214010, 30},
                          Case{201001, 15}, Case{201130, 5}, Case{201125, 10}, Case{200040, 10}, Case{0, 10}}) {
        // The qualified name calls the base class directly, so an override in TestConnection
        // cannot stand in for the real table. Ids without an entry of their own, such as 0, get 10
        // seconds.
        EXPECT_EQ(m_connection.CGameConnection::GetRequestTimeout(c.dwId), c.dwSeconds) << c.dwId;
    }
}

TEST_F(ProcessRequest, ResponseTimesAreReportedAndReset)
{
    ConnectLoopback();
    // Nothing awaited yet: 0 and 0.
    EXPECT_TRUE(m_connection.ReportResponseTimes());
    Received report = NextRequest();
    EXPECT_EQ(report.dwId, REQ_RESPONSE_TIMES);
    ASSERT_EQ(report.body.size(), 16u);
    EXPECT_EQ(WordAt(report.body, 0), kUserId);
    EXPECT_EQ(WordAt(report.body, 4), 0);
    EXPECT_EQ(WordAt(report.body, 8), 0);

    // Two awaited requests are counted, a send-only one and the report itself are not.
    Exchange(m_connection, kPlainId, 1);
    // Each request is taken off the queue, otherwise the next NextRequest would return it in place
    // of the report.
    NextRequest();
    Exchange(m_connection, kPlainId, 1);
    NextRequest();
    Exchange(m_connection, kPlainId, 0);
    NextRequest();
    EXPECT_EQ(m_connection.GetReplyCount(), 2u);
    // The figures are read before the report goes out, because sending it sets them back to zero.
    DWORD dwSum = m_connection.GetReplyTimeSum(), dwLongest = m_connection.GetReplyTimeLongest();
    EXPECT_LE(dwLongest, dwSum);
    m_connection.ReportResponseTimes();
    report = NextRequest();
    EXPECT_EQ(WordAt(report.body, 4), static_cast<int32_t>(dwSum / 2));
    EXPECT_EQ(WordAt(report.body, 8), static_cast<int32_t>(dwLongest));
    EXPECT_EQ(m_connection.GetReplyCount(), 0u);
    EXPECT_EQ(m_connection.GetReplyTimeSum(), 0u);
    EXPECT_EQ(m_connection.GetReplyTimeLongest(), 0u);

    // Averages and longest times above a minute are reported as a minute.
    struct Case {
        DWORD dwSum, dwCount, dwLongest;
        int32_t nAverage, nLongest;
    };
    // The average is worked out first and limited afterwards: 130000 / 2 is 65000 and becomes
    // 60000, while 90000 / 3 stays 30000 although its longest time of 61000 is cut. Exactly 60000
    // passes unchanged.
    for (const Case& c : {Case{130000, 2, 70000, 60000, 60000}, Case{90000, 3, 61000, 30000, 60000},
                          Case{60000, 1, 60000, 60000, 60000}}) {
        m_connection.SetStatistics(c.dwSum, c.dwCount, c.dwLongest);
        m_connection.ReportResponseTimes();
        report = NextRequest();
        EXPECT_EQ(WordAt(report.body, 4), c.nAverage) << c.dwSum;
        EXPECT_EQ(WordAt(report.body, 8), c.nLongest) << c.dwSum;
    }
}
