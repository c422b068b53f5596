// Every request of the framework as the server receives it: id, length and every byte.

#include "tests/framework/connection/ConnectionTestKit.h"

#include <functional>

using namespace conntest;

namespace {

// Bytes at an offset of the expected body; every byte not named is 0.
struct Bytes {
    size_t nOffset;
    std::string bytes;
};

// Makes a four-byte field from the number as it lies in memory, which is how the expected body is
// compared.
Bytes W(size_t nOffset, int32_t n) { return {nOffset, std::string(reinterpret_cast<const char*>(&n), 4)}; }

// One request and the exact body it must produce. The test fills nSize zero bytes, lays the fields
// over them and compares everything, so padding and unused words are checked as well.
struct BodyCase {
    const char* pszName;
    std::function<void(TestConnection&)> send;
    DWORD dwId;
    size_t nSize;
    std::vector<Bytes> fields;
    std::vector<size_t> anyWords; // words whose value the test cannot know (a tick count)
};

// Many requests start with these same 16 bytes: user, room, table and chair. Others order them
// differently and spell out their fields instead.
std::vector<Bytes> Head() { return {W(0, kUserId), W(4, kRoomId), W(8, kTableNo), W(12, kChairNo)}; }

// The first list is taken by value, so it can be extended and returned without changing the
// caller's list.
std::vector<Bytes> Join(std::vector<Bytes> a, const std::vector<Bytes>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Byte i holds i + 1, so the block does not start with zeros and a missing or shifted player
// record stands out against the zero background. It must agree with the record that the test host
// supplies.
std::string PlayerInfoPattern()
{
    std::string info;
    for (size_t i = 0; i < sizeof(PlayerInfo); ++i)
        info += static_cast<char>(i + 1);
    return info;
}

} // namespace

class RequestBodies : public ConnectionTest {};

TEST_F(RequestBodies, EveryRequestSendsItsBody)
{
    // The bits are set before any request is sent. Bit 0x40 is the one that makes EnterGame append
    // the player record at offset 108.
    m_host.dwRoomConfigs = 0x2 | 0x40 | 0x80;
    ConnectLoopback();
    const std::string id = MachineId();
    // With an empty id the expected fields would be plain zeros, and a request that forgot the id
    // would pass unnoticed.
    ASSERT_FALSE(id.empty());
    const std::string name = "玩家甲";
    // These variables take the results of the calls. The lambdas below hold references to them, so
    // they have to live until the loop has finished.
    std::string e;
    int32_t n = 0;
    DWORD dwCode = 0;
    SafeBoxRecord safeBox{};
    ProtectionRecord protection{};
    AllowanceRecord allowance{};
    // This is an input as well: SaveToSafeBox reads the amount through its pointer, and the body
    // must carry 500 at offset 20.
    int32_t nAmount = 500;
    const char notice[40] = {};

    // A field that must be zero is simply not listed. LeaveGame has no entry for offset 16 where
    // SendRequest201120 expects 1, and ClaimAllowanceEx is called with kind 0, so its word at
    // offset 56 is missing from the list while ClaimAllowance expects 1 there. The two safe-box
    // transfers share one layout and differ in the word at offset 84, which is 1 for saving and 2
    // for taking. When a request gains a field, its entry here has to gain it too, or the byte
    // comparison fails.
    const std::vector<BodyCase> cases = {
        {"CheckVersion", [&](TestConnection& c) { c.CheckVersion(e, &n, &n); }, REQ_CHECK_VERSION, 0, {}, {}},
        {"Login",
         [&](TestConnection& c) { c.Login(e); },
         REQ_MATCH_LOGIN,
         176,
         {W(0, kUserId),
          W(4, kUserFlags),
          W(8, kHallArg1),
          W(12, 6161),
          W(16, kRoomId),
          W(20, kTableNo),
          W(24, kChairNo),
          {28, id},
          W(64, 0x5150),
          W(68, 0x3303)},
         {}},
        {"EnterGame",
         [&](TestConnection& c) { c.EnterGame(e); },
         REQ_ENTER_GAME,
         244,
         {W(0, kUserId),
          W(4, kUserFlags),
          W(8, kHallArg1),
          W(12, kRoomId),
          W(16, kTableNo),
          W(20, kChairNo),
          {24, id},
          W(88, 0x3303),
          {108, PlayerInfoPattern()}},
         {}},
        {"QueryPlaying", [&](TestConnection& c) { c.QueryPlaying(); }, REQ_QUERY_PLAYING, 32, Head(), {}},
        {"RequestTableInfo", [&](TestConnection& c) { c.RequestTableInfo(); }, REQ_TABLE_INFO, 32, Head(), {}},
        {"StartWithSilverCheck",
         [&](TestConnection& c) { c.StartWithSilverCheck(e); },
         REQ_START_WITH_SILVER_CHECK,
         32,
         Head(),
         {}},
        {"RequestAutoStart", [&](TestConnection& c) { c.RequestAutoStart(e); }, REQ_AUTO_START, 32, Head(), {}},
        {"StartGame", [&](TestConnection& c) { c.StartGame(e); }, REQ_START_GAME, 32, Head(), {}},
        {"SendRequest201161",
         [&](TestConnection& c) { c.SendRequest201161(e); },
         REQ_ELIMINATION_START,
         32,
         Head(),
         {}},
        {"SendRequest201120",
         [&](TestConnection& c) { c.SendRequest201120(90001, 4); },
         REQ_QUIT_TABLE,
         96,
         {W(0, 90001),
          W(4, kRoomId),
          W(8, kTableNo),
          W(12, 4),
          W(16, 1),
          W(20, kTableNo),
          W(24, kChairNo),
          W(28, kUserId),
          {32, id}},
         {}},
        {"LeaveGame",
         [&](TestConnection& c) { c.LeaveGame(e, kUserId, kChairNo); },
         REQ_LEAVE_GAME,
         96,
         {W(0, kUserId),
          W(4, kRoomId),
          W(8, kTableNo),
          W(12, kChairNo),
          W(20, kTableNo),
          W(24, kChairNo),
          W(28, kUserId),
          {32, id}},
         {}},
        {"SendChat",
         [&](TestConnection& c) { c.SendChat("你好 hello"); },
         REQ_CHAT,
         128,
         Join(Head(), {{16, id}, {48, "你好 hello"}}),
         {}},
        {"SendRequest201210",
         [&](TestConnection& c) { c.SendRequest201210("line"); },
         REQ_CHAT_201210,
         128,
         Join(Head(), {{16, id}, {48, "line"}}),
         {}},
        {"CallPlayer",
         [&](TestConnection& c) { c.CallPlayer(90001); },
         REQ_CALL_PLAYER,
         40,
         Join(Head(), {W(16, 90001), W(20, 4)}),
         {}},
        {"SendRequest201180",
         [&](TestConnection& c) { c.SendRequest201180(77); },
         REQ_VALUE_201180,
         36,
         Join(Head(), {W(16, 77)}),
         {}},
        {"SendRequest201221",
         [&](TestConnection& c) { c.SendRequest201221(); },
         REQ_MATCH_BEGIN,
         32,
         {W(0, kUserId), W(4, 6161), W(8, kRoomId), W(12, 0x3303)},
         {}},
        {"ReportNotifyFailure",
         [&](TestConnection& c) {
             // The four values in braces land at offsets 36, 40, 44 and 48, and the notice's
             // length of 40 at offset 28. Only the length of the notice is expected in the body,
             // not its bytes. The word at offset 32 is a tick count and is therefore listed under
             // anyWords.
             c.ReportNotifyFailure(211020, notice, sizeof(notice), {211150, 0, 64, 123456});
         },
         REQ_NOTIFY_FAILURE,
         128,
         {W(0, kUserId), W(4, kRoomId), W(8, kTableNo), W(12, kTableNo), W(20, 211020), W(28, 40), W(36, 211150),
          W(44, 64), W(48, 123456)},
         {32}},
        {"RequestUserDetail",
         [&](TestConnection& c) { c.RequestUserDetail(90001); },
         REQ_USER_DETAIL,
         32,
         {W(0, kRoomId), W(4, kUserId), W(8, 90001)},
         {}},
        {"RequestMatchSignUp",
         [&](TestConnection& c) { c.RequestMatchSignUp(); },
         REQ_MATCH_SIGN_UP,
         56,
         {W(0, kUserId), W(4, kHallArg1), W(8, kRoomId)},
         {}},
        {"RequestMatchGiveUp",
         [&](TestConnection& c) { c.RequestMatchGiveUp(); },
         REQ_MATCH_GIVE_UP,
         56,
         {W(0, kUserId), W(4, kHallArg1), W(8, kRoomId)},
         {}},
        {"RequestLeaveWithReason",
         [&](TestConnection& c) { c.RequestLeaveWithReason("家里有事"); },
         REQ_LEAVE_WITH_REASON,
         84,
         Join(Head(), {{20, "家里有事"}}),
         {}},
        {"AnswerLeaveRequest",
         [&](TestConnection& c) { c.AnswerLeaveRequest(90001, 1); },
         REQ_ANSWER_LEAVE,
         40,
         Join(Head(), {W(16, 90001), W(20, 1)}),
         {}},
        {"SetWatchPermission",
         [&](TestConnection& c) { c.SetWatchPermission(90002, 1); },
         REQ_WATCH_PERMISSION,
         40,
         Join(Head(), {W(16, 90002), W(20, 1)}),
         {}},
        {"SendRequest214102",
         [&](TestConnection& c) { c.SendRequest214102(); },
         REQ_NAMED_214102,
         428,
         Join(Head(), {{28, name}, {60, id}}),
         {}},
        {"SendRequest214104",
         [&](TestConnection& c) { c.SendRequest214104(); },
         REQ_NAMED_214104,
         428,
         Join(Head(), {{28, name}, {60, id}}),
         {}},
        {"RequestTaskAward",
         [&](TestConnection& c) { c.RequestTaskAward(5); },
         REQ_TASK_AWARD,
         380,
         Join(Head(), {{16, name}, W(52, 5)}),
         {}},
        {"ChangeTable", [&](TestConnection& c) { c.ChangeTable(e); }, REQ_CHANGE_TABLE, 32, Head(), {}},
        {"QuerySafeBox",
         [&](TestConnection& c) { c.QuerySafeBox(e, &safeBox); },
         REQ_QUERY_SAFEBOX,
         76,
         {W(0, kUserId), W(4, kHallArg1), {12, id}},
         {}},
        {"QueryProtection",
         [&](TestConnection& c) { c.QueryProtection(e, &protection, &dwCode); },
         REQ_QUERY_PROTECTION,
         76,
         {W(0, kUserId), W(4, kHallArg1), {12, id}},
         {}},
        {"SaveToSafeBox",
         [&](TestConnection& c) { c.SaveToSafeBox(e, &nAmount, &dwCode); },
         REQ_SAVE_TO_SAFEBOX,
         112,
         {W(0, kUserId),
          W(4, kHallArg1),
          W(8, kRoomId),
          W(12, kTableNo),
          W(16, kChairNo),
          W(20, 500),
          {48, id},
          W(80, kSilver),
          W(84, 1)},
         {}},
        {"TakeFromSafeBox",
         [&](TestConnection& c) { c.TakeFromSafeBox(e, 600, 13579); },
         REQ_TAKE_FROM_SAFEBOX,
         112,
         {W(0, kUserId),
          W(4, kHallArg1),
          W(8, kRoomId),
          W(12, kTableNo),
          W(16, kChairNo),
          W(20, 600),
          W(24, 13579),
          {48, id},
          W(80, kSilver),
          W(84, 2)},
         {}},
        {"ClaimSilverReward",
         [&](TestConnection& c) { c.ClaimSilverReward(e, 250); },
         REQ_SILVER_REWARD,
         192,
         {W(0, kUserId), W(4, kHallArg1), W(8, kRoomId), W(12, kTableNo), W(16, kChairNo), W(20, 250), {28, id}},
         {}},
        {"QueryAllowance",
         [&](TestConnection& c) { c.QueryAllowance(e, 9, &allowance); },
         REQ_ALLOWANCE_QUERY,
         320,
         Join(Head(), {W(20, 9)}),
         {}},
        {"ClaimAllowance",
         [&](TestConnection& c) { c.ClaimAllowance(e, 9, 1, &n); },
         REQ_ALLOWANCE_CLAIM,
         104,
         Join(Head(), {{16, name}, W(52, 9), W(56, 1)}),
         {}},
        {"ClaimAllowanceEx",
         [&](TestConnection& c) { c.ClaimAllowanceEx(e, 9, 0, &n); },
         REQ_ALLOWANCE_CLAIM_EX,
         136,
         Join(Head(), {{16, name}, W(52, 9), {72, id}}),
         {}},
    };

    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        c.send(m_connection);
        // Each request is fetched before the next one is sent, so a call that sent nothing or sent
        // twice shows up as a wrong id in this case or the next.
        Received got = NextRequest();
        ASSERT_EQ(got.dwId, c.dwId);
        // This has to stop the test and not merely report, because the loops below index the
        // received body up to nSize.
        ASSERT_EQ(got.body.size(), c.nSize);
        std::string expected(c.nSize, '\0');
        // Each field replaces as many bytes as it brings, so the expected body keeps its length as
        // long as the field lies inside it.
        for (const Bytes& field : c.fields)
            expected.replace(field.nOffset, field.bytes.size(), field.bytes);
        // The received word is copied into the expected body, so it compares equal whatever its
        // value is.
        for (size_t nOffset : c.anyWords)
            expected.replace(nOffset, 4, got.body, nOffset, 4);
        // Comparing byte by byte names the first offset that differs, which leads straight to the
        // field; two unequal strings full of zeros would be hard to read.
        for (size_t i = 0; i < c.nSize; ++i)
            ASSERT_EQ(got.body[i], expected[i]) << "byte " << i;
    }
}

