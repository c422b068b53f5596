// The safe-box, silver-reward and allowance replies and their text tables.

#include "tests/framework/connection/ConnectionTestKit.h"

#include <cstdint>

using namespace conntest;

namespace {

// Builds the 16-byte body of the monthly limit: the amount already moved, then the limit, both as
// 64-bit numbers without padding.
std::string Int64s(int64_t a, int64_t b)
{
    return std::string(reinterpret_cast<const char*>(&a), 8) + std::string(reinterpret_cast<const char*>(&b), 8);
}

// Shared by the tests that map one reply code to a result and a text. The body carries the numbers
// that some of the texts quote.
struct CodeCase {
    const char* pszName;
    DWORD dwCode;
    std::string body;
    BOOL bResult;
    std::string strError;
};

} // namespace

class SilverReplies : public ConnectionTest {};

TEST_F(SilverReplies, SaveToSafeBox)
{
    ConnectLoopback();
    // Only the two codes that ask for more games or minutes use this beginning with a line break
    // after it. The text of 60092 is worded on its own and is written out in full.
    const std::string gift = "很抱歉，由于您在初次进入游戏房间时获赠了银两，";
    // A code whose text quotes numbers needs all of them in the body. Two bytes for the room
    // minimum, or one word where 60092 needs two, give the general failure text instead of a
    // made-up number. For 60092 the words are 5000 and 2000, so 5000 - 2000 = 3000 may be moved.
    const std::vector<CodeCase> cases = {
        {"saved", REPLY_OK, "", TRUE, ""},
        {"forbidden here", 60042, "", FALSE, "系统禁止在【五人百分】里存放银子。"},
        {"too much", 60005, "", FALSE, "您的划帐数额超过现在拥有的金额。"},
        {"playing", 229601, "", FALSE, "正在玩的游戏不能划帐。"},
        {"ready", 229600, "", FALSE, "已经准备的游戏不能划帐。"},
        {"room minimum", 229603, Words({2000}), FALSE, "低于房间最低银子限制【2000两】。"},
        {"room minimum, short", 229603, "ab", FALSE, "请求处理失败。"},
        {"games to play", 60070, Words({8}), FALSE, gift + "\r\n请您至少玩 8 局才能转出。"},
        {"minutes to play", 60071, Words({30}), FALSE, gift + "\r\n请您至少玩 30 分钟才能转出。"},
        {"gift kept", 60092, Words({5000, 2000}), FALSE,
         "很抱歉，由于您在初次进入游戏房间时获赠了银两,系统只允许你转出3000两。(至少保留2000两)"},
        {"gift kept, short", 60092, Words({5000}), FALSE, "请求处理失败。"},
        {"safe-box code", 60023, "", FALSE, "请求失败，请您重新登录大厅进行身份验证。"},
        {"unknown", 123456, "", FALSE, "操作失败！"},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        Reply(REQ_SAVE_TO_SAFEBOX, c.dwCode, c.body);
        int32_t nAmount = 7000;
        DWORD dwCode = 0;
        std::string strError;
        EXPECT_EQ(m_connection.SaveToSafeBox(strError, &nAmount, &dwCode), c.bResult);
        EXPECT_EQ(strError, c.strError);
        // The server's own code reaches the caller on refusals too, not only on success.
        EXPECT_EQ(dwCode, c.dwCode);
        // Only the complete 60092 reply changes the caller's amount, from 7000 to the 3000 that
        // may be moved. With the short body it stays at 7000.
        EXPECT_EQ(nAmount, std::string(c.pszName) == "gift kept" ? 3000 : 7000);
    }
}

