// The negotiation against a fake proxy that the test drives byte by byte.

#include "net/SyncProxySocket.h"
#include "platform/win/Clock.h"
#include "tests/net/proxy/ProxyTestKit.h"
#include "tests/net/socket/SocketTestKit.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/PlatformWaits.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace proxytest;
using sockettest::RawRead;
using sockettest::RawSendAll;

namespace {

constexpr USHORT kTargetPort = 6000;
// Its first label is longer than a name may hold (63 bytes): the resolver refuses it without a
// query, which a name server that drops one under load would answer only after its time-out.
const char kUnresolvable[] = "a-label-longer-than-sixty-three-bytes-that-no-name-server-will-take.invalid";

// The fake's side of the tunnel: "ping" in, "pong!" out.
void AnswerPing(SOCKET client)
{
    EXPECT_EQ(RawRead(client, 4), "ping");
    RawSendAll(client, "pong!");
}

void ExpectPong(SOCKET tunnel)
{
    ASSERT_TRUE(RawSendAll(tunnel, "ping"));
    EXPECT_EQ(RawRead(tunnel, 5), "pong!");
}

BOOL SyncConnect(CSyncProxySocket& socket, const std::string& strHost, int nType, USHORT nProxyPort,
                 const char* pszUser = nullptr, const char* pszPassword = nullptr, DWORD nTimeoutSec = 10)
{
    return socket.ConnectWithTimeout(strHost.c_str(), kTargetPort, nType, "127.0.0.1", nProxyPort, pszUser, pszPassword,
                                     nTimeoutSec, 0);
}

} // namespace

//---- SOCKS4 and 4A ----

TEST(FakeProxy, Socks4UnresolvableNameFailsAtOnceWithError7)
{
    Peer proxy; // nothing may connect to it
    RecordingProxySocket async;
    ASSERT_TRUE(async.Create());
    async.SetProxy(PROXYTYPE_SOCKS4, "127.0.0.1", proxy.nPort);
    EXPECT_FALSE(async.Connect(kUnresolvable, kTargetPort));
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    EXPECT_EQ(async.GetProxyError(), PROXYERROR_CANTRESOLVE);

    CSyncProxySocket sync;
    DWORD dwStart = GetTickCount();
    EXPECT_FALSE(SyncConnect(sync, kUnresolvable, PROXYTYPE_SOCKS4, proxy.nPort, nullptr, nullptr, 30));
    EXPECT_LT(GetTickCount() - dwStart, 5000u);
    EXPECT_EQ(sync.GetProxyError(), PROXYERROR_CANTRESOLVE);
    EXPECT_EQ(sync.m_hSocket, INVALID_SOCKET);
    winsock::fd_set pending{1, {proxy.listener}};
    TIMEVAL now{0, 0};
    EXPECT_EQ(winsock::select(0, &pending, nullptr, nullptr, &now), 0);
}

TEST(FakeProxy, Socks4aLeavesTheNameToTheProxy)
{
    FakeProxy fake([](SOCKET client) {
        EXPECT_EQ(RawRead(client, 9 + sizeof(kUnresolvable)), Bytes({4, 1}) + PortBytes(kTargetPort) +
                                                                  Bytes({0, 0, 0, 1, 0}) +
                                                                  std::string(kUnresolvable, sizeof(kUnresolvable)));
        RawSendAll(client, Bytes({0, 90, 0, 0, 0, 0, 0, 0}) + "T"); // the tunnel's first byte follows at once
        AnswerPing(client);
    });
    CSyncProxySocket socket;
    ASSERT_TRUE(SyncConnect(socket, kUnresolvable, PROXYTYPE_SOCKS4A, fake.Port()));
    EXPECT_EQ(RawRead(socket.m_hSocket, 1), "T");
    ExpectPong(socket.m_hSocket);
}

