// The server's listener out of descriptors (a low RLIMIT_NOFILE set on the running server):
// each failed accept pauses twice as long as the one before, up to a second, instead of
// spinning, and the server takes connections again once it has descriptors.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include "platform/win/Clock.h"
#include "tests/standins/ServerFixture.h"

#include <filesystem>
#include <set>

namespace {

class AcceptBackOffTest : public gstest::ServerFixture {};

TEST_F(AcceptBackOffTest, AnAcceptOutOfDescriptorsPausesLongerEachTimeAndTheServerServesAgain)
{
#if defined(__SANITIZE_ADDRESS__)
    // UBSan checks an object of a type new to it through a pipe, which a process out of
    // descriptors cannot make: it would stop the server at its first new object.
    GTEST_SKIP() << "the sanitizers' own checks need descriptors";
#endif
    Start("[Room]\nID=307\nTable=12\n[Server]\nMajor=3\nMinor=1\n[Seat3]\nUserID=70011\nName=甲\n");
    const int pid = m_server->Pid();
    rlimit before{};
    ASSERT_EQ(prlimit(pid, RLIMIT_NOFILE, nullptr, &before), 0);
    // The lowest descriptor number it does not use is the limit: it can open none more.
    std::set<int> used;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd"))
        used.insert(std::stoi(entry.path().filename().string()));
    rlim_t nFree = 0;
    while (used.count(static_cast<int>(nFree)))
        ++nFree;
    const rlimit none{nFree, before.rlim_max};
    ASSERT_EQ(prlimit(pid, RLIMIT_NOFILE, &none, nullptr), 0);

    // An accept already waiting holds the descriptor it took before: a connection lets it
    // return, and every accept after it fails at once.
    const SOCKET s = ConnectBare();
    ASSERT_NE(s, INVALID_SOCKET);
    ASSERT_NE(m_server->Wait("accept failed code=10024 pause=10"), "") << m_server->All();
    const uint64_t nFirstMs = GetTickCount64();
    ASSERT_NE(m_server->Wait("accept failed code=10024 pause=1000"), "") << m_server->All();
    // 10 + 20 + ... + 640 ms of pauses lie between the two lines; a spin would take none.
    EXPECT_GE(GetTickCount64() - nFirstMs, 600u);
    EXPECT_NE(m_server->Wait("accept failed code=10024 pause=1000"), "") << "the pause grows no further";

    ASSERT_EQ(prlimit(pid, RLIMIT_NOFILE, &before, nullptr), 0);
    closesocket(s);
    Enter(70011, 3);
    EXPECT_NE(m_server->Wait("accept works again"), "") << m_server->All();
    EXPECT_NE(m_server->Wait("entered uid=70011"), "") << m_server->All();
}

} // namespace
