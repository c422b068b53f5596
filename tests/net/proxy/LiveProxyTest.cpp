// The proxy socket against real proxies started here on loopback ports: Dante (SOCKS4 and
// SOCKS5, with a system account for user/password), tinyproxy (HTTP CONNECT with Basic
// credentials) and OpenSSH's dynamic forwarding (SOCKS4A and SOCKS5 with names the proxy
// resolves).

#include "tests/net/proxy/ProxyTestKit.h"
#include "tests/net/socket/SocketTestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <pwd.h>
#include <unistd.h>

using namespace proxytest;

namespace {

// One way through the proxy to host:port, where the peer answers: raw bytes both ways, then a
// game connection over the tunnel.
void ExpectTunnelTo(Peer& peer, const char* pszHost, USHORT nPort, int nType, USHORT nProxyPort, const char* pszUser,
                    const char* pszPassword, const std::string& strLog)
{
    CSyncProxySocket socket;
    ASSERT_TRUE(socket.ConnectWithTimeout(pszHost, nPort, nType, "127.0.0.1", nProxyPort, pszUser, pszPassword, 10, 0))
        << "type " << nType << ", error " << socket.GetProxyError() << "\n"
        << ReadFile(strLog);
    SOCKET accepted = peer.Accept();
    ASSERT_NE(accepted, INVALID_SOCKET);
    ExpectBytesBothWays(socket.m_hSocket, accepted);
    ExpectFramedExchange(socket.Detach(), accepted);
}

void ExpectTunnel(int nType, USHORT nProxyPort, const char* pszHost, const char* pszUser, const char* pszPassword,
                  const std::string& strLog)
{
    Peer peer;
    ExpectTunnelTo(peer, pszHost, peer.nPort, nType, nProxyPort, pszUser, pszPassword, strLog);
}

void ExpectRefused(int nType, USHORT nProxyPort, const char* pszUser, const char* pszPassword, int nError)
{
    Peer peer;
    CSyncProxySocket socket;
    EXPECT_FALSE(socket.ConnectWithTimeout("127.0.0.1", peer.nPort, nType, "127.0.0.1", nProxyPort, pszUser,
                                           pszPassword, 10, 0));
    EXPECT_EQ(socket.GetProxyError(), nError);
}

bool IsRoot() { return geteuid() == 0; }

class LiveProxy : public sockettest::SocketTest {
protected:
    // Dante with the given client method ("none" or "username").
    std::unique_ptr<ChildProcess> StartDante(const std::string& strMethod, USHORT* pnPort)
    {
        return proxytest::StartDante(m_dir, strMethod, Log(), pnPort);
    }

    std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& args, USHORT nPort)
    {
        auto pChild = std::make_unique<ChildProcess>(args, Log());
        EXPECT_TRUE(pChild->WaitAccepting(nPort)) << args[0] << " did not start:\n" << ReadFile(Log());
        return pChild;
    }

    std::string Log() const { return m_dir.File("proxy.log"); }

    TempDir m_dir;
};

// A system account for Dante's username method, removed at the end.
class SystemAccount {
public:
    SystemAccount()
        : m_strName("qrwpx" + std::to_string(getpid())), m_strPassword("Pw-" + std::to_string(getpid()) + "-x")
    {
        m_bMade = std::system(("useradd -M -N -s /usr/sbin/nologin " + m_strName + " 2>/dev/null").c_str()) == 0 &&
                  std::system(("echo '" + m_strName + ":" + m_strPassword + "' | chpasswd").c_str()) == 0;
    }
    ~SystemAccount()
    {
        if (m_bMade)
            std::system(("userdel " + m_strName + " 2>/dev/null").c_str());
    }
    bool Made() const { return m_bMade; }
    const char* Name() const { return m_strName.c_str(); }
    const char* Password() const { return m_strPassword.c_str(); }

private:
    std::string m_strName, m_strPassword;
    bool m_bMade = false;
};

} // namespace

TEST_F(LiveProxy, DanteSocks4AndSocks5)
{
    USHORT nPort = 0;
    auto pDante = StartDante("none", &nPort);
    if (!pDante)
        GTEST_SKIP() << "dante-server (danted) is not installed";
    ExpectTunnel(PROXYTYPE_SOCKS4, nPort, "127.0.0.1", nullptr, nullptr, Log());
    ExpectTunnel(PROXYTYPE_SOCKS5, nPort, "127.0.0.1", nullptr, nullptr, Log());
    ExpectTunnel(PROXYTYPE_SOCKS5, nPort, "localhost", nullptr, nullptr, Log());
}

TEST_F(LiveProxy, DanteSocks5UserPassword)
{
    if (FindProgram({"/usr/sbin/danted", "/usr/sbin/sockd"}).empty())
        GTEST_SKIP() << "dante-server (danted) is not installed";
    if (!IsRoot())
        GTEST_SKIP() << "Dante checks user and password against a system account, which only root can create here";
    SystemAccount account;
    ASSERT_TRUE(account.Made()) << "useradd or chpasswd failed";
    USHORT nPort = 0;
    auto pDante = StartDante("username", &nPort);
    ASSERT_TRUE(pDante);
    ExpectTunnel(PROXYTYPE_SOCKS5, nPort, "127.0.0.1", account.Name(), account.Password(), Log());
    ExpectRefused(PROXYTYPE_SOCKS5, nPort, account.Name(), "wrong password", PROXYERROR_AUTHFAILED);
    ExpectRefused(PROXYTYPE_SOCKS5, nPort, nullptr, nullptr, PROXYERROR_NOMETHOD);
}