TEST(FakeProxy, Socks4ByAddressAndItsRefusal)
{
    for (int nCode : {90, 91}) {
        FakeProxy fake([nCode](SOCKET client) {
            EXPECT_EQ(RawRead(client, 9), Bytes({4, 1}) + PortBytes(kTargetPort) + Loopback() + Bytes({0}));
            RawSendAll(client, Bytes({0, nCode, 0, 0, 0, 0, 0, 0}));
            if (nCode == 90)
                AnswerPing(client);
            else
                EXPECT_TRUE(ClientClosed(client));
        });
        CSyncProxySocket socket;
        BOOL bUp = SyncConnect(socket, "127.0.0.1", PROXYTYPE_SOCKS4, fake.Port());
        EXPECT_EQ(bUp, nCode == 90) << nCode;
        if (bUp)
            ExpectPong(socket.m_hSocket);
        else
            EXPECT_EQ(socket.GetProxyError(), PROXYERROR_REQUESTFAILED);
    }
}

TEST(FakeProxy, Socks4BindReportsTheBoundPortThenTheConnection)
{
    std::atomic<bool> bSecond{false};
    FakeProxy fake([&](SOCKET client) {
        EXPECT_EQ(RawRead(client, 9), Bytes({4, 2, 0, 0}) + Loopback() + Bytes({0}));
        RawSendAll(client, Bytes({0, 90, 0x12, 0x34, 0, 0, 0, 0})); // address 0: the proxy's own
        EXPECT_EQ(qrwtest::WaitFor("the test's go for the connection", [&] { return bSecond.load(); }), "");
        RawSendAll(client, Bytes({0, 90, 0, 0, 0, 0, 0, 0}));
        AnswerPing(client);
    });
    RecordingProxySocket socket;
    ASSERT_TRUE(socket.Create());
    socket.SetProxy(PROXYTYPE_SOCKS4, "127.0.0.1", fake.Port());
    ASSERT_TRUE(socket.ListenViaProxy(htonl(INADDR_LOOPBACK)));
    ASSERT_TRUE(PumpUntil([&] { return socket.nBoundPort != 0; }));
    EXPECT_EQ(socket.nBoundPort, htons(0x1234));
    EXPECT_EQ(socket.nBoundAddress, htonl(INADDR_LOOPBACK));
    EXPECT_EQ(socket.nAccepts, 0);
    bSecond = true;
    ASSERT_TRUE(PumpUntil([&] { return socket.nAccepts == 1; }));

    CAsyncSocket accepted;
    ASSERT_TRUE(socket.Accept(accepted));
    EXPECT_EQ(socket.m_hSocket, INVALID_SOCKET);
    ExpectPong(accepted.m_hSocket);
}

//---- SOCKS5 ----

