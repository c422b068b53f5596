// The notification sink against a recording stand-in of the scene: what each notification
// changes in the state, which scene operations and events it reaches, and the bodies it
// refuses.

#include "tests/framework/app/AppFixture.h"
#include "tests/framework/app/StartupBlockBuilder.h"
#include "tests/framework/scene/RecordingScene.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/PlatformWaits.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/objects/UIObject.h"
#include "framework/app/MarkupText.h"
#include "framework/connection/GameConnection.h"
#include "framework/notify/GameNotify.h"
#include "platform/afx/Wnd.h"
#include "platform/ipc/Ipc.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Thread.h"
#include "platform/win/Window.h"

namespace {

// Sends hand-built notification bodies through CGameNotify and checks the state, scene calls,
// events and refusals that follow. Seated builds a SinkApp with a filled table and must run before
// Dispatch, because m_sink is empty until then. The app's getters lead the sink to a recording
// scene, two event logs and a recording connection. Those logs grow through a whole test, so a
// step either clears them first or expects the sum so far.
constexpr const char* kLine = "22378|127.0.0.1|7|4660|3|1001|12|2|0";
// The seventh field of kLine holds the same 12, and the seated players get it as well. Leave
// notices are compared with it, so the values have to change together.
constexpr int kTable = 12;

// One log for the view's and the side column's events, so that their order shows.
class EventLog : public UIObject {
public:
    EventLog(std::vector<std::string>& log, const char* name) : m_log(log), m_name(name) {}
    // Logs name, id and param2 as text, for example sub:80000058:60. The first parameter is a
    // pointer for some events and a plain number for others, so it is kept apart in params and not
    // printed.
    DWORD OnEvent(const ObjectEvent& event) override
    {
        m_log.push_back(m_name + ":" + std::to_string(event.dwEventId) + ":" + std::to_string(event.param2));
        params.push_back(event.param1);
        if (event.dwEventId == 80000057)
            chat.emplace_back(ParamPtr<const char>(event.param1));
        // The receiver of this event owns the text, which is copied before it is freed. The
        // pointer left in params is dangling afterwards and must not be read.
        if (event.dwEventId == 80000060) {
            char* text = ParamPtr<char>(event.param1);
            advertText = text;
            delete[] text;
        }
        return 1;
    }
    std::vector<EngineParam> params;
    std::vector<std::string> chat;
    std::string advertText;

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

// One refused body: the notification's id and the length it arrived with.
struct Report {
    DWORD dwId;
    DWORD nLength;
};

class RecordingConnection : public CGameConnection {
public:
    RecordingConnection() : CGameConnection(nullptr, 0, 0, 0) {}
    // Keeps the refusal in a list without calling the base class, so a test can count refusals.
    // The body and the last-notification record are ignored.
    BOOL ReportNotifyFailure(DWORD dwNotifyId, const void*, DWORD nLength, const LastNotifyRecord&) override
    {
        reports.push_back({dwNotifyId, nLength});
        return TRUE;
    }
    // Counts the call and still runs the real Close, so the connection ends up in the state the
    // app expects.
    void Close() override
    {
        ++closes;
        CGameConnection::Close();
    }
    std::vector<Report> reports;
    int closes = 0;
};

// The app the sink finds its partners through. Clearing bScene makes the frame, the view and the
// side column null together, while the connection and the sink stay available.
class SinkApp : public TestGameApp {
public:
    using TestGameApp::TestGameApp;
    WindowObject* GetGameFrame() override { return bScene ? &scene : nullptr; }
    GameObject* GetGameView() override { return bScene ? &view : nullptr; }
    GameObject* GetSubSystem() override { return bScene ? &subSystem : nullptr; }
    CGameConnection* GetConnection() override { return &connection; }
    CGameNotify* GetNotify() override { return &notify; }

    bool bScene = true;
    // Declared before view and subSystem, which hold a reference to it, so it is destroyed after
    // them.
    std::vector<std::string> events;
    RecordingScene scene;
    EventLog view{events, "view"};
    EventLog subSystem{events, "sub"};
    RecordingConnection connection;
    CGameNotify notify;
};

// Writes a value at a byte offset and grows the body when it does not fit; a gap is filled with
// zeros. Putting an int32_t at offset 4 of an empty body gives 8 bytes. The copy goes through
// memcpy because the offset need not be aligned for T.
template <typename T> void Put(std::vector<BYTE>& body, size_t offset, const T& value)
{
    if (body.size() < offset + sizeof value)
        body.resize(offset + sizeof value);
    std::memcpy(body.data() + offset, &value, sizeof value);
}

// Writes the text with its terminator, so a 16-byte body that gets "full" at offset 16 becomes 21
// bytes long. Callers use this to append a text behind a fixed head.
void PutText(std::vector<BYTE>& body, size_t offset, const std::string& text)
{
    if (body.size() < offset + text.size() + 1)
        body.resize(offset + text.size() + 1);
    std::memcpy(body.data() + offset, text.c_str(), text.size() + 1);
}

// Builds a zeroed body of the given size and sets 32-bit words in it. The first number of a pair
// is a byte offset, not a word index: {16, 1001} fills bytes 16 to 19.
std::vector<BYTE> Words(size_t size, std::initializer_list<std::pair<size_t, int32_t>> words)
{
    std::vector<BYTE> body(size);
    for (const auto& [offset, value] : words)
        Put(body, offset, value);
    return body;
}

class SinkTest : public AppFixture {
protected:
    // Own user 1001 on chair 2 of table 12; 1000 on chair 0; 2000 watches.
    SinkApp& Seated()
    {
        // The command line must be in place before ParseHallCommandLine reads it.
        SetCommandLineA(kLine);
        m_sink = std::make_unique<SinkApp>(m_name.c_str(), 22378, 1, 2);
        SinkApp& app = *m_sink;
        EXPECT_TRUE(app.ParseHallCommandLine());
        StartupBlockBuilder b;
        b.room.dwOptions = ROOM_OPTION_SILVER;
        b.table.nTableNO = kTable;
        // The name of user 1000 holds markup characters on purpose: chat lines and boxes have to
        // show them in two different escaped forms.
        b.players = {MakePlayer(1000, 0, "A<c=255>"), MakePlayer(1001, 2, "me")};
        b.watchers = {MakePlayer(2000, 0, "W", 0, 1)};
        for (PlayerRecord& p : b.players)
            p.nTableNO = kTable;
        const auto block = b.Build();
        EXPECT_TRUE(app.ImportStartupBlock(block.data(), static_cast<int>(block.size())));
        return app;
    }