TEST_F(LiveProxy, TinyproxyHttpConnectWithBasicCredentials)
{
    std::string strTinyproxy = FindProgram({"/usr/bin/tinyproxy", "/usr/sbin/tinyproxy"});
    if (strTinyproxy.empty())
        GTEST_SKIP() << "tinyproxy is not installed";
    // Long enough that a Base64 text with line breaks would break the header.
    const std::string strUser = "alice", strPassword = "s3cretWithALongTail0123456789abcdefghijklmnopqrstuvwxyz";
    USHORT nPort = FreePort();
    m_dir.Write("tinyproxy.conf", "Port " + std::to_string(nPort) +
                                      "\nListen 127.0.0.1\nTimeout 30\n"
                                      "MaxClients 10\nAllow 127.0.0.1\nLogLevel Info\n"
                                      "BasicAuth " +
                                      strUser + " " + strPassword + "\n");
    auto pProxy = Start({strTinyproxy, "-d", "-c", m_dir.File("tinyproxy.conf")}, nPort);
    ExpectTunnel(PROXYTYPE_HTTP11, nPort, "127.0.0.1", strUser.c_str(), strPassword.c_str(), Log());
    ExpectTunnel(PROXYTYPE_HTTP11, nPort, "localhost", strUser.c_str(), strPassword.c_str(), Log());
    ExpectRefused(PROXYTYPE_HTTP11, nPort, strUser.c_str(), "wrong", PROXYERROR_REQUESTFAILED);
    ExpectRefused(PROXYTYPE_HTTP11, nPort, nullptr, nullptr, PROXYERROR_REQUESTFAILED);
}

// ssh -D hands the name to sshd, which resolves it. "::1" does not resolve here (IPv4 only), so
// the name goes to the proxy; sshd reaches [::1] at the ssh client's own forwarding (-L), which
// leads to the IPv4 peer.
TEST_F(LiveProxy, SshDynamicForwardingResolvesNamesForSocks4aAndSocks5)
{
    std::string strSshd = FindProgram({"/usr/sbin/sshd"});
    std::string strSsh = FindProgram({"/usr/bin/ssh"});
    std::string strKeygen = FindProgram({"/usr/bin/ssh-keygen"});
    if (strSshd.empty() || strSsh.empty() || strKeygen.empty())
        GTEST_SKIP() << "openssh-server or openssh-client is not installed";
    const char kIpv6Loopback[] = "::1";
    ULONG nAddress;
    ASSERT_FALSE(CAsyncSocket::ResolveHost(kIpv6Loopback, &nAddress));

    for (const char* pszKey : {"host_key", "user_key"})
        ASSERT_EQ(std::system((strKeygen + " -q -t ed25519 -N '' -f " + m_dir.File(pszKey)).c_str()), 0);
    ASSERT_EQ(std::system(("cp " + m_dir.File("user_key.pub") + " " + m_dir.File("authorized_keys")).c_str()), 0);
    if (IsRoot())
        std::system("mkdir -p -m 755 /run/sshd"); // sshd's privilege separation folder
    USHORT nSshdPort = FreePort();
    m_dir.Write("sshd_config", "ListenAddress 127.0.0.1:" + std::to_string(nSshdPort) +
                                   "\n"
                                   "HostKey " +
                                   m_dir.File("host_key") +
                                   "\n"
                                   "AuthorizedKeysFile " +
                                   m_dir.File("authorized_keys") +
                                   "\n"
                                   "PasswordAuthentication no\nKbdInteractiveAuthentication no\nUsePAM no\n"
                                   "StrictModes no\nPermitRootLogin prohibit-password\nAllowTcpForwarding yes\n"
                                   "PidFile none\n");
    auto pSshd = std::make_unique<ChildProcess>(
        std::vector<std::string>{strSshd, "-D", "-e", "-f", m_dir.File("sshd_config")}, m_dir.File("sshd.log"));
    ASSERT_TRUE(pSshd->WaitAccepting(nSshdPort)) << ReadFile(m_dir.File("sshd.log"));

    const passwd* pUser = getpwuid(geteuid());
    ASSERT_TRUE(pUser);
    Peer peer;
    USHORT nPort = FreePort(), nBridgePort = FreePort();
    auto pSsh = Start({strSsh,
                       "-N",
                       "-D",
                       "127.0.0.1:" + std::to_string(nPort),
                       "-L",
                       "[::1]:" + std::to_string(nBridgePort) + ":127.0.0.1:" + std::to_string(peer.nPort),
                       "-p",
                       std::to_string(nSshdPort),
                       "-i",
                       m_dir.File("user_key"),
                       "-F",
                       "/dev/null",
                       "-o",
                       "StrictHostKeyChecking=no",
                       "-o",
                       "UserKnownHostsFile=/dev/null",
                       "-o",
                       "BatchMode=yes",
                       "-o",
                       "IdentitiesOnly=yes",
                       "-o",
                       "ExitOnForwardFailure=yes",
                       "-o",
                       "LogLevel=ERROR",
                       std::string(pUser->pw_name) + "@127.0.0.1"},
                      nPort);
    for (int nType : {PROXYTYPE_SOCKS4A, PROXYTYPE_SOCKS5})
        ExpectTunnelTo(peer, kIpv6Loopback, nBridgePort, nType, nPort, nullptr, nullptr, m_dir.File("sshd.log"));
    ExpectTunnel(PROXYTYPE_SOCKS4A, nPort, "127.0.0.1", nullptr, nullptr, m_dir.File("sshd.log"));
}
