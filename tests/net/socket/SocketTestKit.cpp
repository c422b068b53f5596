/*
 * Shared helpers for the socket tests: they collect notices, answer requests, and build or move
 * raw bytes below the socket classes. A notice arrives as a thread message carrying two pointers;
 * TakeNotice turns it into a plain value, which the inbox returns on the test's own thread and the
 * responder stores from a thread of its own. The frame helpers build wire bytes by hand, so that a
 * test can send them past the socket's own send path. ConnectedPair joins a client and a server
 * over loopback, with the inbox on one side and the responder on the other.
 */
#include "SocketTestKit.h"

#include "net/Crc32.h"
#include "net/PacketFlags.h"

#include <cstring>
#include <random>

namespace sockettest {

Notice TakeNotice(const MSG& msg)
{
    Notice notice{};
    auto* pHeader = reinterpret_cast<NetMsgHeader*>(msg.wParam);
    auto* pRecord = reinterpret_cast<NetMsgRecord*>(msg.lParam);
    notice.header = *pHeader;
    notice.dwId = pRecord->dwHead[1];
    if (pRecord->pBody)
        notice.body.assign(reinterpret_cast<char*>(pRecord->pBody), pRecord->dwBodyLength);
    // Header and body have been copied by now, so the returned notice stays valid after the
    // message's memory is freed.
    FreeNetNotice(msg.wParam, msg.lParam);
    return notice;
}

ThreadInbox::ThreadInbox() : m_dwThreadId(GetCurrentThreadId())
{
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE); // the queue exists from now on
}

ThreadInbox::~ThreadInbox()
{
    MSG msg;
    // Notices nobody took still own memory that only their message points to, so they are freed
    // here.
    while (PeekMessageA(&msg, nullptr, WM_NET_MESSAGE, WM_NET_MESSAGE, PM_REMOVE))
        FreeNetNotice(msg.wParam, msg.lParam);
}

bool ThreadInbox::Next(Notice& notice, DWORD dwMs)
{
    DWORD dwStart = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_NET_MESSAGE) {
                notice = TakeNotice(msg);
                return true;
            }
            DispatchMessageA(&msg);
        }
        // Unsigned subtraction keeps the elapsed time right even when the tick count wraps past
        // zero.
        DWORD dwElapsed = GetTickCount() - dwStart;
        if (dwElapsed >= dwMs)
            return false;
        // Sleeps only for what is left of dwMs: after 300 ms of a 1000 ms limit, at most 700 ms
        // more. Other messages are dispatched without restarting the limit.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, dwMs - dwElapsed, QS_ALLINPUT);
    }
}

Responder::Responder(Handler handler) : m_handler(std::move(handler))
{
    m_hThread = CreateThread(nullptr, 0, Run, this, 0, &m_dwThreadId);
}

Responder::~Responder()
{
    // WM_QUIT makes GetMessageA return 0, which ends the loop in Run; the wait then keeps this
    // object alive until its thread is done with it.
    PostThreadMessageA(m_dwThreadId, WM_QUIT, 0, 0);
    WaitForSingleObject(m_hThread, INFINITE);
    CloseHandle(m_hThread);
}

DWORD WINAPI Responder::Run(LPVOID pParam)
{
    auto* self = static_cast<Responder*>(pParam);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.message != WM_NET_MESSAGE)
            continue;
        Notice notice = TakeNotice(msg);
        // The handler runs before the notice is stored and without the lock, so a request that
        // WaitFor returns has already been handled, and a slow reply does not block WaitFor.
        if (notice.header.dwWantReply && self->m_handler && self->m_pSocket)
            self->m_handler(*self->m_pSocket, notice);
        std::lock_guard lock(self->m_lock);
        self->m_notices.push_back(notice);
        self->m_arrived.notify_all();
    }
    return 0;
}

std::vector<Notice> Responder::WaitFor(size_t n, DWORD dwMs)
{
    std::unique_lock lock(m_lock);
    // A time-out is not reported: the caller gets what has arrived so far and must check the size.
    m_arrived.wait_for(lock, std::chrono::milliseconds(dwMs), [&] { return m_notices.size() >= n; });
    return m_notices;
}

NetMsgRecord Record(DWORD dwId, const std::string& body)
{
    NetMsgRecord record{};
    record.dwHead[1] = dwId;
    record.dwBodyLength = static_cast<DWORD>(body.size());
    // The record borrows the string's bytes, so body must outlive every use of the record; a
    // temporary would leave pBody dangling.
    record.pBody = reinterpret_cast<BYTE*>(const_cast<char*>(body.data()));
    return record;
}

bool Echo(CMsgSocket& socket, const Notice& request)
{
    NetMsgRecord reply = Record(10, request.body);
    return socket.SendReply(&request.header, &reply, nullptr, 0);
}

bool RawSendAll(SOCKET s, const std::string& bytes)
{
    size_t nDone = 0;
    while (nDone < bytes.size()) {
        // A send may take only part of the bytes, so the loop continues from the first one not yet
        // sent.
        int n = send(s, bytes.data() + nDone, static_cast<int>(bytes.size() - nDone), 0);
        if (n <= 0)
            return false;
        nDone += static_cast<size_t>(n);
    }
    return true;
}

