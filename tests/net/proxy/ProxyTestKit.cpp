#include "tests/net/proxy/ProxyTestKit.h"

#include "net/PacketFlags.h"
#include "platform/win/Clock.h"
#include "tests/net/socket/SocketTestKit.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace proxytest {

namespace {

SOCKET ListenOnLoopback(USHORT* pnPort)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<SOCKADDR*>(&address), sizeof(address));
    listen(s, SOMAXCONN);
    int nLength = sizeof(address);
    getsockname(s, reinterpret_cast<SOCKADDR*>(&address), &nLength);
    *pnPort = ntohs(address.sin_port);
    return s;
}

SOCKET AcceptWithin5s(SOCKET listener)
{
    winsock::fd_set readable{1, {listener}};
    TIMEVAL wait{5, 0};
    if (winsock::select(0, &readable, nullptr, nullptr, &wait) != 1)
        return INVALID_SOCKET;
    return accept(listener, nullptr, nullptr);
}

} // namespace

std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (int v : values)
        bytes += static_cast<char>(v);
    return bytes;
}

std::string PortBytes(USHORT nPort) { return Bytes({nPort >> 8, nPort & 0xFF}); }

std::string Loopback() { return Bytes({127, 0, 0, 1}); }

FakeProxy::FakeProxy(Script script)
{
    m_listener = ListenOnLoopback(&m_nPort);
    m_thread = std::thread([this, script = std::move(script)] {
        SOCKET client = AcceptWithin5s(m_listener);
        if (client == INVALID_SOCKET) {
            ADD_FAILURE() << "the proxy socket never connected to the fake proxy";
            return;
        }
        script(client);
        closesocket(client);
    });
}

FakeProxy::~FakeProxy()
{
    m_thread.join();
    closesocket(m_listener);
}

bool ClientClosed(SOCKET client, LONG nWaitSec)
{
    char byte;
    winsock::fd_set readable{1, {client}};
    TIMEVAL wait{nWaitSec, 0};
    return winsock::select(0, &readable, nullptr, nullptr, &wait) == 1 && recv(client, &byte, 1, 0) <= 0;
}

namespace {

bool PumpWithin(DWORD dwMs, const std::function<bool()>& done)
{
    DWORD dwStart = GetTickCount();
    while (GetTickCount() - dwStart < dwMs) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        if (done())
            return true;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return done();
}

} // namespace

bool PumpUntil(const std::function<bool()>& done) { return PumpWithin(5000, done); }

void PumpFor(DWORD dwMs)
{
    PumpWithin(dwMs, [] { return false; });
}

Peer::Peer() { listener = ListenOnLoopback(&nPort); }

Peer::~Peer() { closesocket(listener); }

SOCKET Peer::Accept() { return AcceptWithin5s(listener); }

void ExpectBytesBothWays(SOCKET tunnel, SOCKET peer)
{
    ASSERT_TRUE(sockettest::RawSendAll(tunnel, "ping"));
    EXPECT_EQ(sockettest::RawRead(peer, 4), "ping");
    ASSERT_TRUE(sockettest::RawSendAll(peer, "pong!"));
    EXPECT_EQ(sockettest::RawRead(tunnel, 5), "pong!");
}