    // Handles the body and then notes it as the last notification, which happens for refused
    // bodies too. An empty body is passed as a null pointer with length 0.
    void Dispatch(DWORD id, const std::vector<BYTE>& body)
    {
        // An exact heap copy, so that a read past its end is caught.
        std::unique_ptr<BYTE[]> copy(body.empty() ? nullptr : new BYTE[body.size()]);
        if (copy)
            std::memcpy(copy.get(), body.data(), body.size());
        m_sink->notify.DispatchNotify(id, copy.get(), static_cast<int>(body.size()));
        m_sink->notify.NoteDispatched(id, copy.get(), static_cast<int>(body.size()));
    }

    // Chat lines received by the side column since the test began; nothing clears them.
    std::vector<std::string> Chat() { return m_sink->subSystem.chat; }

    // The app goes first, while what the base fixture set up is still there.
    void TearDown() override
    {
        m_sink.reset();
        AppFixture::TearDown();
    }

    std::unique_ptr<SinkApp> m_sink;
};

} // namespace

TEST_F(SinkTest, EveryIdTakesItsMinimumAndRefusesOneByteLess)
{
    SinkApp& app = Seated();
    // These sizes are written out as literals, so a changed structure or table row shows here and
    // not just in the loop below, which takes its sizes from the table itself.
    EXPECT_EQ(CGameNotify::GetMinBodySize(211191, 5), 224);
    EXPECT_EQ(CGameNotify::GetMinBodySize(211241, 5), 160);
    EXPECT_EQ(CGameNotify::GetMinBodySize(211190, 5), 40);
    EXPECT_EQ(CGameNotify::GetMinBodySize(201212, 5), 84);
    EXPECT_EQ(CGameNotify::GetMinBodySize(211900, 5), 68);
    // This size depends on the chair count given as second argument: 52 bytes a chair, so 260 for
    // five chairs.
    EXPECT_EQ(CGameNotify::GetMinBodySize(211910, 5), 5 * 52);
    EXPECT_EQ(CGameNotify::GetMinBodySize(211930, 5), 116);
    EXPECT_EQ(CGameNotify::GetMinBodySize(211931, 5), 156);
    // An id without a row yields -1, which keeps it apart from a notification that needs no body
    // and yields 0.
    EXPECT_EQ(CGameNotify::GetMinBodySize(211240, 5), -1);
    std::set<DWORD> ids;
    for (const CGameNotify::NotifyEntry& entry : CGameNotify::GetNotifyTable()) {
        const DWORD id = entry.dwId;
        EXPECT_TRUE(ids.insert(id).second) << id << " has two rows";
        ASSERT_NE(entry.pHandler, nullptr) << id;
        // The app's own chair count is used, so that the size agrees with the table the handler
        // works on.
        const int nMin = CGameNotify::GetMinBodySize(id, app.GetChairCount());
        ASSERT_GE(nMin, 0) << id;
        // Zeroed bodies of the minimum size are read within their bytes and never refused.
        Dispatch(id, std::vector<BYTE>(static_cast<size_t>(nMin)));
        EXPECT_TRUE(app.connection.reports.empty()) << id;
        // A body of 0 bytes has no shorter form, and nMin - 1 would turn into a huge size.
        if (nMin == 0)
            continue;
        // The accepted body may have reached the scene, so the logs are emptied to show that the
        // short one reaches nothing.
        app.scene.calls.clear();
        app.events.clear();
        Dispatch(id, std::vector<BYTE>(static_cast<size_t>(nMin - 1)));
        // Exactly one refusal is expected because the list is emptied at the end of the round.
        ASSERT_EQ(app.connection.reports.size(), 1u) << id;
        EXPECT_EQ(app.connection.reports[0].dwId, id);
        EXPECT_EQ(app.connection.reports[0].nLength, static_cast<DWORD>(nMin - 1));
        EXPECT_TRUE(app.scene.calls.empty()) << id;
        EXPECT_TRUE(app.events.empty()) << id;
        app.connection.reports.clear();
        // The record still receives the refused notification.
        EXPECT_EQ(app.notify.GetLastNotify().dwNotifyId, id);
    }
    // The number of rows is fixed here; adding or removing a notification means changing it.
    EXPECT_EQ(ids.size(), 58u);
    // Takes out the boxes recorded during the run, so they are not left over.
    TakeRecordedMessageBoxes();
}

TEST_F(SinkTest, UnknownIdsAndTheEmptyHandlerChangeNothing)
{
    SinkApp& app = Seated();
    for (DWORD id : {211240u, 211202u, 0u, 1u}) {
        // With every byte 0xff a handler that did read the body would see -1 in its words, not
        // harmless zeros.
        Dispatch(id, std::vector<BYTE>(64, 0xff));
        EXPECT_TRUE(app.scene.calls.empty()) << id;
        EXPECT_TRUE(app.events.empty()) << id;
        EXPECT_TRUE(app.connection.reports.empty()) << id;
        EXPECT_EQ(app.notify.GetLastNotify().dwNotifyId, id);
        EXPECT_EQ(app.notify.GetLastNotify().dwLength, 64u);
    }
}

// A notification, the length of its body and the exact logs it must leave. The number behind a
// call or event is the length handed on.
struct PassCase {
    DWORD dwId;
    int nLen;
    std::vector<std::string> calls;
    std::vector<std::string> events;
};

TEST_F(SinkTest, BodiesPassedOnReachTheirOperationsAndEventsInOrder)
{
    // Both receivers write into one log, so the order is part of the expectation: 211900 reaches
    // the side column first, 214100 the view. Notification 201212 comes with 90 bytes, six above
    // its minimum, and is handed on at full length. The ranking event of 211190 carries 0 instead
    // of the body's 40.
    const std::vector<PassCase> cases = {
        {201210, 60, {}, {"sub:80000058:60"}},
        {201212, 90, {"ShowLeaveRequest:90"}, {}},
        {211200, 40, {}, {"sub:80000059:40"}},
        {211900, 68, {}, {"sub:80000061:68", "view:80000061:68"}},
        {211920, 40, {}, {"view:80000063:40"}},
        {211191, 224, {"OnMatchResult:224"}, {}},
        {211199, 8, {"OnMatchBegin:8"}, {}},
        {211190, 40, {"OnMatchRanking:40"}, {"sub:80000026:0"}},
        {211201, 0, {"ShowSystemCancel"}, {}},
        {211203, 0, {"OnSignUpSucceeded"}, {}},
        {211204, 0, {"OnGiveUpSucceeded"}, {}},
        {211220, 40, {"ShowPromotionNotice:40"}, {}},
        {211241, 160, {"ShowPinnedPlayerDetail:160"}, {}},
        {214100, 50, {}, {"view:80000066:50", "sub:80000066:50"}},
        {214101, 24, {}, {"view:80000067:24", "sub:80000067:24"}},
        {214102, 60, {}, {"view:80000068:60", "sub:80000068:60"}},
        {214103, 52, {}, {"view:80000069:52", "sub:80000069:52"}},
        {60031, 20, {}, {"view:80000070:20", "sub:80000070:20"}},
        {214110, 36, {}, {"view:80000071:36", "sub:80000071:36"}},
    };
    SinkApp& app = Seated();
    for (const PassCase& c : cases) {
        // The table is run on one app, so the logs and kept parameters of the previous case must
        // go before the next.
        app.scene.calls.clear();
        app.events.clear();
        app.subSystem.params.clear();
        app.view.params.clear();
        std::vector<BYTE> body(static_cast<size_t>(c.nLen), 0x41);
        Dispatch(c.dwId, body);
        EXPECT_EQ(app.scene.calls, c.calls) << c.dwId;
        EXPECT_EQ(app.events, c.events) << c.dwId;
    }
    EXPECT_TRUE(app.connection.reports.empty());
    // Ranking and begin set the room kind; without a scene nothing is called and nothing fails.
    EXPECT_TRUE(app.IsRoomKind500());
    // The ranking in the loop was filled with 0x41 and the room ended as kind 500; this zeroed
    // body turns it into kind 600.
    Dispatch(211190, std::vector<BYTE>(40));
    EXPECT_TRUE(app.IsRoomKind600());
    // From here the three scene getters return null, and the whole table is sent again to show
    // that the handlers check for it.
    app.bScene = false;
    app.scene.calls.clear();
    for (const PassCase& c : cases)
        Dispatch(c.dwId, std::vector<BYTE>(static_cast<size_t>(c.nLen)));
    EXPECT_TRUE(app.scene.calls.empty());
}

TEST_F(SinkTest, CallsAndLeaveAnswersWriteEscapedNames)
{
    SinkApp& app = Seated();
    // The word at 0 is the caller and the one at 16 the called user. Here 1000 calls 1001, which
    // gives the first line below; the second dispatch swaps them.
    Dispatch(201200, Words(20, {{0, 1000}, {16, 1001}}));
    Dispatch(201200, Words(20, {{0, 1001}, {16, 1000}}));
    // In an answer the word at 0 is the one who answers, at 16 the one who asked to leave, and at
    // 20 the decision: 1 gives the agreeing line, 0 the refusing one.
    Dispatch(201213, Words(24, {{0, 1001}, {16, 1000}, {20, 1}}));
    Dispatch(201213, Words(24, {{0, 1000}, {16, 1001}, {20, 0}}));
    // Markup characters in a name get a # in front, while the colour tags the sink adds itself
    // stay live.
    EXPECT_EQ(Chat(), (std::vector<std::string>{
                          " A#<c=255#>" + std::string("呼叫") + " <c=32768>me\n",
                          " me" + std::string("呼叫") + " <c=32768>A#<c=255#>\n",
                          " <c=2906200>me" + std::string("答应") + "A#<c=255#>" + std::string("的退出请求") + " \r\n",
                          " <c=2906200>A#<c=255#>" + std::string("拒绝") + "me" + std::string("的退出请求") + " \r\n",
                      }));
    // Only the call of this user plays the sound.
    EXPECT_EQ(app.scene.sounds, std::vector<std::string>{"SndAhoo"});
}

TEST_F(SinkTest, TheOutsideTextRules)
{
    struct Case {
        std::string text, markup, canvas;
    };
    // For chat text, #, < and > each get a # in front. For canvas text the < alone is replaced, by
    // its full-width form, so "a>b<" becomes "a#>b#<" in one and keeps its > in the other.
    const std::vector<Case> cases = {
        {"plain", "plain", "plain"},
        {"<c=255>red", "#<c=255#>red", std::string("＜") + "c=255>red"},
        {"#r", "##r", "#r"},
        {"a>b<", "a#>b#<", "a>b" + std::string("＜")},
        {std::string("名字<"), std::string("名字") + "#<", std::string("名字＜")},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EscapeMarkup(c.text), c.markup) << c.text;
        EXPECT_EQ(CanvasText(c.text), c.canvas) << c.text;
    }
}