TEST_F(SilverReplies, TakeFromSafeBox)
{
    ConnectLoopback();
    // Several codes read differently here than for saving: 60005 speaks of the safe box, and
    // success has a text of its own. The daily limit takes two 32-bit words, used and allowed, so
    // 3000 of 10000 leaves 7000, and 10000 of 10000 counts as reached. The monthly limit needs 64
    // bits, since 5000000000 does not fit into 32. Having used 6000000000 of it must read as
    // reached and not as a negative rest. Fifteen bytes are one too few for the two numbers.
    const std::vector<CodeCase> cases = {
        {"taken", REPLY_OK, "", TRUE, "银子已经成功划入您指定的游戏。"},
        {"forbidden here", 60042, "", FALSE, "系统禁止在【五人百分】里存放银子。"},
        {"not enough", 60005, "", FALSE, "您的保险箱里的银子不够。"},
        {"wrong answer", 1011, "", FALSE, "保护密码计算结果错误。"},
        {"playing", 229601, "", FALSE, "正在玩的游戏不能划帐。"},
        {"ready", 229600, "", FALSE, "已经准备的游戏不能划帐。"},
        {"room maximum", 229604, Words({90000}), FALSE, "高于房间最高银子限制【90000两】。"},
        {"locked", 60029, "", FALSE, "由于您连续的保护密码计算结果错误,系统禁止您在这段时间内取银子。"},
        {"daily, some left", 60086, Words({3000, 10000}), FALSE,
         "系统限定每日划入【五人百分】不能超过10000两，\r\n今天您最多还可以划入7000两。"},
        {"daily, reached", 60086, Words({10000, 10000}), FALSE,
         "系统限定每日划入【五人百分】不能超过10000两，\r\n今天您已经超限，到明天才能划银。"},
        {"daily, short", 60086, Words({1}), FALSE, "请求处理失败。"},
        {"monthly, some left", 60095, Int64s(0, 5000000000LL), FALSE,
         "系统限定每月划入游戏总额不能超过5000000000两，\r\n本月您最多还可以划入5000000000两。"},
        {"monthly, reached", 60095, Int64s(6000000000LL, 5000000000LL), FALSE,
         "系统限定每月划入游戏不能超过5000000000两，\r\n本月您已经超限，到下个月才能划银。"},
        {"monthly, short", 60095, std::string(15, '\0'), FALSE, "请求处理失败。"},
        {"unknown", 123456, "", FALSE, "操作失败！"},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        Reply(REQ_TAKE_FROM_SAFEBOX, c.dwCode, c.body);
        std::string strError;
        EXPECT_EQ(m_connection.TakeFromSafeBox(strError, 500, 4321), c.bResult);
        EXPECT_EQ(strError, c.strError);
    }
}

// Transfers need a room where silver may move; the safe-box query a player; the claims a
// player, a kind of 0 or 1 and an amount that is not negative. Nothing is sent otherwise.
TEST_F(SilverReplies, RequestsRefusedLocally)
{
    ConnectLoopback();
    // The preset values show what a local refusal touches: the text is cleared, while the code 5
    // and the result 77 stay as they are.
    std::string strError = "old";
    int32_t nAmount = 100, nResult = 77;
    DWORD dwCode = 5;
    m_host.bCanTransfer = FALSE;
    EXPECT_FALSE(m_connection.SaveToSafeBox(strError, &nAmount, &dwCode));
    EXPECT_EQ(strError, "");
    EXPECT_EQ(dwCode, 5u);
    EXPECT_FALSE(m_connection.TakeFromSafeBox(strError, 100, 1));
    // The amount -1 and the kinds 2 and -1 lie just outside what is accepted.
    EXPECT_FALSE(m_connection.ClaimSilverReward(strError, -1));
    EXPECT_FALSE(m_connection.ClaimAllowance(strError, 1, 2, &nResult));
    EXPECT_FALSE(m_connection.ClaimAllowanceEx(strError, 1, -1, &nResult));
    EXPECT_EQ(nResult, 77);
    // From here on the user is a watcher. The claim below uses the valid kind 0, so watching is
    // the reason left for its refusal.
    m_host.bLookOn = TRUE;
    SafeBoxRecord record{};
    EXPECT_FALSE(m_connection.QuerySafeBox(strError, &record));
    EXPECT_FALSE(m_connection.ClaimAllowance(strError, 1, 0, &nResult));
    // The checks above see only return values; this one proves that the refusals happened before
    // anything was sent.
    EXPECT_TRUE(RequestsSoFar().empty());
}

