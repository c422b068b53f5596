// The application object is the connection's host: a request reads the hall's command line
// and the start-up block, and the enter reply reaches the application.

#include "tests/framework/app/AppFixture.h"
#include "tests/framework/app/StartupBlockBuilder.h"
#include "tests/net/socket/SocketTestKit.h"

#include "framework/connection/GameConnection.h"
#include "framework/protocol/RequestIds.h"
#include "platform/display/Cursor.h"

namespace {

// The own user is 1001 at chair 2 of table 12, a player.
constexpr const char* kLine = "22378|127.0.0.1|7|4660|3|1001|12|2|0|0|升级|9000";

} // namespace

TEST_F(AppFixture, ApplicationIsTheConnectionsHost)
{
    TestGameApp& app = MakeApp(kLine);
    ASSERT_TRUE(app.ParseHallCommandLine());
    StartupBlockBuilder b;
    b.room.nRoomID = 7;
    b.room.dwConfigs = ROOM_CONFIG_BIT6;
    b.room.nConfigWord3 = 0x3303;
    b.table.nTableNO = 12;
    PlayerRecord own = MakePlayer(1001, 2, "乙");
    own.dwFlags = 0x1001;
    own.nSilver = 5200;
    b.players = {MakePlayer(1000, 0, "甲"), own};
    std::vector<BYTE> block = b.Build();
    ASSERT_TRUE(app.ImportStartupBlock(block.data(), static_cast<int>(block.size())));

    uint8_t keys[PACKET_KEY_TABLE_SIZE];
    for (size_t i = 0; i < sizeof(keys); ++i)
        keys[i] = static_cast<uint8_t>(i * 7 + 3);
    SetPacketKeyTable(keys);
    RegisterSocketWndClass();
    sockettest::ThreadInbox inbox;
    sockettest::Responder responder([](CMsgSocket& socket, const sockettest::Notice& request) {
        const std::string data = request.body.substr(0, 8);
        NetMsgRecord reply = sockettest::Record(210200, data);
        return socket.SendReply(&request.header, &reply, nullptr, 0) != FALSE;
    });
    CGameServerSocket server(nullptr, 0, 0, 0);
    CGameConnection connection(nullptr, 0, 0, 0);
    connection.SetHost(&app);
    connection.UseCipherKey2();
    connection.SetOwnerThread(inbox.ThreadId());
    server.SelectKey(2, 0x100, 0);
    sockettest::RawListener listener;
    int nFlag = 0;
    ASSERT_TRUE(connection.Connect("", "127.0.0.1", listener.nPort, &nFlag));
    responder.SetSocket(&server);
    ASSERT_TRUE(server.Attach(listener.Accept(), nullptr, responder.ThreadId(), FALSE, nullptr, 0, 0, nullptr, 0, 5));

    HCURSOR hHand = LoadCursorA(nullptr, IDC_HAND);
    SetCursor(hHand);
    app.SetRejoinFlag(TRUE);
    std::string strError;
    EXPECT_TRUE(connection.EnterGame(strError));
    EXPECT_FALSE(app.GetRejoinFlag());
    HCURSOR hAfter = SetCursor(hHand);
    EXPECT_EQ(hAfter, hHand); // the wait cursor went again

    std::vector<sockettest::Notice> requests = responder.WaitFor(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].dwId, REQ_ENTER_GAME);
    ASSERT_EQ(requests[0].body.size(), sizeof(EnterGameBody));
    EnterGameBody body;
    std::memcpy(&body, requests[0].body.data(), sizeof(body));
    EXPECT_EQ(body.head.nUserId, 1001);
    EXPECT_EQ(body.head.dwUserFlags, 0x1001u);
    EXPECT_EQ(body.head.nHallArg1, 22378);
    EXPECT_EQ(body.head.nRoomId, 7);
    EXPECT_EQ(body.head.nTableNo, 12);
    EXPECT_EQ(body.head.nChairNo, 2);
    EXPECT_EQ(body.head.dwRoomConfigWord3, 0x3303u);
    EXPECT_EQ(FieldText(body.info.szUserName), "乙");
    EXPECT_EQ(body.info.nSilver, 5200);
    connection.Close();
    server.Close();
}