std::string RawRead(SOCKET s, size_t n)
{
    std::string bytes;
    while (bytes.size() < n) {
        winsock::fd_set readable{1, {s}};
        // Five seconds for each wait, not for the whole read. On a time-out, an error or the
        // peer's close the result is shorter than n, which the caller has to check.
        TIMEVAL wait{5, 0};
        if (winsock::select(0, &readable, nullptr, nullptr, &wait) != 1)
            break;
        char buffer[4096];
        size_t nWant = n - bytes.size() < sizeof(buffer) ? n - bytes.size() : sizeof(buffer);
        int nGot = recv(s, buffer, static_cast<int>(nWant), 0);
        if (nGot <= 0)
            break;
        bytes.append(buffer, static_cast<size_t>(nGot));
    }
    return bytes;
}

bool WaitReadable(SOCKET s, DWORD dwMs)
{
    winsock::fd_set readable{1, {s}};
    // Splits milliseconds into seconds and microseconds: 1500 becomes 1 and 500000.
    TIMEVAL wait{static_cast<LONG>(dwMs / 1000), static_cast<LONG>(dwMs % 1000 * 1000)};
    return winsock::select(0, &readable, nullptr, nullptr, &wait) == 1;
}

std::string Greeting()
{
    // The text has 20 characters and the length counts its terminating zero as well, so the
    // greeting is 25 bytes with the length field.
    DWORD n = 21;
    return std::string(reinterpret_cast<char*>(&n), 4) + std::string("Hello! Game Channel.", 21);
}

std::string Frame(DWORD dwKind, DWORD dwSeq, DWORD dwMsgId, DWORD dwPiece, DWORD dwLast, DWORD dwWantReply,
                  const std::string& chunk, bool bCrc)
{
    WireFrameHeader header{};
    header.dwLength = FRAME_FIXED_LENGTH + static_cast<DWORD>(chunk.size());
    header.dwKind = dwKind;
    header.dwSequence = dwSeq;
    header.dwMsgId = dwMsgId;
    header.dwPiece = dwPiece;
    header.dwLastPiece = dwLast;
    header.dwWantReply = dwWantReply;
    header.dwChunkLength = static_cast<DWORD>(chunk.size());
    std::string frame(reinterpret_cast<char*>(&header), sizeof(header));
    frame += chunk;
    if (bCrc) {
        // The checksum covers header and chunk while the flag and checksum fields are still zero;
        // both are filled in only afterwards, so this order matters.
        DWORD dwCrc = CCrc32().Compute(frame.data(), frame.size());
        DWORD dwOne = 1;
        std::memcpy(&frame[offsetof(WireFrameHeader, dwCrcFlag)], &dwOne, 4);
        std::memcpy(&frame[offsetof(WireFrameHeader, dwCrc)], &dwCrc, 4);
    }
    return frame;
}

std::string Coded(DWORD dwId, const std::string& body)
{
    CNetBuffer coded;
    NetMsgRecord record = Record(dwId, body);
    // Uses key row 2 and AES, the same choice the tests make with SelectKey; a socket set to
    // another row could not decode the result. The key table must be set first, which SetUp does.
    EncodeMessage(record, {GetPacketKeyRow(2), 128, PACKET_CIPHER_AES, 0}, coded);
    return std::string(reinterpret_cast<char*>(coded.GetPtr()), coded.GetSize());
}

const uint8_t* SocketTest::TestKey()
{
    static uint8_t table[PACKET_KEY_TABLE_SIZE];
    // The static initialiser fills the table once per process, so later tests get the same random
    // keys as the first.
    static bool bMade = [] {
        std::mt19937 random(std::random_device{}());
        for (uint8_t& b : table)
            b = static_cast<uint8_t>(random());
        return true;
    }();
    (void)bMade;
    return table;
}

void SocketTest::SetUp()
{
    SetPacketKeyTable(TestKey());
    RegisterSocketWndClass(); // false when an earlier test registered it: the class stays
}

void ConnectedPair::Connect(Responder::Handler handler)
{
    m_pResponder = std::make_unique<Responder>(std::move(handler));
    RawListener listener;
    m_client.SelectKey(2, PACKET_CIPHER_AES, 0);
    m_server.SelectKey(2, PACKET_CIPHER_AES, 0);
    ASSERT_TRUE(m_client.Connect("127.0.0.1", listener.nPort, 5, nullptr, m_inbox.ThreadId(), FALSE,
                                 CGameSocket::GetGreetingText(), CGameSocket::GetGreetingLength() + 1, 10000, 0));
    SOCKET accepted = listener.Accept();
    ASSERT_NE(accepted, INVALID_SOCKET);
    // Comes before Attach, after which a request may arrive at once; the responder would leave it
    // unanswered if it had no socket yet.
    m_pResponder->SetSocket(&m_server);
    ASSERT_TRUE(m_server.Attach(accepted, nullptr, m_pResponder->ThreadId(), FALSE, nullptr, 0, 0, nullptr, 0, 5));
}

void ConnectedPair::TearDown()
{
    m_client.Close();
    m_server.Close();
    // The responder goes last: its thread receives the server's notices and its handler uses
    // m_server, so both sockets are closed while it still runs.
    m_pResponder.reset();
}

} // namespace sockettest