TEST_F(SilverReplies, SafeBoxAndProtectionQueries)
{
    ConnectLoopback();
    std::string strError;
    SafeBoxRecord record{};
    // The balance is the second word. The ninth word is surplus, and a reply that is too long is
    // still accepted.
    Reply(REQ_QUERY_SAFEBOX, REPLY_OK, Words({1, 250000, 3, 4, 5, 6, 7, 8, 99}));
    EXPECT_TRUE(m_connection.QuerySafeBox(strError, &record));
    EXPECT_EQ(record.nBalance, 250000);
    EXPECT_EQ(record.nWord2, 3);
    // A body too short for the record leaves it as it was.
    for (const std::string& body : {std::string(), Words({9, 9, 9})}) {
        Reply(REQ_QUERY_SAFEBOX, REPLY_OK, body);
        EXPECT_FALSE(m_connection.QuerySafeBox(strError, &record));
        EXPECT_EQ(strError, "操作失败！");
        EXPECT_EQ(record.nBalance, 250000);
    }
    // The body is complete this time, but a code other than REPLY_OK decides alone and the text
    // comes from the safe-box table.
    Reply(REQ_QUERY_SAFEBOX, 60087, Words({1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_FALSE(m_connection.QuerySafeBox(strError, &record));
    EXPECT_EQ(strError, "服务器繁忙！");

    ProtectionRecord protection{};
    DWORD dwCode = 0;
    Reply(REQ_QUERY_PROTECTION, REPLY_OK, Words({kUserId, 8642, 0, 0, 0, 0}));
    EXPECT_TRUE(m_connection.QueryProtection(strError, &protection, &dwCode));
    EXPECT_EQ(dwCode, REPLY_OK);
    EXPECT_EQ(protection.nMixNumber, 8642);
    // The code is REPLY_OK but the body holds two words instead of six, so the call fails and the
    // number must stay 8642 and not become 1.
    Reply(REQ_QUERY_PROTECTION, REPLY_OK, Words({kUserId, 1}));
    EXPECT_FALSE(m_connection.QueryProtection(strError, &protection, &dwCode));
    EXPECT_EQ(strError, "操作失败！");
    EXPECT_EQ(protection.nMixNumber, 8642);
    Reply(REQ_QUERY_PROTECTION, 60101);
    EXPECT_FALSE(m_connection.QueryProtection(strError, &protection, &dwCode));
    EXPECT_EQ(dwCode, 60101u);
    EXPECT_EQ(strError, "帐户已被禁用，请与管理员联系。");
    // A local failure leaves the caller's code alone.
    m_connection.bFailSend = true;
    // The code still holds 60101 from the reply before, so it is reset to make a change visible.
    dwCode = 0;
    EXPECT_FALSE(m_connection.QueryProtection(strError, &protection, &dwCode));
    EXPECT_EQ(dwCode, 0u);
    EXPECT_EQ(strError, "请求发送失败。");
}

TEST_F(SilverReplies, SilverReward)
{
    ConnectLoopback();
    // The codes without a text of their own go to the account table, so 60023 reads as a lost
    // connection here and not as the safe box's request to log in again. The unknown code ends
    // with an empty text: the old one was cleared first, and the account table adds nothing.
    const std::vector<CodeCase> cases = {
        {"paid", REPLY_OK, "", TRUE, ""},
        {"failed", 10100, "", FALSE, "请求处理失败。"},
        {"room maximum", 229604, Words({50000}), FALSE, "高于房间最高银子限制【50000两】。"},
        {"room maximum, short", 229604, "", FALSE, "请求处理失败。"},
        {"forbidden here", 60042, "", FALSE, "系统禁止在【五人百分】里存放银子。"},
        {"account code", 1020, "", FALSE, "密码错误。"},
        {"connection code", 60023, "", FALSE, "与服务器连接已经断开。"},
        {"unknown", 123456, "", FALSE, ""},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        Reply(REQ_SILVER_REWARD, c.dwCode, c.body);
        std::string strError = "old";
        EXPECT_EQ(m_connection.ClaimSilverReward(strError, 100), c.bResult);
        EXPECT_EQ(strError, c.strError);
    }
}

TEST_F(SilverReplies, Allowance)
{
    ConnectLoopback();
    std::string strError;
    AllowanceRecord record{};
    // The preset -5 proves that the first reply fills the record as far as word 30.
    record.nWords[30] = -5;
    std::string full;
    // The body has 32 words with the values 100 to 131, so word 30 must read 130.
    for (int32_t i = 0; i < 32; ++i)
        full += Words({i + 100});
    Reply(REQ_ALLOWANCE_QUERY, REPLY_OK, full);
    EXPECT_TRUE(m_connection.QueryAllowance(strError, 1, &record));
    EXPECT_EQ(record.nWords[0], 100);
    EXPECT_EQ(record.nWords[30], 130);
    // Thirty-one words take 124 bytes, and 123 is one byte too few to fill word 30, so the reply
    // is refused.
    Reply(REQ_ALLOWANCE_QUERY, REPLY_OK, full.substr(0, 123));
    EXPECT_FALSE(m_connection.QueryAllowance(strError, 1, &record));
    EXPECT_EQ(strError, "请求处理失败。");
    EXPECT_EQ(record.nWords[30], 130);
    Reply(REQ_ALLOWANCE_QUERY, 1000, full);
    EXPECT_FALSE(m_connection.QueryAllowance(strError, 1, &record));

    struct Case {
        DWORD dwCode;
        std::string body;
        BOOL bResult;
        int32_t nResult;
        std::string strError;
    };
    // Both forms of the claim must treat the same replies alike, so they run through one table.
    for (DWORD dwId : {REQ_ALLOWANCE_CLAIM, REQ_ALLOWANCE_CLAIM_EX}) {
        for (const Case& c :
             {Case{REPLY_OK, Words({3000}), TRUE, 3000, ""}, Case{REPLY_OK, "", FALSE, 0, "请求处理失败。"},
              Case{1000, Words({3000}), FALSE, 0, "对象不存在。"}}) {
            SCOPED_TRACE(std::to_string(dwId) + " " + std::to_string(c.dwCode));
            Reply(dwId, c.dwCode, c.body);
            // Once a request has gone out, a failure sets the result to 0. This differs from a
            // local refusal, which leaves the caller's value alone.
            int32_t nResult = -1;
            BOOL bResult = dwId == REQ_ALLOWANCE_CLAIM ? m_connection.ClaimAllowance(strError, 5, 1, &nResult)
                                                       : m_connection.ClaimAllowanceEx(strError, 5, 1, &nResult);
            EXPECT_EQ(bResult, c.bResult);
            EXPECT_EQ(nResult, c.nResult);
            EXPECT_EQ(strError, c.strError);
        }
    }
}

// The two tables differ: an unknown code fails the safe box but leaves an account text alone.
TEST_F(SilverReplies, ErrorTextTables)
{
    struct Case {
        DWORD dwCode;
        std::string strSafeBox, strAccount;
    };
    // The code 1020 is known to the account table only, while 60023 is known to both with
    // different texts. The code 777 is in neither table, so the account text keeps its preset
    // value.
    const std::vector<Case> cases = {
        {60023, "请求失败，请您重新登录大厅进行身份验证。", "与服务器连接已经断开。"},
        {60017, "该功能暂不支持。", "该功能暂不支持。"},
        {60101, "帐户已被禁用，请与管理员联系。", "帐户已被禁用，请与管理员联系。"},
        {1020, "操作失败！", "密码错误。"},
        {60061, "操作失败！", "真实姓名无效，请准确输入您本人的真实姓名。"},
        {777, "操作失败！", "unchanged"},
    };
    for (const Case& c : cases) {
        // No connection is opened in this test, because both lookups work on the code alone.
        std::string strSafeBox = "unchanged", strAccount = "unchanged";
        m_connection.GetSafeBoxErrorText(strSafeBox, c.dwCode);
        m_connection.GetAccountErrorText(strAccount, c.dwCode);
        EXPECT_EQ(strSafeBox, c.strSafeBox) << c.dwCode;
        EXPECT_EQ(strAccount, c.strAccount) << c.dwCode;
    }
}