TEST_F(SinkTest, PlayersEnterAndExit)
{
    SinkApp& app = Seated();
    // The count is of occupied chairs, here 0 and 2, so a player on chair 3 raises it to three.
    ASSERT_EQ(app.GetTableChairs(), 2);
    PlayerInfo info{};
    info.nUserID = 1002;
    info.nChairNO = 3;
    info.nTableNO = kTable;
    std::vector<BYTE> enter(sizeof info);
    Put(enter, 0, info);
    Dispatch(211011, enter);
    EXPECT_EQ(app.GetChairUserID(3), 1002);
    EXPECT_EQ(app.GetTableChairs(), 3);
    // The same chair again replaces the record and keeps the count.
    info.nUserID = 1003;
    Put(enter, 0, info);
    Dispatch(211011, enter);
    EXPECT_EQ(app.GetChairUserID(3), 1003);
    EXPECT_EQ(app.GetTableChairs(), 3);
    // Chairs outside 0 to 7 and user ids of 0 are ignored.
    for (int chair : {-1, 8, 1000000}) {
        // The user id is still 1003, so the chair number alone is the reason for ignoring these.
        info.nChairNO = chair;
        Put(enter, 0, info);
        Dispatch(211011, enter);
    }
    // Chair 4 is valid and free, which leaves the user id of 0 as the reason.
    info.nChairNO = 4;
    info.nUserID = 0;
    Put(enter, 0, info);
    Dispatch(211011, enter);
    // Two entries for six dispatches: the four ignored ones did not reach the scene either.
    EXPECT_EQ(app.scene.calls, (std::vector<std::string>{"OnPlayerEnter:1002", "OnPlayerEnter:1003"}));

    // A game running in a room without seat changes ignores both.
    app.scene.calls.clear();
    app.SetGameRunning();
    // A leave notice holds the user at 0, the chair at 4, the table at 28 and the consent at 32.
    // The same notice succeeds further down, so the running game is what stops it here.
    Dispatch(211010, Words(36, {{0, 1003}, {4, 3}, {28, kTable}}));
    EXPECT_EQ(app.GetChairUserID(3), 1003);
    app.ClearGameRunning();

    // Mismatched table or chair, or a chair outside 0 to 7, change nothing.
    Dispatch(211010, Words(36, {{0, 1003}, {4, 3}, {28, kTable + 1}}));
    // Chair 2 is taken, but by user 1001; the user and the chair must belong together.
    Dispatch(211010, Words(36, {{0, 1003}, {4, 2}, {28, kTable}}));
    Dispatch(211010, Words(36, {{0, 1003}, {4, 9}, {28, kTable}}));
    EXPECT_TRUE(app.scene.calls.empty());
    // User, chair and table now agree, so the scene is told, the chair is emptied and the count
    // falls back to two.
    Dispatch(211010, Words(36, {{0, 1003}, {4, 3}, {28, kTable}}));
    EXPECT_EQ(app.scene.calls, std::vector<std::string>{"OnPlayerLeave:1003"});
    EXPECT_FALSE(app.HasChairPlayer(3));
    EXPECT_EQ(app.GetTableChairs(), 2);

    // The own chair without consent: no box, the chair is cleared.
    app.scene.calls.clear();
    Dispatch(211010, Words(36, {{0, 1001}, {4, 2}, {28, kTable}, {32, 0}}));
    EXPECT_EQ(app.scene.calls, std::vector<std::string>{"OnPlayerLeave:1001"});
    EXPECT_FALSE(app.HasChairPlayer(2));
}

