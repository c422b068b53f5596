#include "net/ProxyRequests.h"

#include "tests/net/proxy/ProxyTestKit.h"

#include <gtest/gtest.h>

using proxytest::Bytes;

namespace {

std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

const ULONG kAddress = htonl(0x7F000001);
const USHORT kPort = htons(8080);

} // namespace

TEST(ProxyRequests, Socks4ByAddressAndByName)
{
    EXPECT_EQ(Text(BuildSocks4Request(1, kPort, kAddress, "ignored")), Bytes({4, 1, 0x1F, 0x90, 127, 0, 0, 1, 0}));
    EXPECT_EQ(Text(BuildSocks4Request(2, kPort, kAddress, "")), Bytes({4, 2, 0x1F, 0x90, 127, 0, 0, 1, 0}));
    // 4A: 0.0.0.1, the empty user id, then the name with its zero.
    EXPECT_EQ(Text(BuildSocks4Request(1, kPort, 0, "example.org")),
              Bytes({4, 1, 0x1F, 0x90, 0, 0, 0, 1, 0}) + std::string("example.org", 12));
}

TEST(ProxyRequests, Socks5GreetingAuthAndRequest)
{
    EXPECT_EQ(Text(BuildSocks5Greeting(false)), Bytes({5, 1, 0}));
    EXPECT_EQ(Text(BuildSocks5Greeting(true)), Bytes({5, 2, 2, 0}));

    std::vector<uint8_t> request;
    ASSERT_TRUE(BuildSocks5Auth("bob", "pw", request));
    EXPECT_EQ(Text(request), Bytes({1, 3}) + "bob" + Bytes({2}) + "pw");
    std::string str255(255, 'u'), str256(256, 'u');
    ASSERT_TRUE(BuildSocks5Auth(str255, str255, request));
    EXPECT_EQ(request.size(), 1u + 1 + 255 + 1 + 255);
    EXPECT_FALSE(BuildSocks5Auth(str256, "pw", request));
    EXPECT_FALSE(BuildSocks5Auth("bob", str256, request));
    EXPECT_FALSE(BuildSocks5Auth("", "pw", request));

    ASSERT_TRUE(BuildSocks5Request(1, kPort, kAddress, "", request));
    EXPECT_EQ(Text(request), Bytes({5, 1, 0, 1, 127, 0, 0, 1, 0x1F, 0x90}));
    ASSERT_TRUE(BuildSocks5Request(2, kPort, 0, "host", request));
    EXPECT_EQ(Text(request), Bytes({5, 2, 0, 3, 4}) + "host" + Bytes({0x1F, 0x90}));
    ASSERT_TRUE(BuildSocks5Request(1, kPort, 0, str255, request));
    EXPECT_EQ(request.size(), 7u + 255);
    EXPECT_FALSE(BuildSocks5Request(1, kPort, 0, str256, request));
    EXPECT_FALSE(BuildSocks5Request(1, kPort, 0, "", request));
}

TEST(ProxyRequests, Socks5ReplyLengthByAddressType)
{
    struct Case {
        int nType, nFirst;
        DWORD nLength;
    } cases[] = {{1, 127, 10}, {3, 10, 17}, {3, 0, 7}, {3, 255, 262}, {4, 0x20, 22}, {0, 0, 0}, {2, 0, 0}, {5, 0, 0}};
    for (const Case& c : cases) {
        uint8_t head[SOCKS5_REPLY_HEAD] = {5, 0, 0, static_cast<uint8_t>(c.nType), static_cast<uint8_t>(c.nFirst)};
        EXPECT_EQ(Socks5ReplyLength(head), c.nLength) << c.nType << " " << c.nFirst;
    }
}

TEST(ProxyRequests, BasicCredentialsAreStandardBase64)
{
    struct Case {
        const char* pszUser;
        const char* pszPassword;
        const char* pszText;
    } cases[] = {
        {"Aladdin", "open sesame", "QWxhZGRpbjpvcGVuIHNlc2FtZQ=="},
        {"a", "", "YTo="},
        {"ab", "", "YWI6"}, // a length divisible by 3 has no '='
        {"", "", "Og=="},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EncodeBasicCredentials(c.pszUser, c.pszPassword), c.pszText) << c.pszUser;
    // Long credentials stay on one line.
    std::string strLong = EncodeBasicCredentials(std::string(100, 'u'), std::string(100, 'p'));
    EXPECT_EQ(strLong.size(), (201u + 2) / 3 * 4);
    EXPECT_EQ(strLong.find_first_of("\r\n"), std::string::npos);
}

TEST(ProxyRequests, HttpHostCharacters)
{
    struct Case {
        std::string strHost;
        bool bValid;
    } cases[] = {
        {"game.example.com", true},
        {"10.0.0.7", true},
        {"my_host-1", true},
        {"", false},
        {"a b", false},
        {"host\r\nX-Evil: 1", false},
        {"host:80", false},
        {"host/path", false},
        {std::string(255, 'h'), true},
        {std::string(256, 'h'), false},
        {"h\xD6\xD0", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidHttpHost(c.strHost), c.bValid) << c.strHost;
}

TEST(ProxyRequests, HttpConnectCarriesCredentialsOnlyForTheProxy)
{
    EXPECT_EQ(BuildHttpConnect("game.example.com", 6000, false, "", ""),
              "CONNECT game.example.com:6000 HTTP/1.1\r\nHost: game.example.com:6000\r\n\r\n");
    EXPECT_EQ(BuildHttpConnect("10.0.0.7", 443, true, "Aladdin", "open sesame"),
              "CONNECT 10.0.0.7:443 HTTP/1.1\r\nHost: 10.0.0.7:443\r\n"
              "Proxy-Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n\r\n");
}
