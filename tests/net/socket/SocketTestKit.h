#pragma once
// Two endpoints on loopback in one process: a client game socket, an accepted server-side one,
// raw sockets for crafted bytes, a thread that answers requests and a collector of notices.

#include "net/GameSocket.h"
#include "net/MsgCodec.h"
#include "net/PacketKeys.h"
#include "tests/net/socket/Loopback.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace sockettest {

// A notice as the owner saw it.
struct Notice {
    NetMsgHeader header;
    DWORD dwId; // record word 1
    std::string body;
};

// Takes WM_NET_MESSAGE notices into a list; frees the records.
Notice TakeNotice(const MSG& msg);

// The calling thread's own notices, pumped from its queue.
class ThreadInbox {
public:
    ThreadInbox();
    // Frees the notices nobody took.
    ~ThreadInbox();
    DWORD ThreadId() const { return m_dwThreadId; }
    // Waits up to dwMs for the next notice; false on a time-out.
    bool Next(Notice& notice, DWORD dwMs = 5000);

private:
    DWORD m_dwThreadId;
};

// A thread with a message loop that owns a socket's notices. Requests that want a reply are
// answered by the handler (reply code and body), or held when it returns false.
class Responder {
public:
    using Handler = std::function<bool(CMsgSocket& socket, const Notice& request)>;

    explicit Responder(Handler handler = nullptr);
    ~Responder();
    DWORD ThreadId() const { return m_dwThreadId; }
    void SetSocket(CMsgSocket* pSocket) { m_pSocket = pSocket; }
    // Waits until n notices arrived; returns them all.
    std::vector<Notice> WaitFor(size_t n, DWORD dwMs = 5000);

private:
    static DWORD WINAPI Run(LPVOID pParam);

    Handler m_handler;
    CMsgSocket* m_pSocket = nullptr;
    HANDLE m_hThread;
    DWORD m_dwThreadId = 0;
    std::mutex m_lock;
    std::condition_variable m_arrived;
    std::vector<Notice> m_notices;
};

// Replies with code 10 and the request's body.
bool Echo(CMsgSocket& socket, const Notice& request);

using loopback::RawConnect;
using loopback::RawListener;

bool RawSendAll(SOCKET s, const std::string& bytes);
// Reads exactly n bytes (blocking, 5 s at most).
std::string RawRead(SOCKET s, size_t n);
// Waits up to dwMs until s has bytes to read, without taking them.
bool WaitReadable(SOCKET s, DWORD dwMs = 5000);

std::string Greeting(); // the u32 21 and the 21 greeting bytes
// One frame with the given words; the CRC is added when bCrc.
std::string Frame(DWORD dwKind, DWORD dwSeq, DWORD dwMsgId, DWORD dwPiece, DWORD dwLast, DWORD dwWantReply,
                  const std::string& chunk, bool bCrc = true);
// A message coded with the test key (row 2, AES), as the game socket codes it.
std::string Coded(DWORD dwId, const std::string& body);

// Installs a throwaway packet-key table and the socket window class.
class SocketTest : public ::testing::Test {
protected:
    void SetUp() override;
    static const uint8_t* TestKey();
};

// A client game socket that shows whether it has seen the end of its connection, how many
// bytes its readers took, who holds the reading and how often the I/O thread was told of
// readable bytes, and runs a hook after each frame it sends, after each read and after each
// reply stored.
class WatchedGameSocket : public CGameSocket {
public:
    using CGameSocket::CGameSocket;
    bool EndNoticed() { return InterlockedCompareExchange(&m_lEndNoticed, 0, 0) != 0; }
    LONG ReceivedBytes() { return InterlockedCompareExchange(&m_lReceivedBytes, 0, 0); }
    DWORD IoThread() { return static_cast<DWORD>(InterlockedCompareExchange(&m_lIoThread, 0, 0)); }
    // The readiness reports the I/O thread has handled, whether it read on them or not.
    LONG ReadinessHandled() { return InterlockedCompareExchange(&m_lReadinessHandled, 0, 0); }
    enum class Holder { IoThread, Requester, Owner };
    // Who holds the reading; under the read lock only (in afterRead or afterReplyStored).
    Holder ReadingHolder() const
    {
        return m_nReaders > 0 ? Holder::Requester : m_bOwnerReads ? Holder::Owner : Holder::IoThread;
    }
    std::function<void()> afterFrameSent; // set before the sends it watches
    // Set before the reads it watches; runs under the read lock with the bytes the read took.
    std::function<void(DWORD nBytes)> afterRead;
    // Set before the reads it watches; runs under the read lock on the thread whose read
    // completed a reply, once the reply is stored for its waiter.
    std::function<void()> afterReplyStored;

protected:
    DWORD ReceiveAvailable(std::map<CSocketPeer*, bool>& received) override
    {
        DWORD nBytes = CGameSocket::ReceiveAvailable(received);
        if (afterRead)
            afterRead(nBytes);
        return nBytes;
    }
    BOOL OnReadable() override
    {
        const BOOL bResult = CGameSocket::OnReadable();
        InterlockedIncrement(&m_lReadinessHandled);
        return bResult;
    }
    BOOL StoreReply(const uint8_t* pMessage, DWORD nLength, CSocketPeer* pPeer) override
    {
        const BOOL bStored = CGameSocket::StoreReply(pMessage, nLength, pPeer);
        if (bStored && afterReplyStored)
            afterReplyStored();
        return bStored;
    }
    BOOL SendFrame(const uint8_t* pChunk, DWORD nChunk, DWORD* dwWords, DWORD dwCrcFlag, LPCSTR pszHost,
                   USHORT nPort) override
    {
        BOOL bSent = CGameSocket::SendFrame(pChunk, nChunk, dwWords, dwCrcFlag, pszHost, nPort);
        if (afterFrameSent)
            afterFrameSent();
        return bSent;
    }

private:
    volatile LONG m_lReadinessHandled = 0;
};

// A client game socket connected to an accepted server game socket whose notices go to a
// Responder. The client's notices go to the test thread's inbox.
class ConnectedPair : public SocketTest {
protected:
    void Connect(Responder::Handler handler = Echo);
    void TearDown() override;

    ThreadInbox m_inbox;
    std::unique_ptr<Responder> m_pResponder;
    WatchedGameSocket m_client{nullptr, 0, 0, 0};
    CGameServerSocket m_server{nullptr, 0, 0, 0};
};

// A record that points into body, which must outlive it.
NetMsgRecord Record(DWORD dwId, const std::string& body);
NetMsgRecord Record(DWORD dwId, std::string&& body) = delete;

} // namespace sockettest