TEST_F(SinkTest, TheOwnChairWithConsentShowsTheBox)
{
    SinkApp& app = Seated();
    Dispatch(211010, Words(36, {{0, 1001}, {4, 2}, {28, kTable}, {32, 1}}));
    // The box comes first, followed by one more scene call whose text is not compared.
    ASSERT_EQ(app.scene.calls.size(), 2u);
    EXPECT_EQ(app.scene.calls[0],
              "ShowMessageBox:" + std::string("其他玩家同意您退出游戏！") + "|10|48|" + std::string("pqf胜利"));
}

TEST_F(SinkTest, AWatcherLeavingIsEmptied)
{
    SinkApp& app = Seated();
    // User 3000 is not at the table, so the notice passes without a call.
    Dispatch(211020, Words(4, {{0, 3000}}));
    EXPECT_TRUE(app.scene.calls.empty());
    Dispatch(211020, Words(4, {{0, 2000}}));
    // The scene is told the id, and once the dispatch is over the user can no longer be found.
    EXPECT_EQ(app.scene.calls, std::vector<std::string>{"OnLookOnLeave:2000"});
    EXPECT_EQ(app.FindUser(2000), nullptr);
}

TEST_F(SinkTest, ARandomTableTakesItsPlayersAndHandsOnTheStartData)
{
    // Catches the bytes that follow the player records. The length starts at -1, so a handler that
    // was not called differs from one called with nothing left over.
    struct StartData : CGameNotify {
        int nLen = -1;
        BYTE first = 0;
        void OnGameStartData(const BYTE* p, int n) override
        {
            nLen = n;
            first = n > 0 ? p[0] : 0;
        }
    };
    SinkApp& app = Seated();
    StartData sink;
    // Builds a head, player records and trailing start data. The announced count and the number of
    // records are separate arguments, so that a body can promise more than it holds. The last
    // trailing byte is 0x7e, which marks the end of the start data.
    auto body = [](int nCount, int nInfos, int nExtra) {
        std::vector<BYTE> b(sizeof(TablePlayersHead) + nInfos * sizeof(PlayerInfo) + nExtra, 0);
        TablePlayersHead head{};
        head.nTableNO = 30;
        head.nCount = nCount;
        // The position in this list gives the own chair: 1001 at index 1 means chair 1.
        head.nUserIDs[1] = 1001;
        std::memcpy(b.data(), &head, sizeof head);
        for (int i = 0; i < nInfos; ++i) {
            PlayerInfo info{};
            // Records get ids from 500 upwards, so the record on chair 1 is 501 and can be told
            // from the id in the head.
            info.nUserID = 500 + i;
            std::memcpy(b.data() + sizeof head + i * sizeof info, &info, sizeof info);
        }
        if (nExtra)
            b.back() = 0x7e;
        return b;
    };
    const auto good = body(2, 2, 3);
    // This sink is not the app's own, yet the seats of the app change, since the handler works on
    // the current app. Refusals also land in the app's connection.
    sink.DispatchNotify(211028, good.data(), static_cast<int>(good.size()));
    EXPECT_EQ(app.GetChairNO(), 1);
    EXPECT_EQ(app.GetTableNO(), 30);
    EXPECT_EQ(app.GetChairUserID(1), 501);
    EXPECT_EQ(sink.nLen, 3);
    EXPECT_EQ(app.scene.calls, std::vector<std::string>{"OnRandomTable"});
    // Ten players: eight are seated, the start data follows all ten.
    const auto ten = body(10, 10, 1);
    sink.DispatchNotify(211028, ten.data(), static_cast<int>(ten.size()));
    // One byte is left when all ten records are skipped; skipping the eight seated ones alone
    // would leave two whole records more.
    EXPECT_EQ(sink.nLen, 1);
    EXPECT_EQ(sink.first, 0x7e);
    EXPECT_EQ(app.GetTableChairs(), 8);
    // A count the body does not hold, or a negative one, is refused.
    for (const auto& bad : {body(3, 2, 0), body(-1, 0, 0), body(0x7fffffff, 1, 0)})
        sink.DispatchNotify(211028, bad.data(), static_cast<int>(bad.size()));
    // One refusal for each bad body. The count 0x7fffffff times the record size does not fit into
    // 32 bits, so it also tests that the length check does not overflow.
    EXPECT_EQ(app.connection.reports.size(), 3u);
}