void ExpectFramedExchange(SOCKET tunnel, SOCKET peer)
{
    sockettest::ThreadInbox inbox;
    sockettest::Responder responder(sockettest::Echo);
    CGameSocket client{nullptr, 0, 0, 0};
    CGameServerSocket server{nullptr, 0, 0, 0};
    ASSERT_EQ(client.SelectKey(2, PACKET_CIPHER_AES, 0), 1);
    ASSERT_EQ(server.SelectKey(2, PACKET_CIPHER_AES, 0), 1);
    responder.SetSocket(&server);
    ASSERT_TRUE(server.Attach(peer, nullptr, responder.ThreadId(), FALSE, nullptr, 0, 0, nullptr, 0, 5));
    ASSERT_TRUE(client.Attach(tunnel, nullptr, inbox.ThreadId(), FALSE, CGameSocket::GetGreetingText(),
                              CGameSocket::GetGreetingLength() + 1, 10000, nullptr, 0, 5));

    std::string strBody = "through the proxy";
    NetMsgHeader header{};
    header.dwWantReply = 1;
    NetMsgRecord request = sockettest::Record(777, strBody);
    NetMsgRecord reply{};
    int nTimedOut = -1;
    ASSERT_TRUE(client.SendRequest(&header, &request, &reply, &nTimedOut, 5000, 0, 0, 0, nullptr, 0));
    EXPECT_EQ(reply.dwHead[1], 10u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(reply.pBody), reply.dwBodyLength), strBody);
    FreeMsgRecordBody(&reply);

    std::string strNotice = "and back";
    NetMsgHeader noticeHeader{};
    NetMsgRecord notice = sockettest::Record(55, strNotice);
    ASSERT_TRUE(server.SendRequest(&noticeHeader, &notice, nullptr, nullptr, 0, 0, 0, 0, nullptr, 0));
    sockettest::Notice received;
    ASSERT_TRUE(inbox.Next(received));
    EXPECT_EQ(received.dwId, 55u);
    EXPECT_EQ(received.body, strNotice);
    client.Close();
    server.Close();
}

USHORT FreePort()
{
    USHORT nPort;
    closesocket(ListenOnLoopback(&nPort));
    return nPort;
}

void TempDir::Write(const std::string& strName, const std::string& strText) const
{
    std::ofstream(File(strName)) << strText;
}

ChildProcess::ChildProcess(const std::vector<std::string>& args, const std::string& strLog)
{
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, strLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP); // its own group, ended as a whole
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid;
    if (posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ) == 0)
        m_pid = pid;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess()
{
    if (m_pid <= 0)
        return;
    ::kill(-m_pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            ::kill(-m_pid, SIGKILL); // whatever of its group is left
            return;
        }
        Sleep(20);
    }
    ::kill(-m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
}

bool ChildProcess::Running() const { return m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == 0; }

bool ChildProcess::WaitAccepting(USHORT nPort) const
{
    DWORD dwStart = GetTickCount();
    while (GetTickCount() - dwStart < 10000 && Running()) {
        SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(nPort);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bool bAccepted = connect(s, reinterpret_cast<SOCKADDR*>(&address), sizeof(address)) == 0;
        closesocket(s);
        if (bAccepted)
            return true;
        Sleep(50);
    }
    return false;
}

std::string ReadFile(const std::string& strPath)
{
    std::ifstream file(strPath);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string FindProgram(std::initializer_list<const char*> candidates)
{
    for (const char* pszPath : candidates)
        if (::access(pszPath, X_OK) == 0)
            return pszPath;
    return "";
}

std::unique_ptr<ChildProcess> StartDante(const TempDir& dir, const std::string& strMethod, const std::string& strLog,
                                         USHORT* pnPort)
{
    std::string strDanted = FindProgram({"/usr/sbin/danted", "/usr/sbin/sockd"});
    if (strDanted.empty())
        return nullptr;
    *pnPort = FreePort();
    std::string strConfig = "logoutput: stderr\n"
                            "internal: 127.0.0.1 port = " +
                            std::to_string(*pnPort) +
                            "\n"
                            "external: 127.0.0.1\n"
                            "clientmethod: none\n"
                            "socksmethod: " +
                            strMethod + "\n";
    if (geteuid() == 0)
        strConfig += "user.privileged: root\nuser.unprivileged: nobody\n";
    strConfig += "client pass { from: 127.0.0.0/8 to: 0.0.0.0/0 }\n"
                 "socks pass { from: 127.0.0.0/8 to: 0.0.0.0/0 }\n";
    dir.Write("danted.conf", strConfig);
    auto pChild = std::make_unique<ChildProcess>(
        std::vector<std::string>{strDanted, "-f", dir.File("danted.conf"), "-N", "1", "-p", dir.File("danted.pid")},
        strLog);
    EXPECT_TRUE(pChild->WaitAccepting(*pnPort)) << strDanted << " did not start:\n" << ReadFile(strLog);
    return pChild;
}

} // namespace proxytest