TEST(FakeProxy, Socks5Methods)
{
    struct Case {
        const char* pszName;
        const char* pszUser; // null: no credentials
        const char* pszPassword;
        std::string strGreeting;
        int nMethodReply[2];
        int nAuthStatus; // -1: no authentication step
        bool bRequest;   // the connect request follows
        BOOL bUp;
        int nError;
    } cases[] = {
        {"none offered and taken", nullptr, nullptr, Bytes({5, 1, 0}), {5, 0}, -1, true, TRUE, 0},
        {"credentials, proxy takes none", "bob", "pw", Bytes({5, 2, 2, 0}), {5, 0}, -1, true, TRUE, 0},
        {"credentials accepted", "bob", "pw", Bytes({5, 2, 2, 0}), {5, 2}, 0, true, TRUE, 0},
        {"credentials refused", "bob", "bad", Bytes({5, 2, 2, 0}), {5, 2}, 1, false, FALSE, PROXYERROR_AUTHFAILED},
        {"no acceptable method", nullptr, nullptr, Bytes({5, 1, 0}), {5, 0xFF}, -1, false, FALSE, PROXYERROR_NOMETHOD},
        {"not version 5", nullptr, nullptr, Bytes({5, 1, 0}), {4, 0}, -1, false, FALSE, PROXYERROR_NOMETHOD},
        {"GSSAPI chosen", "bob", "pw", Bytes({5, 2, 2, 0}), {5, 1}, -1, false, FALSE, PROXYERROR_BADMETHOD},
        {"credentials asked, none set",
         nullptr,
         nullptr,
         Bytes({5, 1, 0}),
         {5, 2},
         -1,
         false,
         FALSE,
         PROXYERROR_AUTHREQUIRED},
    };
    for (const Case& c : cases) {
        FakeProxy fake([&c](SOCKET client) {
            EXPECT_EQ(RawRead(client, c.strGreeting.size()), c.strGreeting) << c.pszName;
            RawSendAll(client, Bytes({c.nMethodReply[0], c.nMethodReply[1]}));
            if (c.nAuthStatus >= 0) {
                std::string strUser = c.pszUser, strPassword = c.pszPassword;
                std::string strAuth = Bytes({1, static_cast<int>(strUser.size())}) + strUser +
                                      Bytes({static_cast<int>(strPassword.size())}) + strPassword;
                EXPECT_EQ(RawRead(client, strAuth.size()), strAuth) << c.pszName;
                RawSendAll(client, Bytes({1, c.nAuthStatus}));
            }
            if (!c.bRequest) {
                EXPECT_TRUE(ClientClosed(client)) << c.pszName;
                return;
            }
            EXPECT_EQ(RawRead(client, 10), Bytes({5, 1, 0, 1}) + Loopback() + PortBytes(kTargetPort)) << c.pszName;
            RawSendAll(client, Bytes({5, 0, 0, 1}) + Loopback() + PortBytes(1080));
            AnswerPing(client);
        });
        CSyncProxySocket socket;
        EXPECT_EQ(SyncConnect(socket, "127.0.0.1", PROXYTYPE_SOCKS5, fake.Port(), c.pszUser, c.pszPassword), c.bUp)
            << c.pszName;
        EXPECT_EQ(socket.GetProxyError(), c.nError) << c.pszName;
        if (c.bUp)
            ExpectPong(socket.m_hSocket);
    }
}

// The reply is read whole by its address type, and not a byte further.
TEST(FakeProxy, Socks5ReplyEndsWhereItsAddressEnds)
{
    struct Case {
        const char* pszName;
        std::string strReply;
        BOOL bUp;
    } cases[] = {
        {"IPv4", Bytes({5, 0, 0, 1}) + Loopback() + PortBytes(1080), TRUE},
        {"ten-character name: 17 bytes", Bytes({5, 0, 0, 3, 10}) + "proxy.test" + PortBytes(1080), TRUE},
        {"IPv6: 22 bytes", Bytes({5, 0, 0, 4}) + std::string(15, '\0') + Bytes({1}) + PortBytes(1080), TRUE},
        {"unknown address type", Bytes({5, 0, 0, 9, 0, 0, 0, 0, 0, 0}), FALSE},
        {"connect refused by the proxy", Bytes({5, 5, 0, 1}) + Loopback() + PortBytes(1080), FALSE},
    };
    for (const Case& c : cases) {
        FakeProxy fake([&c](SOCKET client) {
            EXPECT_EQ(RawRead(client, 3), Bytes({5, 1, 0}));
            RawSendAll(client, Bytes({5, 0}));
            const std::string strName = kUnresolvable;
            EXPECT_EQ(RawRead(client, 7 + strName.size()),
                      Bytes({5, 1, 0, 3, static_cast<int>(strName.size())}) + strName + PortBytes(kTargetPort));
            RawSendAll(client, c.strReply + "T");
            if (c.bUp)
                AnswerPing(client);
            else
                EXPECT_TRUE(ClientClosed(client)) << c.pszName;
        });
        // The name goes to the proxy only when it does not resolve here.
        ULONG nAddress;
        ASSERT_FALSE(CAsyncSocket::ResolveHost(kUnresolvable, &nAddress));
        CSyncProxySocket socket;
        ASSERT_EQ(SyncConnect(socket, kUnresolvable, PROXYTYPE_SOCKS5, fake.Port()), c.bUp) << c.pszName;
        if (!c.bUp) {
            EXPECT_EQ(socket.GetProxyError(), PROXYERROR_REQUESTFAILED) << c.pszName;
            continue;
        }
        EXPECT_EQ(RawRead(socket.m_hSocket, 1), "T") << c.pszName;
        ExpectPong(socket.m_hSocket);
    }
}