// Without configuration bit 0x40 the enter request carries the enter head alone.
TEST_F(RequestBodies, EnterGameWithoutPlayerInfo)
{
    // The room configuration is left as the fixture sets it up, in contrast to the test above,
    // which turns bit 0x40 on.
    ConnectLoopback();
    std::string strError;
    m_connection.EnterGame(strError);
    Received got = NextRequest();
    EXPECT_EQ(got.dwId, REQ_ENTER_GAME);
    // The exact size matters here: an empty player record sent behind the head would be wrong too.
    EXPECT_EQ(got.body.size(), sizeof(EnterHead));
}

// Texts are cut to their field, never in the middle of a double-byte character.
TEST_F(RequestBodies, TextsAreCutToTheirFields)
{
    ConnectLoopback();
    // At 100 characters this is longer than the whole 80-byte chat field.
    const std::string ascii(100, 'a');
    std::string gbk60 = std::string(59, 'b') + "中文"; // the second character would end at byte 63
    // The 70 characters exceed the 64-byte field, which keeps 63 of them and leaves the last byte
    // for the zero.
    std::string reason(70, 'r');
    struct Case {
        const char* pszName;
        std::function<void()> send;
        size_t nOffset, nField;
        std::string expected;
    };
    // Chat text is limited to 61 bytes although its field has 80. In the GBK case 59 letters and
    // one double-byte character fill exactly 61, so the second character is dropped as a whole.
    // The lone lead byte has no second half and is dropped even though there is plenty of room, so
    // the check concerns the character and not only the limit.
    const std::vector<Case> cases = {
        {"ascii chat", [&] { m_connection.SendChat(ascii.c_str()); }, 48, 80, std::string(61, 'a')},
        {"GBK chat", [&] { m_connection.SendChat(gbk60.c_str()); }, 48, 80, std::string(59, 'b') + "中"},
        {"lone lead byte", [&] { m_connection.SendChat("ab\xB0"); }, 48, 80, "ab"},
        {"reason", [&] { m_connection.RequestLeaveWithReason(reason.c_str()); }, 20, 64, std::string(63, 'r')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The lambdas refer to the strings above and send through the fixture's connection. Their
        // return values are of no interest, since only the bytes that reach the server are
        // compared.
        c.send();
        Received got = NextRequest();
        EXPECT_EQ(TextAt(got.body, c.nOffset, c.nField), c.expected);
    }
}
