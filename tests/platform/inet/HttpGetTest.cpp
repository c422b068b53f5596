// The HTTP GET against pages served by Python's http.server on loopback.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <time.h>

#include <thread>

#include "platform/inet/HttpGet.h"
#include "tests/support/StallServer.h"
#include "tests/support/WebServer.h"

namespace {

long NowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

class HttpGetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = "/tmp/qrw-http-XXXXXX";
        m_dir = mkdtemp(pattern.data());
        // Every byte value, a zero among them: the body must come back as it is.
        for (int i = 0; i < 512; ++i)
            m_binary.push_back(static_cast<unsigned char>(i * 7));
        std::ofstream(m_dir + "/data.bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(m_binary.data()), static_cast<std::streamsize>(m_binary.size()));
        std::filesystem::create_directory(m_dir + "/folder");
        std::ofstream(m_dir + "/folder/index.html") << "<p>in folder</p>";
        m_server = std::make_unique<WebServer>(m_dir);
        ASSERT_NE(m_server->Port(), 0);
    }
    void TearDown() override
    {
        m_server.reset();
        std::filesystem::remove_all(m_dir);
    }

    std::string m_dir;
    std::vector<unsigned char> m_binary;
    std::unique_ptr<WebServer> m_server;
};

TEST_F(HttpGetTest, BodyStatusAndRedirect)
{
    std::vector<unsigned char> bytes;
    long status = 0;
    std::string location;
    ASSERT_TRUE(InetHttpGet(m_server->Url("/data.bin"), 4096, &bytes, &status, &location));
    EXPECT_EQ(status, 200);
    EXPECT_EQ(bytes, m_binary);
    EXPECT_TRUE(location.empty());

    // A missing page is an answer, not a failure: the caller sees its status.
    ASSERT_TRUE(InetHttpGet(m_server->Url("/missing.html"), 4096, &bytes, &status, &location));
    EXPECT_EQ(status, 404);

    // A redirect is not followed: the caller gets the next address, made absolute.
    ASSERT_TRUE(InetHttpGet(m_server->Url("/folder"), 4096, &bytes, &status, &location));
    EXPECT_EQ(status, 301);
    EXPECT_EQ(location, m_server->Url("/folder/"));
}

TEST_F(HttpGetTest, RefusedAndFailedFetches)
{
    struct Case {
        std::string url;
        size_t cap;
        const char* why;
    };
    const Case cases[] = {
        {m_server->Url("/data.bin"), 511, "body one byte over the cap"},
        {m_server->Url("/data.bin"), 0, "no room at all"},
        {"ftp://127.0.0.1:" + std::to_string(m_server->Port()) + "/data.bin", 4096, "not http"},
        {"file://" + m_dir + "/data.bin", 4096, "a local file"},
        {"http://user:pw@127.0.0.1:" + std::to_string(m_server->Port()) + "/data.bin", 4096, "a user part"},
        {"data.bin", 4096, "no scheme"},
        {"", 4096, "empty"},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes = {1, 2, 3};
        long status = 99;
        EXPECT_FALSE(InetHttpGet(c.url, c.cap, &bytes, &status)) << c.why;
        EXPECT_TRUE(bytes.empty()) << c.why;
    }
    // Exactly the cap is accepted.
    std::vector<unsigned char> bytes;
    long status = 0;
    EXPECT_TRUE(InetHttpGet(m_server->Url("/data.bin"), 512, &bytes, &status));
    EXPECT_EQ(bytes.size(), 512u);
}

// A server that never finishes its answer holds a fetch no longer than its total time,
// and a cancel ends it at once, silent or trickling.
TEST(HttpGetStallTest, TotalTimeAndCancelEndEveryFetch)
{
    for (StallServer::Mode mode : {StallServer::Mode::Silent, StallServer::Mode::Trickle}) {
        StallServer server(mode);
        ASSERT_NE(server.Port(), 0);
        std::vector<unsigned char> bytes;
        long status = 0;
        long start = NowMs();
        EXPECT_FALSE(InetHttpGet(server.Url("/"), 1 << 20, &bytes, &status, nullptr, nullptr, 1500));
        long took = NowMs() - start;
        EXPECT_GE(took, 1400);
        EXPECT_LT(took, 5000);
        EXPECT_TRUE(bytes.empty());

        std::atomic<bool> cancel{false};
        std::thread canceller([&cancel, &server] {
            server.WaitAccepted(2, 20000);
            cancel = true;
        });
        start = NowMs();
        EXPECT_FALSE(InetHttpGet(server.Url("/"), 1 << 20, &bytes, &status, nullptr, &cancel));
        took = NowMs() - start;
        canceller.join();
        EXPECT_LT(took, 1000) << "at once, well before the total time";
    }
}

} // namespace