TEST(FakeProxy, Socks5RefusesFieldsOver255Bytes)
{
    Peer proxy;
    std::string str256(256, 'x');
    struct Case {
        std::string strHost, strUser;
        int nError;
    } cases[] = {
        {str256 + ".invalid", "", PROXYERROR_REQUESTFAILED},
        {"127.0.0.1", str256, PROXYERROR_AUTHFAILED},
    };
    for (const Case& c : cases) {
        CSyncProxySocket socket;
        EXPECT_FALSE(SyncConnect(socket, c.strHost, PROXYTYPE_SOCKS5, proxy.nPort,
                                 c.strUser.empty() ? nullptr : c.strUser.c_str(), "pw", 30));
        EXPECT_EQ(socket.GetProxyError(), c.nError);
    }
    winsock::fd_set pending{1, {proxy.listener}};
    TIMEVAL now{0, 0};
    EXPECT_EQ(winsock::select(0, &pending, nullptr, nullptr, &now), 0);
}

TEST(FakeProxy, SendAndReceiveWaitForTheNegotiation)
{
    std::atomic<bool> bGreeted{false}, bGo{false};
    FakeProxy fake([&](SOCKET client) {
        EXPECT_EQ(RawRead(client, 3), Bytes({5, 1, 0}));
        bGreeted = true;
        EXPECT_EQ(qrwtest::WaitFor("the test's go for the negotiation", [&] { return bGo.load(); }), "");
        RawSendAll(client, Bytes({5, 0}));
        EXPECT_EQ(RawRead(client, 10), Bytes({5, 1, 0, 1}) + Loopback() + PortBytes(kTargetPort));
        RawSendAll(client, Bytes({5, 0, 0, 1}) + Loopback() + PortBytes(1080));
        AnswerPing(client);
    });
    RecordingProxySocket socket;
    ASSERT_TRUE(socket.Create());
    socket.SetProxy(PROXYTYPE_SOCKS5, "127.0.0.1", fake.Port());
    ASSERT_TRUE(socket.Connect("127.0.0.1", kTargetPort));
    ASSERT_TRUE(PumpUntil([&] { return bGreeted.load(); }));
    char buffer[4];
    EXPECT_EQ(socket.Send("ping", 4), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    EXPECT_EQ(socket.Receive(buffer, sizeof(buffer)), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    bGo = true;
    ASSERT_TRUE(PumpUntil([&] { return socket.nSends == 2; })); // Winsock's, then the tunnel's
    EXPECT_EQ(socket.Send("ping", 4), 4);
    EXPECT_EQ(RawRead(socket.m_hSocket, 5), "pong!");
}

//---- HTTP CONNECT ----

TEST(FakeProxy, HttpReplies)
{
    struct Case {
        const char* pszName;
        std::string strReply; // then the tunnel's "T" when the tunnel opens
        BOOL bUp;
    } cases[] = {
        {"200 with headers", "HTTP/1.1 200 Connection established\r\nProxy-agent: fake\r\n\r\n", TRUE},
        {"204, no headers", "HTTP/1.0 204 No Content\r\n\r\n", TRUE},
        {"407 fails at its first line", "HTTP/1.0 407 Proxy Authentication Required\r\n", FALSE},
        {"status line without a blank", "HTTP/1.1\r\n", FALSE},
        {"fails at the first byte off HTTP/", "HTTX", FALSE},
        {"not HTTP at all", "<html>", FALSE},
    };
    const std::string strRequest = "CONNECT 127.0.0.1:6000 HTTP/1.1\r\nHost: 127.0.0.1:6000\r\n"
                                   "Proxy-Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n\r\n";
    for (const Case& c : cases) {
        FakeProxy fake([&](SOCKET client) {
            EXPECT_EQ(RawRead(client, strRequest.size()), strRequest) << c.pszName;
            if (c.bUp) {
                RawSendAll(client, c.strReply + "T");
                AnswerPing(client);
            } else {
                RawSendAll(client, c.strReply); // and nothing more: the client must not wait
                EXPECT_TRUE(ClientClosed(client)) << c.pszName;
            }
        });
        CSyncProxySocket socket;
        DWORD dwStart = GetTickCount();
        ASSERT_EQ(SyncConnect(socket, "127.0.0.1", PROXYTYPE_HTTP11, fake.Port(), "Aladdin", "open sesame", 30), c.bUp)
            << c.pszName;
        EXPECT_LT(GetTickCount() - dwStart, 5000u) << c.pszName;
        if (!c.bUp) {
            EXPECT_EQ(socket.GetProxyError(), PROXYERROR_REQUESTFAILED) << c.pszName;
            continue;
        }
        EXPECT_EQ(RawRead(socket.m_hSocket, 1), "T") << c.pszName;
        ExpectPong(socket.m_hSocket);
    }
}

TEST(FakeProxy, HttpTargetIsCheckedBeforeTheRequest)
{
    Peer proxy;
    // inet_addr takes an address followed by a blank and anything.
    ULONG nAddress;
    ASSERT_TRUE(CAsyncSocket::ResolveHost("127.0.0.1 \r\nX-Injected: 1", &nAddress));
    for (const char* pszHost : {"evil\r\nX-Injected: 1", "127.0.0.1 \r\nX-Injected: 1", "a b", "host/path"}) {
        CSyncProxySocket socket;
        EXPECT_FALSE(SyncConnect(socket, pszHost, PROXYTYPE_HTTP11, proxy.nPort, nullptr, nullptr, 30));
        EXPECT_EQ(socket.GetProxyError(), PROXYERROR_REQUESTFAILED);
    }
    winsock::fd_set pending{1, {proxy.listener}};
    TIMEVAL now{0, 0};
    EXPECT_EQ(winsock::select(0, &pending, nullptr, nullptr, &now), 0);
}

//---- The connection and the deadline ----

TEST(FakeProxy, ProxyThatClosesOrIsNotThereEndsTheWaitAtOnce)
{
    {
        FakeProxy fake([](SOCKET client) { EXPECT_EQ(RawRead(client, 3), Bytes({5, 1, 0})); });
        CSyncProxySocket socket;
        DWORD dwStart = GetTickCount();
        EXPECT_FALSE(SyncConnect(socket, "127.0.0.1", PROXYTYPE_SOCKS5, fake.Port(), nullptr, nullptr, 30));
        EXPECT_LT(GetTickCount() - dwStart, 5000u);
        EXPECT_EQ(socket.GetProxyError(), PROXYERROR_REQUESTFAILED);
    }
    CSyncProxySocket socket;
    DWORD dwStart = GetTickCount();
    EXPECT_FALSE(SyncConnect(socket, "127.0.0.1", PROXYTYPE_SOCKS5, FreePort(), nullptr, nullptr, 30));
    EXPECT_LT(GetTickCount() - dwStart, 5000u);
    EXPECT_EQ(socket.GetProxyError(), PROXYERROR_NOCONN);
}

TEST(FakeProxy, DirectConnectionWithoutProxy)
{
    Peer peer;
    CSyncProxySocket socket;
    ASSERT_TRUE(
        socket.ConnectWithTimeout("127.0.0.1", peer.nPort, PROXYTYPE_NONE, nullptr, 0, nullptr, nullptr, 10, 0));
    SOCKET accepted = peer.Accept();
    ASSERT_NE(accepted, INVALID_SOCKET);
    ExpectBytesBothWays(socket.m_hSocket, accepted);
    closesocket(accepted);
}

// The time-out counts from the start of the negotiation; bytes that trickle in do not renew it.
TEST(FakeProxy, OneDeadlineForTheWholeNegotiation)
{
    for (DWORD nTimeoutSec : {2u, 4u}) {
        SteppedClock clock(1000);
        bool bUp = nTimeoutSec == 4;
        const std::string strRequest = "CONNECT 127.0.0.1:6000 HTTP/1.1\r\nHost: 127.0.0.1:6000\r\n\r\n";
        FakeProxy fake([&](SOCKET client) {
            EXPECT_EQ(RawRead(client, strRequest.size()), strRequest);
            unsigned nParked = clock.Parked();
            RawSendAll(client, "H");
            EXPECT_EQ(qrwtest::WaitUntilParked(clock, nParked + 1),
                      ""); // the client waits again after the part went out
            clock.Advance(1500);
            nParked = clock.Parked();
            RawSendAll(client, "T");
            EXPECT_EQ(qrwtest::WaitUntilParked(clock, nParked + 1), "");
            // From the last part on, the clock goes on in small steps, each once the client has
            // waited again or closed: a wait it began as a step came reaches past its deadline by
            // that step at most, while one renewed by the last part would last until 4500.
            auto closedNow = [&] { return ClientClosed(client, 0); };
            bool bClosed = false;
            while (bUp ? clock.Now() < 4000 : !bClosed && clock.Now() < 4500) {
                nParked = clock.Parked();
                clock.Advance(100);
                EXPECT_EQ(
                    qrwtest::WaitFor("the client's next wait or its close",
                                     [&] { return clock.Parked() != nParked || (bClosed = !bUp && closedNow()); }),
                    "");
            }
            if (bUp) {
                RawSendAll(client, "TP/1.1 200 OK\r\n\r\n");
                AnswerPing(client);
            } else {
                EXPECT_TRUE(bClosed || closedNow());
                EXPECT_LT(clock.Now(), 4500u);
            }
        });
        CSyncProxySocket socket;
        EXPECT_EQ(SyncConnect(socket, "127.0.0.1", PROXYTYPE_HTTP11, fake.Port(), nullptr, nullptr, nTimeoutSec), bUp)
            << nTimeoutSec;
        EXPECT_EQ(socket.GetProxyError(), PROXYERROR_NONE);
        if (bUp)
            ExpectPong(socket.m_hSocket);
        else
            EXPECT_EQ(socket.m_hSocket, INVALID_SOCKET);
    }
}

TEST(FakeProxy, QuitMessageEndsTheWaitAndStaysForTheLoop)
{
    FakeProxy fake([](SOCKET client) {
        while (!RawRead(client, 1).empty()) {
        }
    });
    PostQuitMessage(3);
    CSyncProxySocket socket;
    EXPECT_FALSE(SyncConnect(socket, "127.0.0.1", PROXYTYPE_SOCKS5, fake.Port(), nullptr, nullptr, 30));
    EXPECT_EQ(socket.m_hSocket, INVALID_SOCKET);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST(FakeProxy, HttpTargetByAddressIsWrittenDotted)
{
    const std::string strRequest = "CONNECT 10.1.2.3:6000 HTTP/1.1\r\nHost: 10.1.2.3:6000\r\n\r\n";
    FakeProxy fake([&](SOCKET client) {
        EXPECT_EQ(RawRead(client, strRequest.size()), strRequest);
        RawSendAll(client, "HTTP/1.1 200 OK\r\n\r\n");
        AnswerPing(client);
    });
    RecordingProxySocket socket;
    ASSERT_TRUE(socket.Create());
    socket.SetProxy(PROXYTYPE_HTTP11, "127.0.0.1", fake.Port());
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(kTargetPort);
    target.sin_addr.s_addr = inet_addr("10.1.2.3");
    ASSERT_TRUE(socket.ConnectSockAddr(reinterpret_cast<SOCKADDR*>(&target), sizeof(target)));
    ASSERT_TRUE(PumpUntil([&] { return socket.nSends == 2; }));
    ExpectPong(socket.m_hSocket);
}
