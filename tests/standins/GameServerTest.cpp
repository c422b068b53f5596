/*
 * Runs the real game server in a process of its own and drives it with clients of the tests. A
 * test starts the server on a room text, connects or enters clients, and then checks up to three
 * sides: what the client's call returned, which notices reached the others at the table, and which
 * event lines the server printed. Waiting for an event line takes it, so repeated waits for one
 * text need repeated lines. Test controls and requests reach the server by separate ways, so a
 * test waits for the control's confirmation before it goes on. The last tests put load on the
 * server through raw sockets and time a quiet player's requests meanwhile.
 */
#include <gtest/gtest.h>

#include "framework/protocol/MatchRecords.h"
#include "framework/protocol/RequestBodies.h"
#include "framework/protocol/RequestIds.h"
#include "framework/protocol/SeatNotices.h"
#include "framework/protocol/TableNotices.h"
#include "tests/standins/ServerFixture.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

namespace {

using gstest::ServerFolder;
using gstest::ServerRun;

// The recording host's room and table; user 70011 sits on chair 3.
const std::string kRoomHead =
    "[Room]\nID=307\nTitle=五人牌\nOptions=0x4\nConfigs=0xC0\nTable=12\nLevels=新手|入门|熟手\n";
// The room texts write this id out as 70011, so the shared constant has to keep that value or the
// player has no seat.
constexpr int kPlayer = conntest::kUserId; // chair 3, protection password 12345678
constexpr int kOther = 70012;              // chair 1, no password
constexpr int kWatcher = 70031;            // watches chair 3

// The argument stands for the whole [Server] section, not for single lines of it. The default sets
// IdleKickSeconds to 77 so that the enter test can find that number again in the game data. Only
// chairs 1 to 3 have users, and that is why the safe-box test expects no base silver.
std::string Room(const std::string& server = "[Server]\nMajor=3\nMinor=1\nIdleKickSeconds=77\n")
{
    return kRoomHead + server + "[Seat1]\nUserID=70012\nName=乙\nSilver=300\n" +
           "[Seat2]\nUserID=20002\nName=机器人\nRobot=1\n" +
           "[Seat3]\nUserID=70011\nName=甲\nSilver=5000\nScore=42\nLevel=2\nProtect=12345678\n" +
           "[Watcher0]\nUserID=70031\nName=看客\nChair=3\n";
}

class GameServerTest : public gstest::ServerFixture {
protected:
    // Hides the fixture's Start so that a test with no room of its own gets Room(); a test with
    // other settings passes its own text.
    void Start(const std::string& room = Room()) { ServerFixture::Start(room); }
};

TEST_F(GameServerTest, VersionCheckComparesWithTheServersSettings)
{
    // nMajor and nMinor are what the call has to report beside its text. Only the part that is
    // ahead is reported: 3.2 gives 0 and 2, 4.0 gives 4 and 0. With 2.9 the major number decides
    // although the minor one is higher, and both stay 0.
    struct Case {
        const char* server;
        BOOL bOk;
        const char* text;
        int32_t nMajor, nMinor;
    } cases[] = {
        {"Major=3\nMinor=1\n", TRUE, "", 0, 0},
        {"Major=3\nMinor=2\n", FALSE, "您的游戏程序需要更新。", 0, 2},
        {"Major=4\nMinor=0\n", FALSE, "您的游戏程序太旧了,必须下载新的程序才能玩游戏。", 4, 0},
        {"Major=2\nMinor=9\n", FALSE, "服务正在更新中，请稍候再试。", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        Start(Room(std::string("[Server]\n") + c.server));
        Client& client = Connect(kPlayer, 3);
        std::string error;
        int32_t nMajor = 0, nMinor = 0;
        EXPECT_EQ(client.conn.CheckVersion(error, &nMajor, &nMinor), c.bOk);
        EXPECT_EQ(error, c.text);
        EXPECT_EQ(nMajor, c.nMajor);
        EXPECT_EQ(nMinor, c.nMinor);
        EXPECT_NE(m_server->Wait("reply id=201001 conn="), "");
        // Ends the reference client too; the next case connects a new client to a server started
        // with other settings.
        m_clients.clear();
    }
}

TEST_F(GameServerTest, PlayersAndWatchersEnterAndTheOthersSeeTheSeat)
{
    Start();
    Client& player = Enter(kPlayer, 3);
    // Outside a round the enter reply has code 210200 and 3,104 bytes; while the table plays,
    // another test expects 210220 and 8,936 bytes.
    EXPECT_NE(m_server->WaitAll({"reply id=200110", "chair=3 code=210200 size=3104"}), "") << m_server->All();
    (void)player;
    // Configurations 0x40|0x80: word 14 of the game data is the idle-kick seconds.
    EXPECT_EQ(Word(std::string(reinterpret_cast<const char*>(player.host.gameData), 64), 56), 77);
    // The body is a 4-byte count and 52 bytes for each user of a seat, entered or not, in chair
    // order. Chair 3 is entry 2 and starts at 4 + 2 * 52 = 108, so its user id is at 124, its
    // score at 132 and its level name at 144. Entry 1 is the robot, whose seat sets no level.
    const std::string scores = Notice(player, NOTIFY_USER_SCORES);
    ASSERT_EQ(scores.size(), 4u + 3 * 52) << "three users seated";
    EXPECT_EQ(Word(scores, 4 + 2 * 52 + 16), kPlayer);
    EXPECT_EQ(Word(scores, 4 + 2 * 52 + 24), 42);
    // Each entry names its level from the room's Levels, so the user list can show it.
    EXPECT_STREQ(scores.c_str() + 4 + 2 * 52 + 36, "熟手") << "level 2";
    EXPECT_STREQ(scores.c_str() + 4 + 1 * 52 + 36, "新手") << "level 0";

    Client& watcher = Enter(kWatcher, 3, true);
    EXPECT_NE(m_server->WaitAll({"entered uid=70031", "chair=3 watcher=1"}), "");
    Client& other = Enter(kOther, 1);
    // The player and the watcher were both in before the other one came, so both get his seat: his
    // id at 0, his chair at 16 and his silver at 84.
    for (Client* c : {&player, &watcher}) {
        const std::string seat = Notice(*c, NOTIFY_PLAYER_ENTER);
        ASSERT_EQ(seat.size(), sizeof(PlayerInfo));
        EXPECT_EQ(Word(seat, 0), kOther);
        EXPECT_EQ(Word(seat, 16), 1);
        EXPECT_EQ(Word(seat, 84), 300);
    }
    EXPECT_TRUE(NoNotice(other, NOTIFY_PLAYER_ENTER)) << "the entering player gets no notice of himself";

    // Who is not of the room, or not on his own chair or watching flag, is refused.
    struct Case {
        // The last case names the robot's own id and chair: a seat marked Robot=1 is refused to a
        // client even when both are right.
        int nUser, nChair;
        bool bWatcher;
    } refused[] = {{99999, 0, false}, {kOther, 3, false}, {kWatcher, 3, false}, {kPlayer, 3, true}, {20002, 2, false}};
    for (const Case& r : refused) {
        Client& c = Connect(r.nUser, r.nChair, r.bWatcher);
        std::string error;
        EXPECT_FALSE(c.conn.EnterGame(error)) << r.nUser;
        // Each pass takes one refusal line, so five refused clients need five lines; one line
        // cannot serve two cases.
        EXPECT_NE(m_server->WaitAll({"refused id=200110", "code=210008"}), "");
    }
}

TEST_F(GameServerTest, ChatReachesTheTableAndCallsTheOthers)
{
    Start();
    Client& player = Enter(kPlayer, 3);
    Client& watcher = Enter(kWatcher, 3, true);
    ASSERT_TRUE(watcher.conn.SendChat("来自看客的一句话，很长很长很长很长很长很长很长很长很长很长很长很长很长"));
    // The sender is in the loop as well: a chat line comes back to the one who wrote it, unlike
    // the call further down.
    for (Client* c : {&player, &watcher}) {
        const std::string line = Notice(*c, NOTIFY_CHAT);
        ASSERT_EQ(line.size(), 128u);
        EXPECT_EQ(Word(line, 0), kWatcher);
        const std::string text = line.c_str() + 48;
        // The sent text is longer than this, so the server has to cut it; the text still ends with
        // a zero inside the 128-byte notice, and its beginning is kept.
        EXPECT_LE(text.size(), 61u);
        EXPECT_EQ(text.rfind("来自看客", 0), 0u);
    }
    // The player calls himself, so words 0 and 16 carry the same id and the test does not tell
    // caller and called apart; word 20 is the chair.
    ASSERT_TRUE(player.conn.CallPlayer(kPlayer));
    const std::string call = Notice(watcher, NOTIFY_CALL_PLAYER);
    EXPECT_EQ(Word(call, 0), kPlayer);
    EXPECT_EQ(Word(call, 16), kPlayer);
    EXPECT_EQ(Word(call, 20), 3);
    EXPECT_TRUE(NoNotice(player, NOTIFY_CALL_PLAYER)) << "the caller sees his own call by himself";
}

TEST_F(GameServerTest, QueryPlayingAndTheEnterReplyFollowTheTable)
{
    Start();
    Client& player = Enter(kPlayer, 3);
    // Cleared first, so the 4 checked below can only come from the query's reply, which carries
    // the room's Options=0x4.
    player.host.dwRoomOptions = 0;
    EXPECT_FALSE(player.conn.QueryPlaying());
    EXPECT_EQ(player.host.dwRoomOptions, 4u) << "word 0 of the reply is the room's options";
    m_server->Control("playing 1");
    // Without this wait the next query could reach the server before the control does and still
    // find the table idle.
    ASSERT_NE(m_server->Wait("control ok: playing 1"), "");
    EXPECT_TRUE(player.conn.QueryPlaying());
    Client& other = Enter(kOther, 1);
    EXPECT_NE(m_server->WaitAll({"reply id=200110", "chair=1 code=210220 size=8936"}), "");
    (void)other;
    std::string error;
    int32_t nAmount = 100;
    DWORD dwCode = 0;
    // The table still plays here, and a save to the safe box during a round is refused with this
    // code of its own.
    EXPECT_FALSE(player.conn.SaveToSafeBox(error, &nAmount, &dwCode));
    EXPECT_EQ(dwCode, 229601u);
}

TEST_F(GameServerTest, LeavingTellsTheOthersAndARepeatedLeaveIsAnsweredToo)
{
    Start();
    Client& player = Enter(kPlayer, 3);
    Client& other = Enter(kOther, 1);
    Client& watcher = Enter(kWatcher, 3, true);
    std::string error;
    m_server->Control("refuse-leave 210085 25");
    ASSERT_NE(m_server->Wait("control ok: refuse-leave"), "");
    // LeaveGame returns true when the player has to stay, so the refused leave is the EXPECT_TRUE
    // and the granted one the EXPECT_FALSE. The refusal set by the control holds for one request:
    // the next leave goes through.
    EXPECT_TRUE(other.conn.LeaveGame(error, kOther, 1)) << "the refusal keeps the player";
    EXPECT_NE(error.find("25"), std::string::npos) << error;

    EXPECT_FALSE(other.conn.LeaveGame(error, kOther, 1)) << "code 10: the player may go";
    for (Client* c : {&player, &watcher}) {
        // Word 0 is the user, word 4 his chair and word 28 the table. Word 32 is 0 for a player
        // who really left; the leave-request test expects it to be other than 0 when the others
        // merely agreed to let him go.
        const std::string exit = Notice(*c, NOTIFY_PLAYER_EXIT);
        EXPECT_EQ(Word(exit, 0), kOther);
        EXPECT_EQ(Word(exit, 4), 1);
        EXPECT_EQ(Word(exit, 28), 12);
        EXPECT_EQ(Word(exit, 32), 0);
    }
    // The first leave took the chair from the session, so the server logs this one with chair=-
    // and still answers with code 10, which lets the client go.
    EXPECT_FALSE(other.conn.LeaveGame(error, kOther, 1));
    EXPECT_NE(m_server->WaitAll({"reply id=201125", "chair=- code=10"}), "");

    ASSERT_TRUE(watcher.conn.SendRequest201120(kWatcher, 3));
    EXPECT_EQ(Word(Notice(player, NOTIFY_WATCHER_LEAVE), 0), kWatcher);
    ASSERT_TRUE(watcher.conn.SendRequest201120(kWatcher, 3));
    // The second quit must have reached the server before the absence of a notice means anything;
    // checked earlier, it would pass with the request still on its way.
    EXPECT_NE(m_server->WaitAll({"request id=201120", "chair=-"}), "");
    EXPECT_TRUE(NoNotice(player, NOTIFY_WATCHER_LEAVE)) << "a second quit changes nothing";
}

// A leave request while the table plays: the other player is asked, the robot answers by
// itself after its think time; once both agreed the asker hears it, and no game holds him any
// more. Outside a round nothing is asked.
TEST_F(GameServerTest, ALeaveRequestAgreedByTheOthersLetsTheAskerGo)
{
    Start();
    Client& player = Enter(kPlayer, 3);
    Client& other = Enter(kOther, 1);
    Client& watcher = Enter(kWatcher, 3, true);
    // The call returns true once the request is sent, even though the server refuses it; the
    // refusal shows only in the server's event line.
    ASSERT_TRUE(player.conn.RequestLeaveWithReason("有事先走"));
    EXPECT_NE(m_server->WaitAll({"refused id=201212", "why=no round runs"}), "");
    m_server->Control("playing 1");
    ASSERT_NE(m_server->Wait("control ok: playing 1"), "");

    ASSERT_TRUE(player.conn.RequestLeaveWithReason("有事先走"));
    const std::string ask = Notice(other, NOTIFY_LEAVE_REQUEST);
    EXPECT_EQ(Word(ask, 0), kPlayer);
    EXPECT_STREQ(ask.c_str() + 20, "有事先走");
    EXPECT_TRUE(NoNotice(watcher, NOTIFY_LEAVE_REQUEST)) << "watchers are not asked";
    // The answer goes to the whole table: the asker, the one who answered and the watcher, who was
    // not asked himself. Word 0 is the answerer, word 16 the asker and word 20 the consent.
    const auto answered = [&](int32_t nAnswerer) {
        for (Client* c : {&player, &other, &watcher}) {
            const std::string answer = Notice(*c, NOTIFY_LEAVE_ANSWER);
            EXPECT_EQ(Word(answer, 0), nAnswerer);
            EXPECT_EQ(Word(answer, 16), kPlayer);
            EXPECT_EQ(Word(answer, 20), 1);
        }
    };
    // The robot's answer is awaited before the other player gives his, so that the state with one
    // answer outstanding can be checked in between.
    ASSERT_NE(m_server->Wait("leave answer chair=3 agree=1 by=robot"), "") << m_server->All();
    answered(20002);
    EXPECT_TRUE(player.conn.QueryPlaying()) << "one player has not answered yet";

    ASSERT_TRUE(other.conn.AnswerLeaveRequest(kPlayer, 1));
    answered(kOther);
    EXPECT_NE(m_server->Wait("leave granted chair=3"), "");
    // The consent comes as an exit notice about the asker himself, told from a real exit by word
    // 32. He keeps his connection: the queries below still get answers, and only for him is the
    // round over.
    const std::string consent = Notice(player, NOTIFY_PLAYER_EXIT);
    EXPECT_EQ(Word(consent, 0), kPlayer);
    EXPECT_EQ(Word(consent, 4), 3);
    EXPECT_NE(Word(consent, 32), 0);
    EXPECT_FALSE(player.conn.QueryPlaying()) << "the others let him go";
    EXPECT_TRUE(other.conn.QueryPlaying());
    // The request is answered: a second answer is refused.
    ASSERT_TRUE(other.conn.AnswerLeaveRequest(kPlayer, 1));
    EXPECT_NE(m_server->WaitAll({"refused id=201213", "why=no leave request of that user"}), "");
}

TEST_F(GameServerTest, SafeBoxMovesSilverWithTheProtectionAnswer)
{
    Start();
    Client& player = Enter(kPlayer, 3);
    Client& other = Enter(kOther, 1);
    std::string error;
    int32_t nAmount = 1000;
    DWORD dwCode = 0;
    // The figures of this test follow from the seat's 5000: saving 1000 leaves 4000 in hand,
    // taking 400 back makes 4400, and 600 stay in the box.
    ASSERT_TRUE(player.conn.SaveToSafeBox(error, &nAmount, &dwCode)) << error;
    for (Client* c : {&player, &other}) {
        const std::string saved = Notice(*c, NOTIFY_SILVER_CHANGED);
        EXPECT_EQ(Word(saved, 0), kPlayer);
        EXPECT_EQ(Word(saved, 4), 3);
        EXPECT_EQ(Word(saved, 8), SILVER_NOTICE_SAVED);
        EXPECT_EQ(Word(saved, 12), 1000);
        EXPECT_EQ(Word(saved, 16), 4000);
        EXPECT_EQ(Word(saved, 20), 0) << "no base silver while chairs are empty";
    }
    SafeBoxRecord box{};
    ASSERT_TRUE(player.conn.QuerySafeBox(error, &box));
    EXPECT_EQ(box.nBalance, 1000);

    ProtectionRecord protection{};
    ASSERT_TRUE(player.conn.QueryProtection(error, &protection, &dwCode));
    // The eight digits of the password and of the mix are each split into two numbers of four
    // digits, and the four are added. With a mix of 11112222 the answer is 1234 + 5678 + 1111 +
    // 2222 = 10245.
    const int32_t nRight = 1234 + 5678 + protection.nMixNumber / 10000 + protection.nMixNumber % 10000;
    // The wrong answer uses up the mix, so the right one fails just after it, and a new query has
    // to come before the take that succeeds.
    EXPECT_FALSE(player.conn.TakeFromSafeBox(error, 400, nRight + 1));
    EXPECT_EQ(error, "保护密码计算结果错误。");
    EXPECT_FALSE(player.conn.TakeFromSafeBox(error, 400, nRight)) << "each mix answers one take";
    ASSERT_TRUE(player.conn.QueryProtection(error, &protection, &dwCode));
    const int32_t nAnswer = 1234 + 5678 + protection.nMixNumber / 10000 + protection.nMixNumber % 10000;
    EXPECT_TRUE(player.conn.TakeFromSafeBox(error, 400, nAnswer)) << error;
    const std::string taken = Notice(other, NOTIFY_SILVER_CHANGED);
    EXPECT_EQ(Word(taken, 8), SILVER_NOTICE_TAKEN);
    EXPECT_EQ(Word(taken, 12), 400);
    EXPECT_EQ(Word(taken, 16), 4400);
    EXPECT_FALSE(m_server->Saw(std::to_string(nAnswer))) << "no answer is logged";
    EXPECT_FALSE(m_server->Saw("12345678")) << "no password is logged";

    // Without a password the query says so and the take needs no answer.
    EXPECT_FALSE(other.conn.QueryProtection(error, &protection, &dwCode));
    EXPECT_EQ(dwCode, 60000u);
    nAmount = 100;
    ASSERT_TRUE(other.conn.SaveToSafeBox(error, &nAmount, &dwCode));
    EXPECT_TRUE(other.conn.TakeFromSafeBox(error, 50, 0)) << error;
    // The box holds 50 after 100 went in and 50 came out, so 500 is refused for want of silver and
    // not for a missing answer.
    EXPECT_FALSE(other.conn.TakeFromSafeBox(error, 500, 0));
    EXPECT_EQ(error, "您的保险箱里的银子不够。");

    // A restart keeps the balances.
    m_clients.clear();
    m_notices.clear();
    // The server has to end before the next one starts on the same hall folder, where the safe-box
    // store lies. The new process can know the balance of 1000 - 400 = 600 only from that store.
    m_server.reset();
    Start();
    Client& again = Enter(kPlayer, 3);
    ASSERT_TRUE(again.conn.QuerySafeBox(error, &box));
    EXPECT_EQ(box.nBalance, 600);
}

TEST_F(GameServerTest, WrongAnswersLockTheTakeForAWhile)
{
    Start();
    Client& player = Enter(kPlayer, 3);
    std::string error;
    int32_t nAmount = 1000;
    DWORD dwCode = 0;
    ASSERT_TRUE(player.conn.SaveToSafeBox(error, &nAmount, &dwCode));
    // No mix was asked for, yet these takes count as wrong answers. The text checked after the
    // loop is that of the fifth, which already reports the lock.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(player.conn.TakeFromSafeBox(error, 10, 1));
    EXPECT_EQ(error, "由于您连续的保护密码计算结果错误,系统禁止您在这段时间内取银子。");
    ProtectionRecord protection{};
    // The lock holds for the take only: the query still issues a mix, and so the next take can
    // fail with a right answer.
    ASSERT_TRUE(player.conn.QueryProtection(error, &protection, &dwCode));
    const int32_t nAnswer = 1234 + 5678 + protection.nMixNumber / 10000 + protection.nMixNumber % 10000;
    EXPECT_FALSE(player.conn.TakeFromSafeBox(error, 10, nAnswer)) << "locked even for the right answer";
    EXPECT_EQ(error, "由于您连续的保护密码计算结果错误,系统禁止您在这段时间内取银子。");
}

TEST_F(GameServerTest, ARefusedProtectionQueryIsAnsweredOnceWithItsCode)
{
    Start();
    Client& player = Enter(kPlayer, 3);
    // 10 is the code of a query that was granted, as the end of this test shows, so it cannot be
    // set as a refusal; neither can 0 or a text that is no number.
    for (const char* pszBad : {"refuse-protection 10", "refuse-protection 0", "refuse-protection x"}) {
        m_server->Control(pszBad);
        EXPECT_NE(m_server->Wait(std::string("not a control: ") + pszBad), "") << m_server->All();
    }
    m_server->Control("refuse-protection 1030");
    ASSERT_NE(m_server->Wait("control ok: refuse-protection 1030"), "") << m_server->All();
    std::string error;
    ProtectionRecord protection{};
    DWORD dwCode = 0;
    EXPECT_FALSE(player.conn.QueryProtection(error, &protection, &dwCode));
    EXPECT_EQ(dwCode, 1030u);
    EXPECT_NE(error, "");
    // Only the next one: the one after it issues a mix again.
    EXPECT_TRUE(player.conn.QueryProtection(error, &protection, &dwCode)) << error;
    EXPECT_EQ(dwCode, 10u);
}

TEST_F(GameServerTest, ShortBodiesAndForeignChairsAreRefusedAndTheConnectionGoesOn)
{
    Start();
    Client& player = Enter(kPlayer, 3);
    Enter(kOther, 1);
    struct Case {
        uint32_t nId;
        std::string body;
        uint32_t nCode;
    };
    // A complete head that would be right for the other player on chair 1, but it is sent on the
    // first player's connection. The transfer below has the right user and only the chair wrong;
    // both must end in 210008.
    HeadBody foreign{};
    foreign.head = {kOther, 307, 12, 1};
    TransferBody transfer{};
    transfer.nUserId = kPlayer;
    transfer.nChairNo = 1;
    transfer.nAmount = 10;
    transfer.nDirection = TRANSFER_TO_SAFEBOX;
    // The first three bodies are too short for their requests, the next two name a foreign user or
    // chair, and the last id is one the server does not know.
    const Case cases[] = {
        {REQ_QUERY_PLAYING, std::string(8, '\0'), 1010},
        {REQ_SAVE_TO_SAFEBOX, std::string(111, '\0'), 1010},
        {REQ_ENTER_GAME, std::string(100, '\0'), 1010},
        {REQ_TABLE_INFO, std::string(reinterpret_cast<const char*>(&foreign), sizeof foreign), 210008},
        {REQ_SAVE_TO_SAFEBOX, std::string(reinterpret_cast<const char*>(&transfer), sizeof transfer), 210008},
        {199999, "", 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nId);
        std::string error;
        // The call takes the body and its length through pointers that are not const, so each case
        // hands over copies and leaves the table as it is.
        std::string body = c.body;
        DWORD nLength = static_cast<DWORD>(body.size());
        DWORD dwCode = 0;
        BYTE* pReply = nullptr;
        // A refusal is still a completed request: the call returns true and the server's code
        // arrives in dwCode.
        ASSERT_TRUE(player.conn.ProcessRequest(error, c.nId, &nLength, body.data(), &dwCode, &pReply, 1));
        EXPECT_EQ(dwCode, c.nCode);
        CGameConnection::FreeReply(pReply);
    }
    EXPECT_TRUE(player.conn.RequestTableInfo()) << "the connection keeps working";
    EXPECT_NE(m_server->WaitAll({"refused id=201130", "code=1010 why=short body"}), "");
    EXPECT_NE(m_server->WaitAll({"refused id=201140", "code=210008 why=not the session's user or chair"}), "");
    EXPECT_NE(m_server->WaitAll({"refused id=199999", "code=10000 why=unknown request"}), "");
}

TEST_F(GameServerTest, AClientWithoutItsGreetingIsClosed)
{
    Start();
    // The socket connects and then sends nothing at all, so it is the server that has to end it.
    SOCKET s = ConnectBare();
    ASSERT_NE(s, INVALID_SOCKET);
    EXPECT_NE(m_server->Wait("why=no greeting"), "") << m_server->All();
    closesocket(s);
    // A user who enters again replaces his older session.
    Enter(kPlayer, 3);
    // The first client is still connected when the same user enters again. The server closes the
    // older connection, and the request below shows that the newer one holds the seat.
    Client& second = Enter(kPlayer, 3);
    EXPECT_NE(m_server->Wait("why=replaced"), "");
    EXPECT_TRUE(second.conn.RequestTableInfo());
}

} // namespace

namespace {

TEST_F(GameServerTest, AnUnfinishedMessagePastTheBoundBreaksItsConnectionOnly)
{
    Start();
    Client& player = Enter(kPlayer, 3);
    SOCKET s = ConnectBare();
    ASSERT_NE(s, INVALID_SOCKET);
    ASSERT_TRUE(sockettest::RawSendAll(s, sockettest::Greeting()));
    // Pieces of one message that never ends: 300 x 3,900 bytes pass the bound of 1 MiB.
    const std::string chunk(3900, 'x');
    // The message number stays 1 while the piece number rises, and the fifth argument stays 0
    // where whole messages pass 1. The bound is passed at piece 269, as 269 x 3,900 = 1,049,100
    // bytes, so the server may close before all 300 are sent; a failed send therefore ends the
    // loop without failing the test.
    for (DWORD i = 1; i <= 300; ++i)
        if (!sockettest::RawSendAll(s, sockettest::Frame(FRAME_KIND_MESSAGE, i, 1, i, 0, 0, chunk)))
            break;
    EXPECT_NE(m_server->Wait("why=broken"), "") << m_server->All();
    closesocket(s);
    EXPECT_TRUE(player.conn.RequestTableInfo()) << "the other connections keep working";
}

} // namespace

namespace {

TEST_F(GameServerTest, TheSixtyFifthConnectionIsRefused)
{
    Start();
    std::vector<SOCKET> sockets;
    // The connect of the 65th succeeds too, since the refusal comes after it and shows in the
    // server's lines. The sockets send no greeting, and the server closes such clients after a
    // while, so all 65 have to be open before that.
    for (int i = 0; i < 65; ++i) {
        SOCKET s = ConnectBare();
        ASSERT_NE(s, INVALID_SOCKET);
        sockets.push_back(s);
    }
    // The space after the number keeps a longer one, such as conn=640, from matching.
    EXPECT_NE(m_server->Wait("connected conn=64 "), "") << m_server->All();
    EXPECT_NE(m_server->Wait("refused connection from=127.0.0.1 open=64"), "") << m_server->All();
    for (SOCKET s : sockets)
        closesocket(s);
    // The closed ones free their places.
    EXPECT_NE(m_server->Wait("open=0"), "");
    // Comes after the wait for open=0: a client that entered earlier could still find all 64
    // places taken.
    Client& player = Enter(kPlayer, 3);
    EXPECT_TRUE(player.conn.RequestTableInfo());
}

} // namespace

namespace {

// The recording host's room as a match room, with the [Match] lines given.
std::string MatchRoom(const std::string& match)
{
    // Match=1 still belongs to [Room], the section kRoomHead ends in. The given lines fill [Match]
    // up to [Seat1], so they must end with a line break; an empty text leaves the section without
    // settings. The score of 60 on chair 1 comes back in the user detail of the timeline test.
    return kRoomHead + "Match=1\n[Server]\nMajor=3\nMinor=1\n[Match]\n" + match +
           "[Seat1]\nUserID=70012\nName=乙\nScore=60\n[Seat2]\nUserID=20002\nName=机器人\nRobot=1\n" +
           "[Seat3]\nUserID=70011\nName=甲\nScore=42\nLevel=2\n";
}

} // namespace

TEST_F(GameServerTest, TheMatchLoginAnswersAsTheRoomFileSays)
{
    // Each case pairs the [Match] lines with the last call the client makes on its host, written
    // as the call's name and its argument.
    const struct {
        const char* match;
        const char* call;
    } cases[] = {
        {"", "ShowSignUpPrompt 0"},
        {"SignedUp=1\n", "OnMatchEntered 328"},
        {"Login=210531\n", "ShowWashout 0"},
        {"Login=210534\n", "ShowMatchEnded 0"},
        {"Login=210539\n", "ShowSystemRejected 0"},
        {"Login=210530\nCloseText=比赛已结束\n", "CloseWithNotice 比赛已结束"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.match);
        Start(MatchRoom(c.match));
        Client& client = Connect(kPlayer, 3);
        std::string error;
        // Login returns true in every case, also for a player washed out or a match that has
        // ended; how it went shows only in the host's last call.
        EXPECT_TRUE(client.conn.Login(error)) << error << m_server->All();
        // An ASSERT, because back() on an empty list is undefined.
        ASSERT_FALSE(client.host.calls.empty());
        EXPECT_EQ(c.call, client.host.calls.back());
        m_clients.clear();
    }
}

TEST_F(GameServerTest, SignUpAndGiveUpChangeTheNextLogin)
{
    // The long countdown keeps the match from beginning between the steps. The same connection
    // logs in three times, and each login has to show the state left by the request before it.
    Start(MatchRoom("Seconds=100\n"));
    Client& client = Connect(kPlayer, 3);
    std::string error;
    ASSERT_TRUE(client.conn.Login(error)) << error;
    EXPECT_EQ("ShowSignUpPrompt 0", client.host.calls.back());
    ASSERT_TRUE(client.conn.RequestMatchSignUp());
    EXPECT_EQ("", Notice(client, NOTIFY_SIGN_UP_DONE));
    ASSERT_TRUE(client.conn.Login(error)) << error;
    EXPECT_EQ("OnMatchEntered 328", client.host.calls.back());
    ASSERT_TRUE(client.conn.RequestMatchGiveUp());
    EXPECT_EQ("", Notice(client, NOTIFY_GIVE_UP_DONE));
    ASSERT_TRUE(client.conn.Login(error)) << error;
    EXPECT_EQ("ShowSelfCancel 0", client.host.calls.back());
    // Out of the match, a give-up fails with the server's text.
    ASSERT_TRUE(client.conn.RequestMatchGiveUp());
    const std::string failed = Notice(client, NOTIFY_GIVE_UP_FAILED);
    EXPECT_STREQ("比赛已开始", failed.c_str() + 16);

    Start(MatchRoom("SignUpFails=名额已满\n"));
    Client& late = Connect(kPlayer, 3);
    ASSERT_TRUE(late.conn.Login(error)) << error;
    ASSERT_TRUE(late.conn.RequestMatchSignUp());
    const std::string full = Notice(late, NOTIFY_SIGN_UP_FAILED);
    EXPECT_STREQ("名额已满", full.c_str() + 16);
}

TEST_F(GameServerTest, ASignedUpMatchRunsItsTimelineToTheClosingLink)
{
    // The values come back one by one below: 35 sign-ups in the count notice, place 2, award 6 and
    // its name in the result, and the Over text with its link in the last notice. Seconds=1 keeps
    // the countdown short.
    Start(MatchRoom("SignedUp=1\nSeconds=1\nSignUps=35\nNextBadgePoints=500\nPlace=2\nAward=6\nAwardName=金杯\n"
                    "Over=恭喜|http://127.0.0.1/result\n"));
    Client& client = Connect(kPlayer, 3);
    std::string error;
    ASSERT_TRUE(client.conn.Login(error)) << error;
    EXPECT_EQ("OnMatchEntered 328", client.host.calls.back());
    EXPECT_NE(m_server->Wait("match countdown seconds=1"), "") << m_server->All();
    EXPECT_EQ("", Notice(client, NOTIFY_MATCH_BEGIN)) << m_server->All();
    // The begin animation's end asks for the table.
    ASSERT_TRUE(client.conn.SendRequest201221());
    const std::string table = Notice(client, NOTIFY_ELIMINATION_ROUND);
    // A header and a record for each of the five chairs, empty ones included. The record at index
    // 3 is chair 3 and starts with its user's id.
    ASSERT_EQ(sizeof(TableHeader) + 5 * sizeof(SeatRecord), table.size());
    // Two chairs are empty: no round is played and the timeline goes on alone.
    EXPECT_NE(m_server->Wait("match round not started: the table is not full"), "") << m_server->All();
    EXPECT_EQ(1, Word(table, offsetof(TableHeader, nEliminationRound)));
    EXPECT_EQ(5, Word(table, offsetof(TableHeader, nSeatCount)));
    EXPECT_EQ(kPlayer, Word(table, sizeof(TableHeader) + 3 * sizeof(SeatRecord)));
    EXPECT_EQ(35, Word(Notice(client, NOTIFY_SIGN_UP_COUNT), 8));
    const std::string ranking = Notice(client, NOTIFY_MATCH_TABLE);
    // The ranking lists the three users of the room, not the five chairs.
    EXPECT_EQ(3, Word(ranking, offsetof(MatchRankHead, nEntryCount)));
    EXPECT_EQ(sizeof(MatchRankHead) + 3 * sizeof(MatchRankEntry), ranking.size());
    EXPECT_EQ(2, Word(Notice(client, NOTIFY_PROMOTION), offsetof(MatchPromotionRecord, nTablesLeft)));
    EXPECT_EQ(3, Word(Notice(client, NOTIFY_OUT_QUOTA_FULL), 8));
    EXPECT_STREQ("决赛即将开始", Notice(client, NOTIFY_MATCH_NOTICE).c_str() + 24);
    EXPECT_EQ("", Notice(client, NOTIFY_GAME_TIMEOUT));
    EXPECT_EQ(40u, Notice(client, NOTIFY_MATCH_RANKING).size());
    const std::string result = Notice(client, NOTIFY_MATCH_RESULT);
    ASSERT_EQ(sizeof(MatchResultRecord), result.size());
    EXPECT_EQ(kPlayer, Word(result, offsetof(MatchResultRecord, nUserID)));
    EXPECT_EQ(2, Word(result, offsetof(MatchResultRecord, nPlace)));
    EXPECT_EQ(6, Word(result, offsetof(MatchResultRecord, nAwardID)));
    EXPECT_STREQ("金杯", result.c_str() + offsetof(MatchResultRecord, szAwardName));
    EXPECT_STREQ("恭喜|http://127.0.0.1/result", Notice(client, NOTIFY_MATCH_OVER).c_str() + 32);
    EXPECT_NE(m_server->Wait("match over"), "");

    // Details of a seated player come as the pinned detail record; of nobody, nothing.
    ASSERT_TRUE(client.conn.RequestUserDetail(70012));
    const std::string detail = Notice(client, NOTIFY_PINNED_DETAIL);
    ASSERT_EQ(sizeof(MatchDetailRecord), detail.size());
    EXPECT_EQ(70012, Word(detail, 0));
    EXPECT_EQ(60, Word(detail, offsetof(MatchDetailRecord, nRankPoints)));
    ASSERT_TRUE(client.conn.RequestUserDetail(99999));
    EXPECT_TRUE(NoNotice(client, NOTIFY_PINNED_DETAIL));
}

namespace {

// A seated user's connection that sends what it is told as fast as the socket takes it and
// never reads (its receive buffer is small): a flooder and a slow reader in one.
class RawSession {
public:
    // Connects, greets and asks to enter, but reads no answer. bOk therefore says only that the
    // bytes were sent; whether the user is in shows in the server's "entered" line, which the
    // tests wait for.
    RawSession(unsigned short nPort, int nUser, int nChair) : m_nUser(nUser), m_nChair(nChair)
    {
        m_s = socket(AF_INET, SOCK_STREAM, 0);
        const int nSmall = 4096;
        // Set before connect, since TCP settles the window for the connection from the buffer size
        // it finds then.
        setsockopt(m_s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&nSmall), sizeof nSmall);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(nPort);
        at.sin_addr.s_addr = inet_addr("127.0.0.1");
        bOk = connect(m_s, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 &&
              sockettest::RawSendAll(m_s, sockettest::Greeting());
        EnterHead enter{};
        enter.nUserId = nUser;
        enter.nRoomId = 307;
        enter.nTableNo = 12;
        enter.nChairNo = nChair;
        bOk = bOk && Send(REQ_ENTER_GAME, &enter, sizeof enter, true);
    }
    ~RawSession() { closesocket(m_s); }
    RequestHead Head() const { return RequestHead{m_nUser, 307, 12, m_nChair}; }
    // Sends one whole message under the next number. The counter has no lock, so only one thread
    // may send at a time; the tests leave it to their flooding thread once the constructor is
    // done.
    bool Send(uint32_t nId, const void* pBody, size_t nLength, bool bWantReply)
    {
        ++m_nSent;
        const std::string body(static_cast<const char*>(pBody), nLength);
        return sockettest::RawSendAll(m_s, sockettest::Frame(FRAME_KIND_MESSAGE, m_nSent, m_nSent, 1, 1,
                                                             bWantReply ? 1 : 0, sockettest::Coded(nId, body)));
    }

