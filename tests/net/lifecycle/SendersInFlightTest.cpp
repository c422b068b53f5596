// Closing while a sender comes in: the count of senders in flight stays true, so that the next
// Close still waits for every sender that uses the connection.

#include "../socket/SocketTestKit.h"

using namespace sockettest;

namespace {

// A sender that arrives while Close frees the peers (it finds them closing and leaves after).
class LateSenderSocket : public CGameSocket {
public:
    LateSenderSocket() : CGameSocket(nullptr, 0, 0, 0) {}
    ~LateSenderSocket() override { Close(); }

    LONG SendersInFlight() { return InterlockedCompareExchange(&m_lSenders, 0, 0); }
    bool bLateSender = false;

protected:
    void RemoveAllPeers() override
    {
        if (!bLateSender)
            return CGameSocket::RemoveAllPeers();
        InterlockedIncrement(&m_lSenders);
        CGameSocket::RemoveAllPeers();
        InterlockedDecrement(&m_lSenders);
    }
};

class SendersInFlightTest : public SocketTest {};

} // namespace

TEST_F(SendersInFlightTest, CloseKeepsCountOfALateSender)
{
    ThreadInbox inbox;
    RawListener listener;
    LateSenderSocket socket;
    ASSERT_TRUE(socket.Connect("127.0.0.1", listener.nPort, 5, nullptr, inbox.ThreadId(), FALSE,
                               CGameSocket::GetGreetingText(), CGameSocket::GetGreetingLength() + 1, 10000, 0));
    SOCKET raw = listener.Accept();
    socket.bLateSender = true;
    socket.Close();
    EXPECT_EQ(socket.SendersInFlight(), 0);

    // A sender on the next connection counts as one again.
    socket.bLateSender = false;
    ASSERT_TRUE(socket.Connect("127.0.0.1", listener.nPort, 5, nullptr, inbox.ThreadId(), FALSE,
                               CGameSocket::GetGreetingText(), CGameSocket::GetGreetingLength() + 1, 10000, 0));
    SOCKET raw2 = listener.Accept();
    std::string body = "after";
    NetMsgRecord message = Record(70, body);
    NetMsgHeader header{};
    EXPECT_TRUE(socket.SendRequest(&header, &message, nullptr, nullptr, 0, 0, 0, 0, nullptr, 0));
    EXPECT_EQ(socket.SendersInFlight(), 0);
    socket.Close();
    closesocket(raw);
    closesocket(raw2);
}
