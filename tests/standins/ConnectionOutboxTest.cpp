/*
 * Checks that an outbox in front of a peer that takes nothing accepts a bounded amount and later
 * sends it all in push order. The test's socket blocks each send until released, so the queue
 * fills while the first message is in flight. Notices and replies share one number sequence, which
 * the socket records and the test compares at the end.
 */
#include <gtest/gtest.h>

#include "standins/gameserver/ConnectionOutbox.h"
#include "tests/support/BoundedWait.h"

#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

// A socket whose sends wait until the test lets them go, and that records what went out.
class HeldSocket : public CMsgSocket {
public:
    HeldSocket() : CMsgSocket(nullptr, 0, 0, 0, 0, 0) {}
    BOOL SendReply(const NetMsgHeader*, const NetMsgRecord* pReply, LPCSTR, USHORT) override
    {
        return Record(pReply->dwHead[1]);
    }
    BOOL SendRequest(const NetMsgHeader*, const NetMsgRecord* pRecord, NetMsgRecord*, int*, DWORD, DWORD, DWORD, DWORD,
                     LPCSTR, USHORT) override
    {
        return Record(pRecord->dwHead[1]);
    }
    void Release()
    {
        std::lock_guard guard(m_lock);
        m_bReleased = true;
        m_changed.notify_all();
    }
    size_t Begun()
    {
        std::lock_guard guard(m_lock);
        return m_nBegun;
    }
    std::vector<uint32_t> Sent()
    {
        std::lock_guard guard(m_lock);
        return m_sent;
    }

private:
    // Counts the send before blocking, so Begun() can show one in flight while Sent() is still
    // empty. The wait gives up the lock, which lets the test call the other methods meanwhile.
    // m_bReleased is never reset, so sends after Release() pass straight through.
    BOOL Record(uint32_t nWord)
    {
        std::unique_lock guard(m_lock);
        ++m_nBegun;
        m_changed.notify_all();
        m_changed.wait(guard, [&] { return m_bReleased; });
        m_sent.push_back(nWord);
        return TRUE;
    }
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_bReleased = false;
    size_t m_nBegun = 0;
    std::vector<uint32_t> m_sent;
};

TEST(ConnectionOutbox, AStuckPeerFillsOnlyItsBoundAndWhatWasTakenGoesOutInOrder)
{
    HeldSocket socket;
    const std::string body(1000, 'x');
    {
        // Declared after the socket it refers to, and in an inner block, so it is destroyed first.
        CConnectionOutbox outbox(socket, 10 * 1024);
        ASSERT_TRUE(outbox.PushNotice(1, body.data(), 1000));
        // The first is in flight; the next ones queue.
        EXPECT_EQ(qrwtest::WaitFor("the first send", [&] { return socket.Begun() == 1; }), "");
        uint32_t nId = 2;
        // Even numbers go as replies, odd ones as notices. The loop stops at the first refused
        // push, so 1 to nId - 1 were accepted: if 11 is refused, ten messages are due. The limit
        // of 100 ends the loop should nothing be refused.
        while (nId < 100 && (nId % 2 ? outbox.PushNotice(nId, body.data(), 1000)
                                     : outbox.PushReply(NetMsgHeader{}, nId, body.data(), 1000)))
            ++nId;
        EXPECT_GE(nId, 8u) << "the bound holds about ten of them";
        EXPECT_LE(nId, 12u) << "and no more";
        socket.Release();
        EXPECT_EQ(qrwtest::WaitFor("every queued send", [&] { return socket.Sent().size() + 1 == nId; },
                                   {.seen = [&] { return std::to_string(socket.Sent().size()) + " sent"; }}),
                  "");
        std::vector<uint32_t> expected;
        for (uint32_t n = 1; n < nId; ++n)
            expected.push_back(n);
        EXPECT_EQ(socket.Sent(), expected);
        EXPECT_TRUE(outbox.PushNotice(500, body.data(), 1000)) << "room again once sent";
        outbox.Stop();
        EXPECT_FALSE(outbox.PushNotice(501, nullptr, 0)) << "nothing after the stop";
    }
}

} // namespace