TEST_F(SinkTest, UserScoresReplaceTheRecordsOfKnownUsers)
{
    SinkApp& app = Seated();
    std::vector<BYTE> body;
    // The count is the first word and the entries follow from byte 4.
    Put(body, 0, int32_t{3});
    for (int i = 0; i < 3; ++i) {
        UserScoreEntry e{};
        // A seated player, an unknown id and a watcher. The unknown one in the middle must be
        // skipped without stopping the rest: the watcher is entry 2 and gets silver 20 + 2 = 22.
        e.nUserID = i == 0 ? 1000 : i == 1 ? 9999 : 2000;
        e.nScore = 10 + i;
        e.nSilver = 20 + i;
        e.nLevel = 2;
        SetFieldText(e.szLevelName, "lv");
        Put(body, 4 + i * sizeof e, e);
    }
    Dispatch(211030, body);
    EXPECT_EQ(app.FindUser(1000)->nScore, 10);
    EXPECT_EQ(app.FindUser(2000)->nSilver, 22);
    EXPECT_STREQ(app.FindUser(1000)->szLevelName, "lv");
    // Without its last byte the third entry is incomplete, so the count of 3 no longer fits and
    // the body is refused.
    body.resize(body.size() - 1);
    Dispatch(211030, body);
    Put(body, 0, int32_t{-1});
    Dispatch(211030, body);
    // Two refusals, for the cut body and the negative count; the unknown user caused none.
    EXPECT_EQ(app.connection.reports.size(), 2u);
}

TEST_F(SinkTest, ClosedTablesShowTheirExitBoxes)
{
    SinkApp& app = Seated();
    struct Case {
        DWORD dwId;
        std::vector<BYTE> body;
        std::string box;
    };
    std::vector<BYTE> closedNone = Words(92, {{8, 0}});
    // The word at 8 counts the periods. Starts begin at 28 and ends at 60, written as hour times
    // 100 plus minutes: 930 and 2330 are shown as 9点30分 and 23点30分.
    std::vector<BYTE> closedOne = Words(92, {{8, 1}, {28, 930}, {60, 2330}});
    // Fifty periods are announced, but the 92 bytes have room for eight starts and eight ends, and
    // eight lines are shown.
    std::vector<BYTE> closedMany = Words(92, {{8, 50}});
    std::vector<BYTE> text(8);
    PutText(text, 8, "<c=255>server");
    const std::string period = std::string("0点00分 ~ 0点00分\r\n");
    std::string eight;
    for (int i = 0; i < 8; ++i)
        eight += period;
    // A player's name is shown with a full-width <, while the server's own text of 211138 keeps
    // its markup unchanged. Numbers in a text come from the body, such as 40 at offset 12 for
    // 211134.
    const std::vector<Case> cases = {
        {211110, Words(4, {{0, 1000}}),
         "A" + std::string("＜") + "c=255>" + std::string("的银子不够了，这一桌游戏结束。") + "|5|1|(null)"},
        {211120, {}, std::string("有玩家未入座，游戏结束。") + "|5|1|(null)"},
        {211130, Words(4, {{0, 1001}}), "me" + std::string("的积分不够了，这一桌游戏结束。") + "|5|1|(null)"},
        {211132, Words(4, {{0, 1001}}), "me" + std::string("的积分超出限制，这一桌游戏结束。") + "|5|1|(null)"},
        {211134, Words(16, {{0, 1001}, {12, 40}}),
         "me" + std::string("的总局数超出限制(40局)，这一桌游戏结束。") + "|30|1|(null)"},
        {211136, Words(12, {{8, 12}}), std::string("这一桌的局数超出限制(12局)，游戏结束。") + "|30|1|(null)"},
        {211137, closedNone, std::string("已超出限定时间，不能继续游戏。") + "|60|1|(null)"},
        {211137, closedOne,
         std::string("已超出限定时间，不能继续游戏。下列时间段开放：\r\n\r\n9点30分 ~ 23点30分\r\n") + "|60|1|(null)"},
        {211137, closedMany,
         std::string("已超出限定时间，不能继续游戏。下列时间段开放：\r\n\r\n") + eight + "|60|1|(null)"},
        {211138, text, "<c=255>server|60|1|(null)"},
        {211800, Words(12, {{0, 1001}, {4, 2}, {8, 6}}),
         std::string("您已经连续6局未参与本桌游戏了，请您换张桌子！") + "|5|1|(null)"},
    };
    for (const Case& c : cases) {
        app.scene.calls.clear();
        Dispatch(c.dwId, c.body);
        EXPECT_EQ(app.scene.calls, std::vector<std::string>{"ShowExitMessageBox:" + c.box}) << c.dwId;
    }
    // The idle kick of another chair shows nothing.
    app.scene.calls.clear();
    // The own chair is 2, so a notice for chair 3 is about somebody else even though the user id
    // is the own one.
    Dispatch(211800, Words(12, {{0, 1001}, {4, 3}, {8, 6}}));
    EXPECT_TRUE(app.scene.calls.empty());
}

