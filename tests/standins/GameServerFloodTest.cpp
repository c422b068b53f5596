// Connections of the test's own write valid frames to the real game server as fast as their
// sockets take them, greeted only or entered as watchers, while a quiet player at the table
// asks again and again: every request is answered, and in the Release tree 99 in 100 within
// 100 ms (the worst is printed: on a loaded machine one answer may wait for the scheduler).

#include <gtest/gtest.h>

#include "framework/protocol/RequestBodies.h"
#include "framework/protocol/RequestIds.h"
#include "tests/standins/ServerFixture.h"
#include "tests/support/BoundedWait.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <time.h>

namespace {

constexpr int kRoom = 307;
constexpr int kTable = 12;
constexpr int kChair = 3;
constexpr int kQuietPlayer = 70011;
constexpr int kFirstWatcher = 70031;
constexpr int kWatchers = 8;
constexpr uint64_t kUnderWay = 2u << 20; // bytes a flooder wrote

// The quiet player sits on his chair; eight watchers watch it.
std::string Room()
{
    const std::string chair = std::to_string(kChair);
    std::string room = "[Room]\nID=" + std::to_string(kRoom) +
                       "\nTitle=五人牌\nOptions=0x4\nConfigs=0xC0\nTable=" + std::to_string(kTable) +
                       "\n[Server]\nMajor=3\nMinor=1\n[Seat" + chair + "]\nUserID=" + std::to_string(kQuietPlayer) +
                       "\nName=甲\nSilver=5000\n";
    for (int i = 0; i < kWatchers; ++i)
        room += "[Watcher" + std::to_string(i) + "]\nUserID=" + std::to_string(kFirstWatcher + i) + "\nName=看客" +
                std::to_string(i) + "\nChair=" + chair + "\n";
    return room;
}

uint64_t NowUs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000u + static_cast<uint64_t>(now.tv_nsec) / 1000u;
}

std::string Bytes(const void* p, size_t n) { return std::string(static_cast<const char*>(p), n); }

// A connection that greets, enters as a watcher when it has a user id, and then writes one
// block of chat frames over and over, never pausing and never reading, until it is stopped.
class Flooder {
public:
    // s is connected to the server and now the flooder's.
    Flooder(SOCKET s, int nWatcher) : m_s(s)
    {
        std::string start = sockettest::Greeting();
        if (nWatcher) {
            EnterHead enter{};
            enter.nUserId = nWatcher;
            enter.nRoomId = kRoom;
            enter.nTableNo = kTable;
            enter.nChairNo = kChair;
            enter.bLookOn = 1;
            start += Message(REQ_ENTER_GAME, Bytes(&enter, sizeof enter), 1);
        }
        ChatBody line{};
        line.head = RequestHead{nWatcher, kRoom, kTable, kChair};
        std::strcpy(line.szText, "flood");
        while (m_block.size() < 64 * 1024)
            m_block += Message(REQ_CHAT, Bytes(&line, sizeof line), 0);
        bOk = m_s != INVALID_SOCKET && sockettest::RawSendAll(m_s, start);
    }
    ~Flooder()
    {
        Stop();
        if (m_s != INVALID_SOCKET)
            closesocket(m_s);
    }
    Flooder(const Flooder&) = delete;
    Flooder& operator=(const Flooder&) = delete;

    void Start()
    {
        m_thread = std::thread([this] {
            for (size_t nAt = 0; !m_bStop.load();) {
                const int n = send(m_s, m_block.data() + nAt, static_cast<int>(m_block.size() - nAt), 0);
                if (n <= 0)
                    return;
                m_nWritten += static_cast<uint64_t>(n);
                nAt = (nAt + static_cast<size_t>(n)) % m_block.size();
            }
        });
    }
    // A send that waits for room ends with the shutdown.
    void Stop()
    {
        m_bStop = true;
        shutdown(m_s, SD_BOTH);
        if (m_thread.joinable())
            m_thread.join();
    }
    uint64_t Written() const { return m_nWritten.load(); }

