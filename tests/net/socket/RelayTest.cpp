/*
 * Sends requests, replies and a notice between a client and a server socket whose connections meet
 * only in a relay that passes bytes on singly. The client connects to one listener and the server
 * is attached to a connection made to another, while the relay's thread joins the two remaining
 * ends. An echoing responder answers the requests, and the test compares each reply body with the
 * one it sent.
 */
#include "SocketTestKit.h"

#include "net/PacketFlags.h"

#include <atomic>
#include <thread>

using namespace sockettest;

namespace {

// Forwards between two connections one byte per send, so every frame arrives in pieces of
// one byte: lengths, headers and chunks are all split across receives.
class ByteRelay {
public:
    ByteRelay(SOCKET a, SOCKET b) : m_a(a), m_b(b), m_thread([this] { Run(); }) {}
    ~ByteRelay()
    {
        // The stop flag is set before the join, and the sockets are closed after it, so the relay
        // thread never uses a closed handle.
        m_bStop = true;
        m_thread.join();
        closesocket(m_a);
        closesocket(m_b);
    }

private:
    void Run()
    {
        while (!m_bStop) {
            winsock::fd_set readable{2, {m_a, m_b}};
            // The wait ends after 20 ms even without traffic, so a quiet relay still sees the stop
            // flag soon.
            TIMEVAL wait{0, 20000};
            if (winsock::select(0, &readable, nullptr, nullptr, &wait) <= 0)
                continue;
            for (ULONG i = 0; i < readable.fd_count; ++i) {
                SOCKET from = readable.fd_array[i];
                SOCKET to = from == m_a ? m_b : m_a;
                char buffer[512];
                int n = recv(from, buffer, sizeof(buffer), 0);
                if (n <= 0)
                    return;
                for (int k = 0; k < n; ++k)
                    if (send(to, buffer + k, 1, 0) != 1)
                        return;
            }
        }
    }

    SOCKET m_a, m_b;
    std::atomic<bool> m_bStop{false};
    // Declared last, so the sockets and the flag are initialised before the thread starts using
    // them.
    std::thread m_thread;
};

} // namespace

class RelayTest : public SocketTest {};

TEST_F(RelayTest, RequestsAndNoticesThroughAOneByteRelay)
{
    ThreadInbox inbox;
    Responder responder(Echo);
    CGameSocket client(nullptr, 0, 0, 0);
    CGameServerSocket server(nullptr, 0, 0, 0);
    client.SelectKey(2, PACKET_CIPHER_AES, 0);
    server.SelectKey(2, PACKET_CIPHER_AES, 0);

    RawListener front, back;
    ASSERT_TRUE(client.Connect("127.0.0.1", front.nPort, 5, nullptr, inbox.ThreadId(), FALSE,
                               CGameSocket::GetGreetingText(), CGameSocket::GetGreetingLength() + 1, 10000, 0));
    SOCKET clientSide = front.Accept();
    SOCKET serverSide = RawConnect(back.nPort);
    SOCKET accepted = back.Accept();
    // Set before Attach, because the responder skips its handler while it has no socket and the
    // request would get no reply.
    responder.SetSocket(&server);
    ASSERT_TRUE(server.Attach(accepted, nullptr, responder.ThreadId(), FALSE, nullptr, 0, 0, nullptr, 0, 5));
    {
        // From here the relay owns both raw ends and closes them at the end of this block, before
        // the client and server close.
        ByteRelay relay(clientSide, serverSide);
        for (size_t n : {0, 10, 4100, 9000}) {
            // The fill letter varies with the length: 4100 % 26 is 18, which gives 'S', and 9000
            // gives 'E'.
            std::string body(n, static_cast<char>('A' + n % 26));
            NetMsgHeader header{};
            header.dwWantReply = 1;
            NetMsgRecord request = Record(99, body), reply{};
            int nTimedOut = 0;
            ASSERT_TRUE(client.SendRequest(&header, &request, &reply, &nTimedOut, 20000, 0, 0, 1, nullptr, 0)) << n;
            // Echo gives its replies the id 10, whatever id the request had.
            EXPECT_EQ(reply.dwHead[1], 10u);
            EXPECT_TRUE(std::string(reinterpret_cast<char*>(reply.pBody), reply.dwBodyLength) == body) << n;
            FreeMsgRecordBody(&reply);
        }
        std::string pushed(5000, 'n');
        NetMsgRecord notification = Record(4242, pushed);
        NetMsgHeader header{};
        ASSERT_TRUE(server.SendRequest(&header, &notification, nullptr, nullptr, 0, 0, 0, 0, nullptr, 0));
        Notice notice;
        ASSERT_TRUE(inbox.Next(notice, 20000));
        EXPECT_EQ(notice.dwId, 4242u);
        EXPECT_TRUE(notice.body == pushed);
    }
    client.Close();
    server.Close();
}