TEST_F(SinkTest, MatchTablesRankingsAndHeaders)
{
    SinkApp& app = Seated();
    // A table header with two seats: the elimination round shows and the game runs.
    std::vector<BYTE> header(sizeof(TableHeader) + 2 * sizeof(SeatRecord));
    TableHeader h{};
    h.nTableNO = 4;
    h.nSeatCount = 2;
    SeatRecord seat{};
    seat.nUserID = 1001;
    Put(header, 0, h);
    Put(header, sizeof h, seat);
    seat.nUserID = 1000;
    Put(header, sizeof h + sizeof seat, seat);
    Dispatch(211150, header);
    EXPECT_EQ(app.scene.calls, std::vector<std::string>{"ShowEliminationRound"});
    EXPECT_TRUE(app.IsGameRunning());
    // Nine seats give the table's first 8; a body short of its seats is refused.
    h.nSeatCount = 9;
    std::vector<BYTE> nine(sizeof h + 9 * sizeof(SeatRecord));
    Put(nine, 0, h);
    // Just the two filled seats are copied behind the new header; the other seven stay zero.
    std::copy(header.begin() + sizeof h, header.end(), nine.begin() + sizeof h);
    Dispatch(211150, nine);
    EXPECT_EQ(app.scene.calls, (std::vector<std::string>{"ShowEliminationRound", "ShowEliminationRound"}));
    EXPECT_EQ(app.GetTableChairs(), 8);
    // This body still announces two seats and is one byte short of them.
    Dispatch(211150, std::vector<BYTE>(header.begin(), header.end() - 1));
    EXPECT_EQ(app.connection.reports.size(), 1u);

    // A ranking of 101 entries copies 100; the seats take their values; the own entry first.
    std::vector<BYTE> table(sizeof(MatchRankHead) + 101 * sizeof(MatchRankEntry));
    MatchRankHead head{};
    head.nEntryCount = 101;
    Put(table, 0, head);
    for (int i = 0; i < 101; ++i) {
        MatchRankEntry e{};
        // The own user is put in the middle, at entry 50, so that moving it to the front can be
        // seen.
        e.nUserID = i == 50 ? 1001 : 3000 + i;
        e.nPointsA = i;
        e.nPointsB = 2 * i;
        e.nRankKey = i;
        Put(table, sizeof head + i * sizeof e, e);
    }
    Dispatch(211170, table);
    EXPECT_EQ(app.GetMatchRankHead().nEntryCount, 100);
    EXPECT_EQ(app.GetMatchRankEntries()[0].nUserID, 1001);
    // The seat took its value from entry 50, whose nPointsB is 2 * 50 = 100. User 1001 has a seat
    // record because of the table headers sent before.
    EXPECT_EQ(app.FindSeatInfo(1001)->nPointsB, 100);
    EXPECT_EQ(app.events, (std::vector<std::string>{"sub:80000022:0", "view:80000022:0"}));
    // 50 entries announced in a body of 2: refused.
    head.nEntryCount = 50;
    std::vector<BYTE> shortTable(sizeof head + 2 * sizeof(MatchRankEntry));
    Put(shortTable, 0, head);
    Dispatch(211170, shortTable);
    // The cut table header accounts for the first refusal, this ranking for the second.
    EXPECT_EQ(app.connection.reports.size(), 2u);
}

TEST_F(SinkTest, MatchNoticesBoardsCountsAndTheEnd)
{
    SinkApp& app = Seated();
    // Sixteen bytes without a text behind them: each of the two ids then shows a default sentence
    // of its own.
    std::vector<BYTE> failed(16);
    Dispatch(211205, failed);
    Dispatch(211206, failed);
    // With a text from byte 16 on, the server's words take the place of the default.
    PutText(failed, 16, "full");
    Dispatch(211205, failed);
    std::vector<BYTE> notice(24);
    PutText(notice, 24, "later");
    Dispatch(211243, notice);
    EXPECT_EQ(app.scene.calls, (std::vector<std::string>{
                                   "ShowNoticeBoard:" + std::string("报名失败,请重试!") + "|16777215|16",
                                   "ShowNoticeBoard:" + std::string("退赛失败,请重试!") + "|16777215|16",
                                   "ShowNoticeBoard:full|16777215|16",
                                   "ShowNoticeBoard:later|16777215|16",
                               }));
    // The count itself is the data.
    Dispatch(211242, Words(12, {{8, 35}}));
    EXPECT_EQ(app.events, (std::vector<std::string>{"view:80000028:0", "sub:80000028:0"}));
    // Unlike the events that pass a body, this one has the number itself in its first parameter
    // and 0 in the second.
    EXPECT_EQ(app.view.params.back(), 35);
    EXPECT_EQ(app.subSystem.params.back(), 35);

    // The word at 8 is the number of players going on and appears in the chat line as 前6名.
    Dispatch(211210, Words(12, {{8, 6}}));
    Dispatch(211230, {});
    EXPECT_EQ(
        Chat(),
        (std::vector<std::string>{
            std::string(" <z=lx系统通知><c=255,s=240> 出局人数已满，本局结束后将等待其他桌结束确定前6名晋级者。\r\n"),
            std::string(" <z=lx系统通知>#r 游戏超时，本局结束!\r\n"),
        }));

    // The end of the match closes the connection before the box.
    app.scene.calls.clear();
    std::vector<BYTE> over(32);
    // The bar separates the message from the address. The second body has no bar, so its text is
    // taken as the address and the message stays empty.
    PutText(over, 32, "done|http://results/1");
    Dispatch(211410, over);
    // Cuts the first text away, so the next one starts again at byte 32.
    over.resize(32);
    PutText(over, 32, "http://results/2");
    Dispatch(211410, over);
    EXPECT_EQ(app.connection.closes, 2);
    const std::string buttons = "|1|60|1|(null)|" + std::string("查看成绩") + "|" + std::string("退出");
    EXPECT_EQ(app.scene.calls, (std::vector<std::string>{"ShowLinkBox:done|http://results/1" + buttons,
                                                         "ShowLinkBox:|http://results/2" + buttons}));
}