    bool bOk = false;

private:
    SOCKET m_s;
    int m_nUser;
    int m_nChair;
    DWORD m_nSent = 0;
};

// The round trips of a quiet player's request, asked again and again while busy() holds (10
// at least).
struct RoundTrips {
    int nAsked = 0;
    int nSlow = 0;       // above 300 ms
    uint64_t nWorst = 0; // ms
};
// Runs on the calling thread while another makes the load. If that load ends after 3 requests, 7
// more follow, so nAsked is never 0 when the share of slow answers is judged. What the query
// returns does not matter here, only how long it took.
template <class Busy> RoundTrips TimeRoundTrips(conntest::TestConnection& conn, Busy busy)
{
    RoundTrips trips;
    for (; busy() || trips.nAsked < 10; ++trips.nAsked) {
        const uint64_t nStart = GetTickCount64();
        conn.QueryPlaying();
        const uint64_t nMs = GetTickCount64() - nStart;
        trips.nWorst = std::max(trips.nWorst, nMs);
        trips.nSlow += nMs > 300 ? 1 : 0;
    }
    return trips;
}
// A stalled table holds every answer a second or more (each send to the stalled peer once
// waited 1 s): most answers come well within that, and none waits seconds. Single late
// answers are a loaded machine (a sanitiser build beside the whole test run).
void ExpectAnsweredAtOnce(const RoundTrips& trips)
{
    // Whole-number division: of 10 answers 5 may be slow and a sixth fails the test; of 11 it is
    // still 5.
    EXPECT_LE(trips.nSlow, trips.nAsked / 2)
        << "of " << trips.nAsked << " answers, the worst after " << trips.nWorst << " ms";
    EXPECT_LT(trips.nWorst, 3000u) << "the quiet player waited";
}

TEST_F(GameServerTest, AChatFloodIsCutToItsRateAndAQuietPlayerIsAnsweredAtOnce)
{
    Start();
    Client& player = Enter(kPlayer, 3);
    RawSession flooder(m_server->nPort, kOther, 1);
    ASSERT_TRUE(flooder.bOk);
    const std::string entered = m_server->Wait("entered uid=70012");
    ASSERT_NE(entered, "") << m_server->All();
    const size_t nAt = entered.find("conn=");
    // Cuts out the field with its number, such as "conn=2", up to the next space or the end of the
    // line, so that the lines of this one connection can be found.
    const std::string conn = entered.substr(nAt, entered.find(' ', nAt) - nAt);
    const uint64_t nStart = GetTickCount64();
    std::atomic<bool> bFlooding{true};
    // Ends after 20,000 lines or at the first send that fails. Clearing the flag is what lets the
    // timing on the main thread finish, so it has to happen on both ways out.
    std::thread flood([&] {
        ChatBody line{};
        line.head = flooder.Head();
        std::strcpy(line.szText, "flood");
        for (int i = 0; i < 20000 && flooder.Send(REQ_CHAT, &line, sizeof line, false); ++i) {
        }
        bFlooding = false;
    });
    const RoundTrips trips = TimeRoundTrips(player.conn, [&] { return bFlooding.load(); });
    flood.join();
    // Rounded up to a started second: 2,400 ms count as 3, which allows 10 + 2 * 3 = 16 chat
    // lines.
    const uint64_t nSeconds = (GetTickCount64() - nStart) / 1000 + 1;
    ExpectAnsweredAtOnce(trips);
    EXPECT_NE(m_server->WaitAll({"dropped id=201211 " + conn, "why=too many asks"}), "") << m_server->All();
    const std::string all = m_server->All();
    size_t nDropLines = 0, nChats = 0;
    // Goes over the whole output, with the line the wait above has taken. The space after the
    // connection keeps conn=2 from counting the lines of conn=21.
    for (size_t at = all.find("dropped id=201211 " + conn + " "); at != std::string::npos;
         at = all.find("dropped id=201211 " + conn + " ", at + 1))
        ++nDropLines;
    for (size_t at = all.find("request id=201211 " + conn + " "); at != std::string::npos;
         at = all.find("request id=201211 " + conn + " ", at + 1))
        ++nChats;
    EXPECT_EQ(nDropLines, 1u) << "one line for the flood";
    EXPECT_LE(nChats, 10 + 2 * nSeconds) << "a burst of 10, then 2 a second";
    EXPECT_GE(nChats, 10u);
}

TEST_F(GameServerTest, AClientThatStopsReadingIsClosedAndHoldsUpNobody)
{
    Start();
    Client& player = Enter(kPlayer, 3);
    RawSession slow(m_server->nPort, kOther, 1);
    ASSERT_TRUE(slow.bOk);
    const std::string entered = m_server->Wait("entered uid=70012");
    ASSERT_NE(entered, "") << m_server->All();
    const size_t nAt = entered.find("conn=");
    const std::string conn = entered.substr(nAt, entered.find(' ', nAt) - nAt);
    // Each answer is a table info of 8,936 bytes; asks past the server's 128 waiting are
    // dropped, so how many are answered depends on the machine: it is asked until the answers
    // have passed the socket buffers and the bound of the connection's queue.
    const std::string closed = "closed " + conn + " why=";
    std::atomic<bool> bAsking{true};
    std::thread ask([&] {
        const HeadBody body{slow.Head(), {}};
        // Stops when the server has closed the connection, when a send fails, or at 200,000
        // requests. The output is searched only at every hundredth request. Until the join this
        // thread alone uses m_server; the main thread only times the quiet player's connection.
        for (int i = 0; i < 200000 && (i % 100 != 0 || !m_server->Saw(closed)) &&
                        slow.Send(REQ_TABLE_INFO, &body, sizeof body, true);
             ++i) {
        }
        bAsking = false;
    });
    const RoundTrips trips = TimeRoundTrips(player.conn, [&] { return bAsking.load(); });
    ask.join();
    EXPECT_NE(m_server->WaitAll({closed}), "") << m_server->All();
    ExpectAnsweredAtOnce(trips);
    EXPECT_TRUE(player.conn.RequestTableInfo());
}

} // namespace