    bool bOk = false;

private:
    std::string Message(DWORD dwId, const std::string& body, DWORD dwWantReply)
    {
        ++m_nMessages;
        return sockettest::Frame(FRAME_KIND_MESSAGE, m_nMessages, m_nMessages, 1, 1, dwWantReply,
                                 sockettest::Coded(dwId, body));
    }

    SOCKET m_s;
    DWORD m_nMessages = 0;
    std::string m_block;
    std::atomic<bool> m_bStop{false};
    std::atomic<uint64_t> m_nWritten{0};
    std::thread m_thread;
};

// The quiet player's answer times, in microseconds, sorted.
struct AnswerTimes {
    std::vector<uint64_t> us;
    int nLost = 0;
    uint64_t At(double fraction) const
    {
        return us[std::min(us.size() - 1, static_cast<size_t>(fraction * us.size()))];
    }
};

class GameServerFloodTest : public gstest::ServerFixture {
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        Start(Room());
        if (m_server->nPort)
            m_pPlayer = &Enter(kQuietPlayer, kChair).conn;
    }

    // Asks while the flood runs: kAnswers requests, one after the other's answer.
    AnswerTimes Ask()
    {
        constexpr int kAnswers = 400;
        AnswerTimes times;
        for (int i = 0; i < kAnswers; ++i) {
            const uint64_t nStart = NowUs();
            if (m_pPlayer->RequestTableInfo())
                times.us.push_back(NowUs() - nStart);
            else
                ++times.nLost;
        }
        std::sort(times.us.begin(), times.us.end());
        return times;
    }

    conntest::TestConnection* m_pPlayer = nullptr;
};

TEST_F(GameServerFloodTest, AQuietPlayerIsAnsweredAtOnceWhileOthersFlood)
{
    struct Case {
        const char* name;
        int nFlooders;
        bool bWatchers; // entered as watchers; else greeted only, with no user id
    };
    const Case cases[] = {
        {"one greeted flooder", 1, false},
        {"8 greeted flooders", 8, false},
        {"8 entered watchers", kWatchers, true},
    };
    ASSERT_NE(m_pPlayer, nullptr) << m_server->All();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<Flooder>> flooders;
        for (int i = 0; i < c.nFlooders; ++i) {
            const int nWatcher = c.bWatchers ? kFirstWatcher + i : 0;
            flooders.push_back(std::make_unique<Flooder>(ConnectBare(), nWatcher));
            ASSERT_TRUE(flooders.back()->bOk);
            if (c.bWatchers) {
                ASSERT_NE(m_server->Wait("entered uid=" + std::to_string(nWatcher)), "") << m_server->All();
            }
        }
        for (auto& f : flooders)
            f->Start();
        // Past the socket buffers: the server reads each flood.
        ASSERT_EQ(qrwtest::WaitFor("every flood under way",
                                   [&] {
                                       return std::all_of(flooders.begin(), flooders.end(),
                                                          [](auto& f) { return f->Written() >= kUnderWay; });
                                   }),
                  "");
        std::vector<uint64_t> before;
        for (auto& f : flooders)
            before.push_back(f->Written());
        const AnswerTimes times = Ask();
        // The server goes on reading every flood: none was cut or left unread. A socket's
        // buffers let a flooder write in bursts a second or two apart when the server is slow.
        const auto stopped = [&] {
            std::string which;
            for (size_t i = 0; i < flooders.size(); ++i)
                if (flooders[i]->Written() <= before[i])
                    which += " " + std::to_string(i);
            return which;
        };
        EXPECT_EQ(qrwtest::WaitFor("every flood read on", [&] { return stopped().empty(); },
                                   {.seen = [&] { return "flooders" + stopped() + " wrote no more"; }}),
                  "");
        flooders.clear();
        ASSERT_EQ(times.nLost, 0) << "requests lost";
        std::printf("%s: %zu answers, p50 %.2f ms, p99 %.2f ms, worst %.2f ms\n", c.name, times.us.size(),
                    times.At(0.5) / 1000.0, times.At(0.99) / 1000.0, times.us.back() / 1000.0);
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
        EXPECT_LT(times.At(0.99), 100000u) << "p50 " << times.At(0.5) << " us, worst " << times.us.back() << " us";
#endif
    }
}

} // namespace