TEST_F(SinkTest, StateNoticesReachTheSceneAfterTheUpdate)
{
    SinkApp& app = Seated();
    // The body is the first 24 bytes of this structure, yet the scene is handed 32, so the handler
    // passes on a full structure and not the bytes received.
    ChairValueNotice silver{};
    silver.nChairNO = 0;
    silver.nFlag = 1;
    silver.nValue = 777;
    std::vector<BYTE> body(24);
    std::memcpy(body.data(), &silver, 24);
    Dispatch(211600, body);
    EXPECT_EQ(app.GetPlayer(0)->nSilver, 777);
    // The score notice is accepted with 20 bytes and refreshes the board without a notice call of
    // its own.
    Dispatch(211601, std::vector<BYTE>(body.begin(), body.begin() + 20));
    EXPECT_EQ(app.GetPlayer(0)->nScore, 777);
    EXPECT_EQ(app.scene.calls,
              (std::vector<std::string>{"RefreshPlayerDetail", "OnSilverNotice:32", "RefreshPlayerDetail"}));

    app.scene.calls.clear();
    ScoreNotice score{};
    score.nUserID = 1000;
    score.nKind = VALUE_NOTICE_KIND_GAME;
    // The game number agrees with the first field of kLine; together with the kind and
    // VALUE_NOTICE_SCORE it leads to the score of chair 0 being set.
    score.nGameID = 22378;
    score.nWhich = VALUE_NOTICE_SCORE;
    score.nValue = 55;
    score.nChairNO = 0;
    std::vector<BYTE> recharge(sizeof score);
    Put(recharge, 0, score);
    Dispatch(211930, recharge);
    EXPECT_EQ(app.GetPlayer(0)->nScore, 55);
    // User 1000 does not sit on chair 1, so the second notice adds no call and the log holds one
    // entry for two dispatches.
    score.nChairNO = 1;
    Put(recharge, 0, score);
    Dispatch(211930, recharge);
    EXPECT_EQ(app.scene.calls, std::vector<std::string>{"OnRechargeNotice:116"});

    app.scene.calls.clear();
    // One 52-byte name for each of five chairs, which puts the name of chair 2 at byte 104. The
    // scene gets 416 bytes, the size of eight names.
    std::vector<BYTE> names(5 * 52);
    PutText(names, 0, "new0");
    PutText(names, 52 * 2, "new2");
    Dispatch(211910, names);
    EXPECT_EQ(app.GetChairUserName(0), "new0");
    EXPECT_EQ(app.GetChairUserName(2), "new2");
    EXPECT_EQ(app.scene.calls, std::vector<std::string>{"OnBroadcastEvent:416"});

    // A character change refreshes the board of the user it shows.
    app.scene.calls.clear();
    app.events.clear();
    app.scene.SetDetailUser(1000);
    Dispatch(211430, Words(12, {{0, 1000}, {4, 0}, {8, 7}}));
    // Repeats the same value: a character that is already set causes neither another refresh nor
    // another pair of events.
    Dispatch(211430, Words(12, {{0, 1000}, {4, 0}, {8, 7}}));
    EXPECT_EQ(app.scene.calls, std::vector<std::string>{"RefreshPlayerDetail"});
    EXPECT_EQ(app.events, (std::vector<std::string>{"view:80000064:12", "sub:80000064:12"}));
    app.events.clear();
    Dispatch(211440, Words(12, {{0, 1000}, {4, 0}, {8, 1}}));
    Dispatch(211440, Words(12, {{0, 1000}, {4, 0}, {8, 1}}));
    EXPECT_EQ(app.events, (std::vector<std::string>{"view:80000065:12", "sub:80000065:12"}));

    // A rearranged table.
    app.scene.calls.clear();
    // One player record follows the head. The own user moves from chair 2 to chair 4 of another
    // table.
    std::vector<BYTE> seats(sizeof(TableSeatsHead) + sizeof(PlayerInfo));
    TableSeatsHead sh{};
    sh.nTableNO = 40;
    sh.nChairNO = 4;
    sh.nCount = 1;
    PlayerInfo info{};
    info.nUserID = 1001;
    info.nChairNO = 4;
    Put(seats, 0, sh);
    Put(seats, sizeof sh, info);
    Dispatch(211700, seats);
    EXPECT_EQ(app.GetChairUserID(4), 1001);
    EXPECT_EQ(app.scene.calls, std::vector<std::string>{"OnTableChanged"});
    seats.pop_back();
    Dispatch(211700, seats);
    // The single refusal is the cut body, so the earlier bodies of this test were accepted.
    EXPECT_EQ(app.connection.reports.size(), 1u);
}

TEST_F(SinkTest, AdvertAddressesAreKeptAndHandedOnAsACopy)
{
    SinkApp& app = Seated();
    std::vector<BYTE> body(32);
    PutText(body, 32, "http://ads/page");
    Dispatch(211400, body);
    EXPECT_EQ(app.GetAdvertAddress(), "http://ads/page");
    EXPECT_EQ(app.subSystem.advertText, "http://ads/page");
    // The second parameter is the length of the address without its terminator, 15 characters
    // here.
    EXPECT_EQ(app.events, std::vector<std::string>{"sub:80000060:15"});
    // An address without terminator runs to the body's end; 256 bytes are too long.
    body.resize(32);
    body.insert(body.end(), 255, 'x');
    Dispatch(211400, body);
    EXPECT_EQ(app.GetAdvertAddress(), std::string(255, 'x'));
    // The 256th character makes the address too long, and the one stored before must survive the
    // refusal.
    body.push_back('x');
    Dispatch(211400, body);
    EXPECT_EQ(app.connection.reports.size(), 1u);
    EXPECT_EQ(app.GetAdvertAddress(), std::string(255, 'x'));
}

TEST_F(SinkTest, APlayerLeavingClosesTheConnection)
{
    SinkApp& app = Seated();
    Dispatch(211000, {});
    EXPECT_EQ(app.connection.closes, 1);
}

namespace {

// The main window's side of the server's message: the box it shows once its loop runs.
class MainWindow : public CWnd {
public:
    // Shows the text that came with the message and sets the flag after that, so a wait on shown
    // ends with a box already recorded.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SERVER_MESSAGE) {
            CGameNotify::ShowServerMessage(m_hWnd, wParam);
            shown = true;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    bool shown = false;
};

} // namespace

