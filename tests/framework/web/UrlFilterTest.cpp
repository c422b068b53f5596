// The host filter and the query helper, over real whitelist files.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "framework/web/UrlFilter.h"
#include "tests/framework/web/WhitelistFile.h"

namespace {

const uint8_t kKey[16] = {7, 1, 9, 3, 5, 8, 2, 6, 4, 0, 11, 15, 13, 12, 14, 10};

class UrlFilterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = "/tmp/qrw-url-XXXXXX";
        m_dir = mkdtemp(pattern.data());
        m_list = m_dir + "/domain.dat";
        WriteKey(kKey);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    void WriteKey(const uint8_t* key, size_t size = 16) { WriteWhitelistKey(m_dir, key, size); }
    void WriteList(const std::vector<std::string>& hosts, const std::string& tail = "")
    {
        WriteWhitelistHosts(m_list, kKey, hosts, tail);
    }

    std::string m_dir;
    std::string m_list;
};

TEST_F(UrlFilterTest, AppendQueryPicksTheSeparator)
{
    struct Case {
        const char* address;
        const char* query;
        const char* expected;
    };
    const Case cases[] = {
        {"http://w.x.y/page", "uid=5&sign=ab", "http://w.x.y/page?uid=5&sign=ab"},
        {"http://w.x.y/page?a=1", "uid=5&sign=ab", "http://w.x.y/page?a=1&uid=5&sign=ab"},
        {"http://w.x.y/page", "", "http://w.x.y/page"},
        {"", "q=1", "?q=1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppendQuery(c.address, c.query), c.expected) << c.address;
}

TEST_F(UrlFilterTest, HostsAreMatchedAsTheFilterReadsThem)
{
    WriteList({"x.y", "Exact.Host", "a.b:8080", "lxfapp:"});
    struct Case {
        const char* address;
        int allowed;
    };
    const Case cases[] = {
        {"http://x.y/", 1},         // exact host
        {"http://w.x.y/page", 1},   // one label less
        {"http://v.w.x.y/page", 1}, // the last two labels
        {"http://u.v.w.x.y/", 1},   // any depth: the last two labels
        {"http://w.z.q/", 0},       // not listed at all
        {"HTTP://W.X.Y/INDEX", 1},  // prefix and host in capitals
        {"w.x.y/page", 1},          // no prefix: checked on w.x.y
        {"http://exact.host", 1},   // entries are lower-cased on reading
        {"http://sub.exact.host", 1},
        {"http://w.a.b:8080/", 1}, // the port narrows the match
        {"http://w.a.b/", 0},
        {"http://w.x.y:8080/", 0},
        {"https://w.x.y/", 0}, // only http:// is stripped
        {"javascript:void(0)", 1},
        {"JavaScript:go()", 1},
        {"about:blank", 0},
        {"file:///etc/passwd", 0},
        {"http://", 0}, // no host
        {"http:///x.y", 0},
        {"lxfapp://memberclose/", 1}, // host "lxfapp:" is an exact entry
        {"x.evil.example", 0},
        // Bypasses of a host parse that stops only at '/':
        {"http://evil.example?.x.y", 0},
        {"http://evil.example#.x.y", 0},
        {"http://evil.example\\.x.y", 0},
        {"http://x.y@evil.example/", 0}, // user information
        {"http://user:pw@w.x.y/", 0},
        {"http://evil.example/?.x.y", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsUrlAllowed(c.address, m_list), c.allowed) << c.address;
}

TEST_F(UrlFilterTest, WhitelistFileShapes)
{
    std::vector<std::string> list;
    EXPECT_EQ(LoadWhitelist(m_list, list), 0); // missing file
    EXPECT_EQ(IsUrlAllowed("http://x.y/", m_list), 0);
    EXPECT_EQ(IsUrlAllowed("javascript:x()", m_list), 1); // even without a file

    WriteList({"x.y", "m.n"}, std::string(2, 'z')); // 130 bytes: the tail is ignored
    list.clear();
    EXPECT_EQ(LoadWhitelist(m_list, list), 2);
    EXPECT_EQ(list, (std::vector<std::string>{"x.y", "m.n"}));

    WriteList({std::string(64, 'q')}); // no zero byte: 64 bytes of text
    list.clear();
    ASSERT_EQ(LoadWhitelist(m_list, list), 1);
    EXPECT_EQ(list[0], std::string(64, 'q'));

    WriteList({});
    EXPECT_EQ(IsUrlAllowed("http://x.y/", m_list), 0); // an empty list refuses

    // The list is read at every call: a new file counts at once.
    WriteList({"x.y"});
    EXPECT_EQ(IsUrlAllowed("http://x.y/", m_list), 1);

    // Without its key (or with a key of the wrong size) the list cannot be read.
    std::filesystem::remove(m_dir + "/domainkey.dat");
    EXPECT_EQ(IsUrlAllowed("http://x.y/", m_list), 0);
    WriteKey(kKey, 15);
    EXPECT_EQ(IsUrlAllowed("http://x.y/", m_list), 0);
}

// The list and its key are files from outside: neither is waited on when it is a FIFO, the
// key is taken only owner-only, and a list longer than any hall's is refused unread.
TEST_F(UrlFilterTest, HostileListAndKeyFilesAreRefusedAtOnce)
{
    const std::string key = m_dir + "/domainkey.dat";
    const std::vector<std::string> most(4096, "x.y");
    const struct {
        const char* what;
        std::function<void()> make;
        int hosts;
    } cases[] = {
        {"a FIFO for the list", [&] { ASSERT_EQ(mkfifo(m_list.c_str(), 0600), 0); }, 0},
        {"a folder for the list", [&] { std::filesystem::create_directory(m_list); }, 0},
        {"a FIFO for the key",
         [&] {
             WriteList({"x.y"});
             std::filesystem::remove(key);
             ASSERT_EQ(mkfifo(key.c_str(), 0600), 0);
         },
         0},
        {"a key others may read",
         [&] {
             WriteList({"x.y"});
             chmod(key.c_str(), 0644);
         },
         0},
        {"a key the group may read",
         [&] {
             WriteList({"x.y"});
             chmod(key.c_str(), 0640);
         },
         0},
        {"the largest list", [&] { WriteList(most); }, 4096},
        {"one record more", [&] { WriteList(most, std::string(WHITELIST_RECORD_SIZE, 'z')); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(m_list);
        std::filesystem::remove(key);
        WriteKey(kKey);
        c.make();
        std::vector<std::string> list;
        EXPECT_EQ(LoadWhitelist(m_list, list), c.hosts);
    }
}

} // namespace
