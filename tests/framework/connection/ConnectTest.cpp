// Connecting: the proxy settings, the greeting, direct and proxy failures, and one live
// connection through Dante.

#include "tests/framework/connection/ConnectionTestKit.h"
#include "tests/net/proxy/ProxyTestKit.h"

#include "net/Log.h"
#include "net/Support.h"
#include "platform/win/Path.h"

#include <filesystem>
#include <unistd.h>

using namespace conntest;
using proxytest::TempDir;

class Connect : public ConnectionTest {
protected:
    // Loads a PROXY section written as the hall writes it.
    void LoadProxy(const std::string& strSection)
    {
        m_dir.Write("ZeveZiva.ini", strSection);
        m_connection.LoadProxySettings(m_dir.File("ZeveZiva.ini").c_str());
    }

    TempDir m_dir;
};

TEST_F(Connect, ProxySettings)
{
    struct Case {
        const char* pszName;
        std::string section;
        int nNeed, nPort, nType;
        std::string strHost;
    };
    const std::string longHost(40, 'h');
    const std::vector<Case> cases = {
        {"no section", "", 0, 1080, 3, ""},
        {"need only", "[PROXY]\nNeed=1\nHost=proxy.example\n", 1, 1080, 3, "proxy.example"},
        {"every key", "[PROXY]\nNeed=1\nPort=3128\nSock=4\nHost=10.0.0.8\nUser=alice\npwd=secret\n", 1, 3128, 4,
         "10.0.0.8"},
        {"host too long", "[PROXY]\nNeed=0\nHost=" + longHost + "\n", 0, 1080, 3, longHost.substr(0, 31)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        LoadProxy(c.section);
        EXPECT_EQ(m_connection.GetNeedProxy(), c.nNeed);
        EXPECT_EQ(m_connection.GetProxyPort(), c.nPort);
        EXPECT_EQ(m_connection.GetProxyType(), c.nType);
        EXPECT_EQ(m_connection.GetProxyHost(), c.strHost);
    }
}

// The greeting goes first with its zero; a second connect drops the first connection; the
// last server is kept. Without Need the proxy host is ignored.
TEST_F(Connect, GreetingAndReconnect)
{
    LoadProxy("[PROXY]\nNeed=0\nHost=127.0.0.1\nPort=1\n");
    m_connection.UseCipherKey2();
    sockettest::RawListener first, second;
    int nFlag = 0;
    ASSERT_TRUE(m_connection.Connect("", "127.0.0.1", first.nPort, &nFlag));
    SOCKET a = first.Accept();
    EXPECT_EQ(sockettest::RawRead(a, 25), sockettest::Greeting());
    ASSERT_TRUE(m_connection.Connect("name", "127.0.0.1", second.nPort, &nFlag));
    SOCKET b = second.Accept();
    EXPECT_EQ(sockettest::RawRead(b, 25), sockettest::Greeting());
    EXPECT_EQ(sockettest::RawRead(a, 1), ""); // the first connection ended
    EXPECT_EQ(nFlag, 0);
    EXPECT_EQ(m_connection.GetLastServer().nPort, second.nPort);
    EXPECT_STREQ(m_connection.GetLastServer().szName, "name");
    EXPECT_STREQ(m_connection.GetLastServer().szHost, "127.0.0.1");
    closesocket(a);
    closesocket(b);
}

// A direct failure leaves the caller's flag alone; a proxy failure sets it. Neither puts the
// proxy password into the log.
TEST_F(Connect, FailuresAndTheFlag)
{
    const std::string strLogName = "ConnectSecrets" + std::to_string(getpid()) + "_";
    LogInit(strLogName.c_str(), LOG_FLAG_FILE | LOG_FLAG_CRLF);
    USHORT nClosed = proxytest::FreePort();
    int nFlag = 7;
    EXPECT_FALSE(m_connection.Connect("", "127.0.0.1", nClosed, &nFlag));
    EXPECT_EQ(nFlag, 7);

    LoadProxy("[PROXY]\nNeed=1\nSock=3\nHost=127.0.0.1\nPort=" + std::to_string(nClosed) +
              "\nUser=bob\npwd=Pr0xySecret\n");
    nFlag = 0;
    DWORD dwStart = GetTickCount();
    EXPECT_FALSE(m_connection.Connect("", "127.0.0.1", 9, &nFlag));
    EXPECT_LT(GetTickCount() - dwStart, 10000u);
    EXPECT_EQ(nFlag, 1);
    EXPECT_FALSE(m_connection.IsConnected());
    std::string strError;
    m_connection.TakeFromSafeBox(strError, 100, 97531); // not connected
    LogPrintf("end of the test");
    LogExit();

    char szDir[SUPPORT_MAX_PATH];
    GetModuleDir(szDir);
    std::string strDir;
    ASSERT_TRUE(MapPath(szDir, strDir));
    int nLogs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(strDir)) {
        if (entry.path().filename().string().rfind(strLogName, 0) != 0)
            continue;
        std::string strText = proxytest::ReadFile(entry.path().string());
        EXPECT_NE(strText.find("end of the test"), std::string::npos);
        EXPECT_EQ(strText.find("Pr0xySecret"), std::string::npos);
        EXPECT_EQ(strText.find("97531"), std::string::npos);
        std::filesystem::remove(entry.path());
        ++nLogs;
    }
    EXPECT_EQ(nLogs, 1);
}

// Through a real SOCKS5 proxy: the tunnel carries the greeting and then a request and its reply.
TEST_F(Connect, ThroughDante)
{
    TempDir dante;
    USHORT nProxyPort = 0;
    auto pDante = proxytest::StartDante(dante, "none", dante.File("dante.log"), &nProxyPort);
    if (!pDante)
        GTEST_SKIP() << "dante-server (danted) is not installed";
    LoadProxy("[PROXY]\nNeed=1\nSock=3\nHost=127.0.0.1\nPort=" + std::to_string(nProxyPort) + "\n");

    proxytest::Peer peer;
    CGameServerSocket server(nullptr, 0, 0, 0);
    sockettest::Responder responder(sockettest::Echo);
    m_connection.UseCipherKey2();
    server.SelectKey(2, 0x100, 0);
    int nFlag = 0;
    ASSERT_TRUE(m_connection.Connect("", "127.0.0.1", peer.nPort, &nFlag))
        << proxytest::ReadFile(dante.File("dante.log"));
    SOCKET accepted = peer.Accept();
    ASSERT_NE(accepted, INVALID_SOCKET);
    responder.SetSocket(&server);
    ASSERT_TRUE(server.Attach(accepted, nullptr, responder.ThreadId(), FALSE, nullptr, 0, 0, nullptr, 0, 5));

    std::string strError, body = "through the tunnel";
    DWORD nLength = static_cast<DWORD>(body.size()), dwCode = 0;
    BYTE* pReply = nullptr;
    ASSERT_TRUE(m_connection.ProcessRequest(strError, 201999, &nLength, body.data(), &dwCode, &pReply, 1));
    EXPECT_EQ(dwCode, REPLY_OK);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(pReply), nLength), body);
    CGameConnection::FreeReply(pReply);
    m_connection.Close();
    server.Close();
}