TEST_F(SinkTest, TheServersMessageIsShownAfterTheDispatchReturned)
{
    SinkApp& app = Seated();
    // Removes boxes recorded earlier, so the count at the end belongs to this test.
    TakeRecordedMessageBoxes();
    // Without a main window nothing is shown and the copy is not kept.
    std::vector<BYTE> body;
    PutText(body, 0, "maintenance");
    Dispatch(210530, body);
    MainWindow window;
    ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), "", 0, 0, 0, 0, 0, HWND_MESSAGE, 0));
    app.m_pMainWnd = &window;
    Dispatch(210530, body);
    // Not terminated: the text runs to the body's end.
    Dispatch(210530, std::vector<BYTE>{'a', 'b'});
    // Dispatching has only sent the window a message; no box may appear until the messages are
    // handled.
    EXPECT_TRUE(TakeRecordedMessageBoxes().empty());
    EXPECT_EQ(
        qrwtest::WaitFor("the main window's box", [&] { return window.shown; }, {.between = qrwtest::HandleMessages}),
        "");
    // The wait can end after the first box, so the messages are handled once more to let the
    // second through.
    qrwtest::HandleMessages();
    const auto boxes = TakeRecordedMessageBoxes();
    // Two boxes for three dispatches: the one sent without a main window was not kept for later.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "maintenance");
    EXPECT_EQ(boxes[0].caption, "");
    EXPECT_EQ(boxes[0].type, MB_OK);
    EXPECT_EQ(boxes[1].text, "ab");
    // The window is a local object and the app lives on until TearDown, so the pointer is cleared
    // before the window goes.
    app.m_pMainWnd = nullptr;
    window.DestroyWindow();
}

TEST_F(SinkTest, EnterAndMatchRepliesReachTheScene)
{
    SinkApp& app = Seated();
    using Reply = void (CGameApp::*)(const BYTE*, int);
    const std::vector<std::pair<Reply, std::string>> cases = {
        {&CGameApp::OnEnterReply1, "OnEnterReply1"},
        {&CGameApp::OnEnterReply2, "OnEnterReply2"},
        {&CGameApp::OnEnterReply3, "OnEnterReply3"},
        {&CGameApp::ShowSignUpPrompt, "ShowSignUpPrompt"},
        {&CGameApp::ShowWashout, "ShowWashout"},
        {&CGameApp::ShowMatchEnded, "ShowMatchEnded"},
        {&CGameApp::ShowMatchLate, "ShowMatchLate"},
        {&CGameApp::ShowMatchStarted, "ShowMatchStarted"},
        {&CGameApp::ShowSystemCancel, "ShowSystemCancel"},
        {&CGameApp::ShowSelfCancel, "ShowSelfCancel"},
        {&CGameApp::ShowWaitSignUpCheck, "ShowWaitSignUpCheck"},
        {&CGameApp::ShowSystemRejected, "ShowSystemRejected"},
    };
    // The replies are called with no body at all, so these methods must manage without one.
    for (const auto& [reply, name] : cases) {
        app.scene.calls.clear();
        (app.*reply)(nullptr, 0);
        EXPECT_EQ(app.scene.calls, std::vector<std::string>{name});
    }
    // The match login reply reaches the scene once its body is whole.
    app.scene.calls.clear();
    // The smallest whole body is 260 bytes and a MatchInfo behind them; one byte less changes
    // nothing in the scene.
    std::vector<BYTE> entered(260 + sizeof(MatchInfo));
    app.OnMatchEntered(entered.data(), static_cast<int>(entered.size()) - 1);
    EXPECT_TRUE(app.scene.calls.empty());
    app.OnMatchEntered(entered.data(), static_cast<int>(entered.size()));
    EXPECT_EQ(app.scene.calls, std::vector<std::string>{"OnMatchEntered"});
    // Without a scene the replies change the state only.
    app.bScene = false;
    app.scene.calls.clear();
    app.OnEnterReply2(nullptr, 0);
    EXPECT_TRUE(app.IsGameRunning());
    EXPECT_TRUE(app.scene.calls.empty());
}

namespace {

// The hall's window, offered to other processes as the hall's is.
class HallWindow : public CWnd {
public:
    // Keeps both parameters of a forwarded message, so the test can check the sender as well as
    // the word.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == HALL_MSG_FORWARD) {
            words.push_back({wParam, lParam});
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<std::pair<WPARAM, LPARAM>> words;
};

} // namespace

TEST_F(SinkTest, TheForwardedWordGoesToTheHallWindow)
{
    // A runtime folder of its own, so that no other test's windows are seen.
    const char* pszRuntime = std::getenv("XDG_RUNTIME_DIR");
    // Copied now, because the pointer from getenv may no longer hold the old value after setenv.
    const std::string oldRuntime = pszRuntime ? pszRuntime : "";
    // The variable and the folder must both be there before IpcStartup runs.
    setenv("XDG_RUNTIME_DIR", (m_dir / "run").c_str(), 1);
    std::filesystem::create_directories(m_dir / "run");
    ASSERT_TRUE(IpcStartup());
    HallWindow hall;
    MainWindow main;
    ASSERT_TRUE(hall.CreateEx(0, AfxRegisterWndClass(0), "", 0, 0, 0, 0, 0, HWND_MESSAGE, 0));
    ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), "", 0, 0, 0, 0, 0, HWND_MESSAGE, 0));
    // The hall is addressed through the handle returned here and not through its own window
    // handle.
    const HWND hHall = ExposeWindow(hall.m_hWnd);
    ASSERT_NE(hHall, nullptr);
    SinkApp& app = Seated();
    // The fourth field carries the hall's window as a decimal number, where kLine has 4660. Seated
    // has already parsed kLine, so the line is set and parsed a second time.
    const std::string line = "22378|127.0.0.1|7|" + std::to_string(HandleToUlong(hHall)) + "|3|1001|12|2|0";
    SetCommandLineA(line.c_str());
    ASSERT_TRUE(app.ParseHallCommandLine());
    app.m_pMainWnd = &main;
    Dispatch(211025, Words(4, {{0, 0x5a5a}}));
    EXPECT_EQ(qrwtest::WaitFor("the hall's message", [&] { return !hall.words.empty(); },
                               {.between = qrwtest::HandleMessages}),
              "");
    ASSERT_EQ(hall.words.size(), 1u);
    // The first parameter tells the hall which game window is speaking; the forwarded word travels
    // in the second.
    EXPECT_EQ(hall.words[0].first, reinterpret_cast<WPARAM>(app.GetMainWindowForHall()));
    EXPECT_EQ(hall.words[0].second, 0x5a5a);
    app.m_pMainWnd = nullptr;
    main.DestroyWindow();
    hall.DestroyWindow();
    // A variable that was not set before is removed again, since an empty value would not be the
    // same.
    if (pszRuntime)
        setenv("XDG_RUNTIME_DIR", oldRuntime.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
}
