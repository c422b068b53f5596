#include "net/MsgSocket.h"

#include "net/Crc32.h"
#include "net/Log.h"
#include "net/NetLimits.h"
#include "net/SocketSupport.h"
#include "platform/win/FdWatch.h"
#include "platform/win/ThreadRole.h"

#include <cstring>

const char SOCKET_WND_CLASS[] = "Qrw Socket Window";

namespace {

volatile LONG g_lNextSocketId = 0;

LONG NextSocketId()
{
    LONG lId = InterlockedIncrement(&g_lNextSocketId);
    return lId != 0 ? lId : InterlockedIncrement(&g_lNextSocketId);
}

LONG ReadLong(volatile LONG* p) { return InterlockedCompareExchange(p, 0, 0); }

// Counts a sender in for as long as it runs, so that closing waits for it to leave.
class SenderCount {
public:
    explicit SenderCount(volatile LONG* p) : m_p(p) { InterlockedIncrement(m_p); }
    ~SenderCount() { InterlockedDecrement(m_p); }
    SenderCount(const SenderCount&) = delete;
    SenderCount& operator=(const SenderCount&) = delete;

private:
    volatile LONG* m_p;
};

// The start handshake waits this long for the I/O thread at most; it answers at once unless
// it failed, which ends it.
constexpr DWORD kThreadStartMs = 10000;
constexpr DWORD kSendWaitMs = 1000;
constexpr UINT_PTR kEndTimer = 1; // the notify window's timer of a kept close notice
constexpr UINT kEndRetryMs = 20;

// Under the peer's reply lock: the reply to dwMsgId, when it is in, goes to *pReply (whose
// caller takes the body over) or is freed.
bool TakeStoredReply(CSocketPeer* pPeer, DWORD dwMsgId, NetMsgRecord* pReply)
{
    if (pPeer->dwReplyId != dwMsgId)
        return false;
    if (pReply)
        *pReply = pPeer->replyRecord;
    else
        FreeMsgRecordBody(&pPeer->replyRecord);
    pPeer->replyRecord = {};
    pPeer->dwReplyId = 0;
    return true;
}

} // namespace

BOOL RegisterSocketWndClass()
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = SOCKET_WND_CLASS;
    return RegisterClassA(&wc) != 0;
}

BOOL UnregisterSocketWndClass() { return UnregisterClassA(SOCKET_WND_CLASS, nullptr); }

CMsgSocket::CMsgSocket(const uint8_t* pKey, int nKeyBits, DWORD dwCipherFlags, DWORD dwCompressFlags, DWORD dwChecksum,
                       DWORD nMaxPiece)
    : m_pKey(pKey), m_nKeyBits(nKeyBits), m_dwCipherFlags(dwCipherFlags), m_dwCompressFlags(dwCompressFlags),
      m_dwChecksum(dwChecksum), m_nMaxPiece(nMaxPiece == 0 || nMaxPiece > FRAME_MAX_PIECE ? FRAME_MAX_PIECE : nMaxPiece)
{
    InitializeCriticalSection(&m_peerLock);
    InitializeCriticalSection(&m_readLock);
    InitializeCriticalSection(&m_askLock);
}

CMsgSocket::~CMsgSocket()
{
    CMsgSocket::Close();
    DeleteCriticalSection(&m_askLock);
    DeleteCriticalSection(&m_readLock);
    DeleteCriticalSection(&m_peerLock);
}

//---- Connection ----

BOOL CMsgSocket::Connect(LPCSTR pszHost, USHORT nPort, DWORD nTimeoutSec, HWND hOwner, DWORD dwOwnerThread,
                         BOOL bWaitFirstData, const void* pFirstData, DWORD nFirstLength, DWORD dwFirstWaitMs,
                         DWORD dwSocketArg)
{
    Close();
    SOCKET s = CreateSocketHandle(dwSocketArg);
    if (s == INVALID_SOCKET)
        return FALSE;
    return Create(s, hOwner, dwOwnerThread, bWaitFirstData, pFirstData, nFirstLength, dwFirstWaitMs, pszHost, nPort,
                  nTimeoutSec, FALSE);
}

BOOL CMsgSocket::Attach(SOCKET s, HWND hOwner, DWORD dwOwnerThread, BOOL bWaitFirstData, const void* pFirstData,
                        DWORD nFirstLength, DWORD dwFirstWaitMs, LPCSTR pszHost, USHORT nPort, DWORD nTimeoutSec)
{
    Close();
    return Create(s, hOwner, dwOwnerThread, bWaitFirstData, pFirstData, nFirstLength, dwFirstWaitMs, pszHost, nPort,
                  nTimeoutSec, TRUE);
}

BOOL CMsgSocket::Create(SOCKET s, HWND hOwner, DWORD dwOwnerThread, BOOL bWaitFirstData, const void* pFirstData,
                        DWORD nFirstLength, DWORD dwFirstWaitMs, LPCSTR pszHost, USHORT nPort, DWORD nTimeoutSec,
                        BOOL bConnected)
{
    m_hOwnerWnd = hOwner;
    m_dwOwnerThread = dwOwnerThread;
    m_bWaitFirstData = bWaitFirstData;
    m_hStopEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    m_hWritableEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    m_hReadyEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    m_socket = s;
    InterlockedExchange(&m_lEndNoticed, 0);
    InterlockedExchange(&m_lSocketId, NextSocketId());
    m_bReadEnded = false; // no reader runs before the thread starts
    m_bOwnerReads = false;
    m_bOwnerRefused = false;
    if (!m_hStopEvent || !m_hWritableEvent || !m_hReadyEvent || !ConnectTo(pszHost, nPort, nTimeoutSec, bConnected) ||
        !AddPeer(pszHost, nPort)) {
        Close();
        return FALSE;
    }
    if (!bWaitFirstData && pFirstData && !SendRaw(pFirstData, nFirstLength, pszHost, nPort)) {
        Close();
        return FALSE;
    }
    m_hThread = CreateThread(nullptr, 0, ThreadEntry, this, 0, &m_dwThreadId);
    if (!m_hThread || !WaitThreadReady(m_dwThreadId)) {
        Close();
        return FALSE;
    }
    if (bWaitFirstData && !WaitFirstData(dwFirstWaitMs, pszHost, nPort))
        return FALSE;
    // The owner's thread reads while it sleeps for messages; a window of another process, or no
    // owner, leaves every read to the I/O thread.
    FdWaitReader* pOwnerReader = FdWaitReaderAdd(static_cast<int>(m_socket), m_hOwnerWnd,
                                                 m_hOwnerWnd ? 0 : m_dwOwnerThread, OwnerTakeProc, OwnerWokeProc, this);
    CriticalSectionLock asking(&m_askLock); // a requester may take the reading from the owner already
    m_pOwnerReader = pOwnerReader;
    return TRUE;
}

void CMsgSocket::Close()
{
    if (m_hStopEvent)
        SetEvent(m_hStopEvent);
    // Out of the requesters' reach first: one that takes the reading from the sleeping owner
    // meanwhile releases the reader before it goes, or finds none. Not under the read lock,
    // which the I/O thread may hold while it reads what a flooding peer left.
    FdWaitReader* pOwnerReader;
    {
        CriticalSectionLock asking(&m_askLock);
        pOwnerReader = m_pOwnerReader;
        m_pOwnerReader = nullptr;
    }
    // Once this returns the owner's thread neither reads this socket nor will again.
    FdWaitReaderRemove(pOwnerReader);
    if (m_hThread) {
        // The thread only ever waits for messages, so it ends as soon as it sees the quit.
        PostThreadMessageA(m_dwThreadId, WM_QUIT, 0, 0);
        WaitForSingleObject(m_hThread, INFINITE);
        CloseHandle(m_hThread);
        m_hThread = nullptr;
        m_dwThreadId = 0;
    }
    // Senders woke on the stop event; none can take a peer once they are marked closing, so
    // after the last one leaves nothing uses the socket or the peers.
    MarkPeersClosing();
    while (ReadLong(&m_lSenders) > 0)
        Sleep(1);
    if (m_socket != INVALID_SOCKET && m_socket != 0)
        closesocket(m_socket);
    m_socket = INVALID_SOCKET;
    InterlockedExchange(&m_lSocketId, 0);
    for (HANDLE* pEvent : {&m_hWritableEvent, &m_hStopEvent, &m_hReadyEvent}) {
        if (*pEvent)
            CloseHandle(*pEvent);
        *pEvent = nullptr;
    }
    InterlockedExchange(&m_lReceivedBytes, 0);
    InterlockedExchange(&m_lReadNotices, 0);
    FreeEndNotice(); // the owner closed: the end it did not take is no news to it
    RemoveAllPeers();
}

//---- State ----

SOCKET CMsgSocket::GetSocketHandle() { return m_socket; }

DWORD CMsgSocket::GetSocketId() { return static_cast<DWORD>(ReadLong(&m_lSocketId)); }

void CMsgSocket::SetSocketId(DWORD dwId) { InterlockedExchange(&m_lSocketId, static_cast<LONG>(dwId)); }

BOOL CMsgSocket::IsConnected() { return IsSocketConnected(m_socket); }

int CMsgSocket::SetCoderParams(const uint8_t* pKey, int nKeyBits, DWORD dwCipherFlags, DWORD dwCompressFlags)
{
    m_pKey = pKey;
    m_nKeyBits = nKeyBits;
    m_dwCipherFlags = dwCipherFlags;
    m_dwCompressFlags = dwCompressFlags;
    return 1;
}

MsgCoding CMsgSocket::Coding(DWORD dwCipherFlags, DWORD dwCompressFlags) const
{
    return {m_pKey, m_nKeyBits, dwCipherFlags ? dwCipherFlags : m_dwCipherFlags,
            dwCompressFlags ? dwCompressFlags : m_dwCompressFlags};
}

//---- Peers ----

std::string CMsgSocket::MakePeerKey(LPCSTR pszHost, USHORT nPort)
{
    return std::string(pszHost ? pszHost : "") + ":" + std::to_string(nPort);
}

void CMsgSocket::MarkPeersClosing()
{
    CriticalSectionLock lock(&m_peerLock);
    for (auto& entry : m_peers)
        InterlockedIncrement(&entry.second->lClosing);
}

void CMsgSocket::RemoveAllPeers()
{
    // The senders' count is left alone: a sender that came in while Close ran (and found every
    // peer closing) still leaves, and a count reset under it would go negative.
    CriticalSectionLock lock(&m_peerLock);
    m_peers.clear();
}

BOOL CMsgSocket::AddPeer(LPCSTR pszHost, USHORT nPort)
{
    auto pPeer = std::make_unique<CSocketPeer>();
    pPeer->hReplyEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!pPeer->hReplyEvent)
        return FALSE;
    SetPeer(MakePeerKey(pszHost, nPort), std::move(pPeer));
    return TRUE;
}

CSocketPeer* CMsgSocket::FindPeer(LPCSTR pszHost, USHORT nPort, std::string* pKey)
{
    CriticalSectionLock lock(&m_peerLock);
    std::string strKey = MakePeerKey(pszHost, nPort);
    auto it = m_peers.find(strKey);
    if (it == m_peers.end())
        return nullptr;
    if (pKey)
        *pKey = strKey;
    return it->second.get();
}

CSocketPeer* CMsgSocket::GetFirstPeer(std::string* pKey)
{
    CriticalSectionLock lock(&m_peerLock);
    if (m_peers.empty())
        return nullptr;
    if (pKey)
        *pKey = m_peers.begin()->first;
    return m_peers.begin()->second.get();
}

void CMsgSocket::SetPeer(const std::string& strKey, std::unique_ptr<CSocketPeer> pPeer)
{
    CriticalSectionLock lock(&m_peerLock);
    m_peers[strKey] = std::move(pPeer);
}

CSocketPeer* CMsgSocket::PeerForSend(LPCSTR pszHost, USHORT nPort)
{
    CriticalSectionLock lock(&m_peerLock);
    CSocketPeer* pPeer = FindPeer(pszHost, nPort, nullptr);
    if (!pPeer)
        pPeer = GetFirstPeer(nullptr);
    if (!pPeer || ReadLong(&pPeer->lClosing) >= 1)
        return nullptr;
    return pPeer;
}

//---- Start-up ----

SOCKET CMsgSocket::CreateSocketHandle(DWORD) { return socket(AF_INET, SOCK_STREAM, IPPROTO_TCP); }

BOOL CMsgSocket::ConnectTo(LPCSTR pszHost, USHORT nPort, DWORD nTimeoutSec, BOOL bConnected)
{
    if (bConnected)
        return TRUE;
    // Address 0 would reach this machine: an empty host is no destination.
    SOCKADDR_IN address;
    if (!pszHost || !*pszHost || !ResolveAddress(pszHost, nPort, &address))
        return FALSE;
    // Non-blocking, so that the time-out holds however long the network takes to answer.
    ULONG nonBlocking = 1;
    if (ioctlsocket(m_socket, FIONBIO, &nonBlocking) != 0)
        return FALSE;
    if (connect(m_socket, reinterpret_cast<SOCKADDR*>(&address), sizeof(address)) == 0)
        return TRUE;
    if (WSAGetLastError() != WSAEWOULDBLOCK)
        return FALSE;
    winsock::fd_set writable{1, {m_socket}}, failed{1, {m_socket}};
    TIMEVAL wait{static_cast<LONG>(nTimeoutSec), 0};
    return winsock::select(0, nullptr, &writable, &failed, &wait) > 0 && writable.fd_count == 1;
}

BOOL CMsgSocket::BindTo(LPCSTR pszHost, USHORT nPort)
{
    SOCKADDR_IN address;
    if (!ResolveAddress(pszHost, nPort, &address))
        return FALSE;
    return bind(m_socket.load(), reinterpret_cast<SOCKADDR*>(&address), sizeof(address)) == 0;
}

HWND CMsgSocket::CreateNotifyWindow()
{
    // Message-only: the window only receives the socket's notices and is never shown.
    m_hNotifyWnd =
        CreateWindowExA(0, SOCKET_WND_CLASS, "", WS_POPUP, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    return m_hNotifyWnd;
}

BOOL CMsgSocket::WaitThreadReady(DWORD dwThreadId)
{
    if (!PostThreadMessageA(dwThreadId, WM_SOCKET_START, 0, 0))
        return FALSE;
    // The thread answers once its window watches the socket; a thread that failed has ended.
    HANDLE handles[] = {m_hReadyEvent, m_hThread, m_hStopEvent};
    return WaitForMultipleObjects(3, handles, FALSE, kThreadStartMs) == WAIT_OBJECT_0;
}

DWORD WINAPI CMsgSocket::ThreadEntry(LPVOID pParam)
{
    const ThreadRoleScope role(ThreadRole::SocketIo);
    static_cast<CMsgSocket*>(pParam)->ThreadLoop();
    return 0;
}

BOOL CMsgSocket::OwnerTakeProc(void* pContext) { return static_cast<CMsgSocket*>(pContext)->OwnerTakesReading(); }

void CMsgSocket::OwnerWokeProc(void* pContext, BOOL bReadable)
{
    static_cast<CMsgSocket*>(pContext)->OwnerWoke(bReadable);
}

void CMsgSocket::ThreadLoop()
{
    if (!CreateNotifyWindow())
        return;
    if (WSAAsyncSelect(m_socket, m_hNotifyWnd, WM_SOCKET_NOTIFY, FD_READ | FD_WRITE | FD_CLOSE) != 0) {
        DestroyWindow(m_hNotifyWnd);
        m_hNotifyWnd = nullptr;
        return;
    }
    InterlockedExchange(&m_lIoThread, static_cast<LONG>(GetCurrentThreadId()));
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_SOCKET_START) {
            SetEvent(m_hReadyEvent);
        } else if (msg.message == WM_SOCKET_END) {
            if (!RetryEndNotice())
                SetTimer(m_hNotifyWnd, kEndTimer, kEndRetryMs, nullptr);
        } else if (msg.message == WM_TIMER && msg.hwnd == m_hNotifyWnd && msg.wParam == kEndTimer) {
            if (RetryEndNotice())
                KillTimer(m_hNotifyWnd, kEndTimer);
        } else if (msg.message == WM_SOCKET_NOTIFY && msg.hwnd == m_hNotifyWnd) {
            if (WSAGETSELECTERROR(msg.lParam) != 0) {
                NotifyBroken();
                continue;
            }
            switch (WSAGETSELECTEVENT(msg.lParam)) {
            case FD_READ:
                if (!OnReadable())
                    NotifyBroken();
                break;
            case FD_WRITE:
                OnWritable();
                break;
            case FD_CLOSE: {
                // After the notices of whoever read the last bytes.
                ReadingLock reading(*this);
                NotifyClosed();
                break;
            }
            default:
                break;
            }
        } else {
            DispatchMessageA(&msg);
        }
    }
    InterlockedExchange(&m_lIoThread, 0); // no kept end is posted again from now on
    WSAAsyncSelect(m_socket, nullptr, 0, 0);
    DestroyWindow(m_hNotifyWnd);
    m_hNotifyWnd = nullptr;
}

//---- Notices ----

BOOL CMsgSocket::PostToOwner(NetMsgHeader* pHeader, NetMsgRecord* pRecord)
{
    WPARAM wParam = reinterpret_cast<WPARAM>(pHeader);
    LPARAM lParam = reinterpret_cast<LPARAM>(pRecord);
    // One owner receives the records: the window when one is set, else the thread.
    if (m_hOwnerWnd)
        return PostMessageA(m_hOwnerWnd, WM_NET_MESSAGE, wParam, lParam);
    if (m_dwOwnerThread)
        return PostThreadMessageA(m_dwOwnerThread, WM_NET_MESSAGE, wParam, lParam);
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
}

void CMsgSocket::PostNotice(NetMsgHeader* pHeader, NetMsgRecord* pRecord)
{
    if (!PostToOwner(pHeader, pRecord)) {
        FreeNetNotice(reinterpret_cast<WPARAM>(pHeader), reinterpret_cast<LPARAM>(pRecord));
        InterlockedIncrement(&m_lDroppedNotices);
    }
}

LONG CMsgSocket::GetDroppedNotices() { return ReadLong(&m_lDroppedNotices); }

void CMsgSocket::NotifyEnd(DWORD dwKind)
{
    if (InterlockedExchange(&m_lEndNoticed, 1) != 0)
        return;
    WSAAsyncSelect(m_socket, nullptr, 0, 0);
    auto* pHeader = new NetMsgHeader{static_cast<DWORD>(m_socket), 0, 0, GetSocketId(), {NET_END_NOTICE_MARK, 0}};
    auto* pRecord = new NetMsgRecord{};
    pRecord->dwHead[1] = dwKind;
    if (PostToOwner(pHeader, pRecord))
        return;
    // Kept for the I/O thread to post once the owner's queue has room; with no owner (none
    // set, or its thread gone) nobody is left to tell.
    const bool bFull = GetLastError() == ERROR_NOT_ENOUGH_QUOTA;
    m_pEndHeader = pHeader;
    m_pEndRecord = pRecord;
    const DWORD dwIoThread = static_cast<DWORD>(ReadLong(&m_lIoThread));
    if (!bFull || !dwIoThread || !PostThreadMessageA(dwIoThread, WM_SOCKET_END, 0, 0))
        DropEndNotice();
}

bool CMsgSocket::RetryEndNotice()
{
    if (!m_pEndHeader)
        return true;
    if (PostToOwner(m_pEndHeader, m_pEndRecord)) {
        m_pEndHeader = nullptr;
        m_pEndRecord = nullptr;
        return true;
    }
    if (GetLastError() == ERROR_NOT_ENOUGH_QUOTA)
        return false;
    DropEndNotice(); // the owner is gone
    return true;
}

void CMsgSocket::DropEndNotice()
{
    FreeEndNotice();
    InterlockedIncrement(&m_lDroppedNotices);
}

void CMsgSocket::FreeEndNotice()
{
    if (!m_pEndHeader)
        return;
    FreeNetNotice(reinterpret_cast<WPARAM>(m_pEndHeader), reinterpret_cast<LPARAM>(m_pEndRecord));
    m_pEndHeader = nullptr;
    m_pEndRecord = nullptr;
}

void CMsgSocket::NotifyBroken() { NotifyEnd(NET_NOTICE_BROKEN); }

void CMsgSocket::NotifyClosed() { NotifyEnd(NET_NOTICE_CLOSED); }

int CMsgSocket::OnWritable()
{
    SetEvent(m_hWritableEvent);
    return 1;
}

//---- Sending ----

BOOL CMsgSocket::SendRequest(const NetMsgHeader* pHeader, const NetMsgRecord* pRecord, NetMsgRecord* pReply,
                             int* pTimedOut, DWORD dwTimeoutMs, DWORD dwCipherFlags, DWORD dwCompressFlags,
                             DWORD dwCrcFlag, LPCSTR pszHost, USHORT nPort)
{
    SenderCount sender(&m_lSenders);

    CSocketPeer* pPeer = PeerForSend(pszHost, nPort);
    if (!pPeer || !pRecord)
        return FALSE;
    if (pTimedOut)
        *pTimedOut = 0;
    CNetBuffer coded, pieces;
    if (!EncodeMessage(*pRecord, Coding(dwCipherFlags, dwCompressFlags), coded))
        return FALSE;
    ComposePieces(coded, pieces, m_nMaxPiece);
    BOOL bWantReply = pHeader && pHeader->dwWantReply;

    // Before the send: the reply cannot come before the I/O thread's watch is off it.
    if (bWantReply)
        EnterReading();
    DWORD dwMsgId;
    BOOL bSent;
    {
        // One sender at a time per peer: the id order, the pending request and the frames of
        // one message stay together.
        CriticalSectionLock sending(&pPeer->sendLock);
        // A reply taken earlier left the event set: the wait below must not start by waking
        // for it.
        if (bWantReply)
            ResetEvent(pPeer->hReplyEvent);
        dwMsgId = static_cast<DWORD>(InterlockedIncrement(&pPeer->lMsgCounter));
        if (bWantReply)
            SetPendingRequest(dwMsgId, pPeer);
        bSent = SendMessagePieces(pPeer, pieces, FRAME_KIND_MESSAGE, dwMsgId, bWantReply, dwCrcFlag, pszHost, nPort);
    }
    if (!bWantReply)
        return bSent;
    if (!bSent) {
        LeaveReading();
        return FALSE;
    }
    if (WaitReply(pPeer, dwMsgId, dwTimeoutMs, pReply))
        return TRUE;
    if (pTimedOut)
        *pTimedOut = 1;
    return FALSE;
}

BOOL CMsgSocket::WaitReply(CSocketPeer* pPeer, DWORD dwMsgId, DWORD dwTimeoutMs, NetMsgRecord* pReply)
{
    DWORD dwStart = GetTickCount();
    HANDLE handles[] = {m_hStopEvent, pPeer->hReplyEvent};
    const int fd = static_cast<int>(m_socket);
    bool bReading = true;
    BOOL bTaken = FALSE;
    while (!bTaken) {
        DWORD dwElapsed = GetTickCount() - dwStart;
        DWORD dwLeft = dwTimeoutMs == INFINITE ? INFINITE : (dwElapsed >= dwTimeoutMs ? 0 : dwTimeoutMs - dwElapsed);
        DWORD dwWait = bReading ? WaitForObjectsOrReadable(2, handles, fd, dwLeft)
                                : WaitForMultipleObjects(2, handles, FALSE, dwLeft);
        if (dwWait == WAIT_OBJECT_0 + 2) {
            if (!ReadWhileWaiting()) {
                // The end is the I/O thread's to tell; the wait goes on to its time-out.
                bReading = false;
                LeaveReading();
            }
            // A reply read here is taken at once, not after another wait for the event its
            // store set.
            CriticalSectionLock lock(&pPeer->replyLock);
            bTaken = TakeStoredReply(pPeer, dwMsgId, pReply);
            continue;
        }
        if (dwWait != WAIT_OBJECT_0 + 1)
            break;
        CriticalSectionLock lock(&pPeer->replyLock);
        bTaken = TakeStoredReply(pPeer, dwMsgId, pReply);
        // A reply to an earlier request: not ours. Reset under the lock, so that a store of
        // ours, which sets the event after it, is never reset away.
        if (!bTaken)
            ResetEvent(pPeer->hReplyEvent);
    }
    if (bReading)
        LeaveReading();
    return bTaken;
}

BOOL CMsgSocket::SendReply(const NetMsgHeader* pRequest, const NetMsgRecord* pReply, LPCSTR pszHost, USHORT nPort)
{
    SenderCount sender(&m_lSenders);

    CSocketPeer* pPeer = PeerForSend(pszHost, nPort);
    if (!pPeer || !pRequest || !pReply || pRequest->dwMsgId == 0)
        return FALSE;
    CNetBuffer coded, pieces;
    if (!EncodeMessage(*pReply, Coding(), coded))
        return FALSE;
    ComposePieces(coded, pieces, m_nMaxPiece);
    CriticalSectionLock sending(&pPeer->sendLock);
    return SendMessagePieces(pPeer, pieces, FRAME_KIND_REPLY, pRequest->dwMsgId, FALSE, 0, pszHost, nPort);
}

BOOL CMsgSocket::SendPieces(CNetBuffer& pieces, BOOL bWantReply, DWORD dwCrcFlag, LPCSTR pszHost, USHORT nPort)
{
    CSocketPeer* pPeer = PeerForSend(pszHost, nPort);
    if (!pPeer)
        return FALSE;
    CriticalSectionLock sending(&pPeer->sendLock);
    DWORD dwMsgId = static_cast<DWORD>(InterlockedIncrement(&pPeer->lMsgCounter));
    if (bWantReply)
        SetPendingRequest(dwMsgId, pPeer);
    return SendMessagePieces(pPeer, pieces, FRAME_KIND_MESSAGE, dwMsgId, bWantReply, dwCrcFlag, pszHost, nPort);
}

BOOL CMsgSocket::SendMessagePieces(CSocketPeer* pPeer, CNetBuffer& pieces, DWORD dwKind, DWORD dwMsgId, BOOL bWantReply,
                                   DWORD dwCrcFlag, LPCSTR pszHost, USHORT nPort)
{
    if (ReadLong(&pPeer->lClosing) >= 1 || m_socket == INVALID_SOCKET || m_socket == 0)
        return FALSE;
    DWORD dwWords[13] = {};
    dwWords[0] = dwKind;
    dwWords[6] = dwMsgId;
    dwWords[10] = bWantReply ? 1 : 0;
    DWORD nOffset = 0, nSize = pieces.GetSize();
    while (nSize - nOffset >= 4) {
        DWORD nPiece;
        std::memcpy(&nPiece, pieces.GetPtr(nOffset), sizeof(nPiece));
        nOffset += 4;
        if (nPiece > nSize - nOffset)
            return FALSE;
        dwWords[1] = static_cast<DWORD>(InterlockedIncrement(&pPeer->lFrameCounter));
        if (nSize - nOffset - nPiece < 5)
            dwWords[8] = 1;
        ++dwWords[7];
        if (!SendFrame(pieces.GetPtr(nOffset), nPiece, dwWords, dwCrcFlag, pszHost, nPort)) {
            // Part of a message may be out: the stream can no longer be read in step.
            InterlockedIncrement(&pPeer->lClosing);
            NotifyBroken();
            return FALSE;
        }
        nOffset += nPiece;
    }
    return TRUE;
}

BOOL CMsgSocket::SendFrame(const uint8_t* pChunk, DWORD nChunk, DWORD* dwWords, DWORD dwCrcFlag, LPCSTR pszHost,
                           USHORT nPort)
{
    // Not connected needs no question of its own before every frame: the send fails as well.
    if (m_socket == INVALID_SOCKET || m_socket == 0)
        return FALSE;
    WireFrameHeader header;
    header.dwLength = FRAME_FIXED_LENGTH + nChunk;
    std::memcpy(&header.dwKind, dwWords, 13 * sizeof(DWORD));
    header.dwCrcFlag = 0;
    header.dwCrc = 0;
    header.dwChunkLength = nChunk;
    CNetBuffer frame;
    frame.Reserve(sizeof(header) + nChunk);
    frame.Append(&header, sizeof(header));
    frame.Append(pChunk, nChunk);
    if (dwCrcFlag == 1 || m_dwChecksum) {
        DWORD dwCrc = CCrc32().Compute(frame.GetPtr(), frame.GetSize());
        DWORD dwOne = 1;
        std::memcpy(frame.GetPtr(offsetof(WireFrameHeader, dwCrcFlag)), &dwOne, sizeof(dwOne));
        std::memcpy(frame.GetPtr(offsetof(WireFrameHeader, dwCrc)), &dwCrc, sizeof(dwCrc));
    }
    DWORD nTotal = frame.GetSize();
    return SendAll(frame, pszHost, nPort) == nTotal;
}

BOOL CMsgSocket::SendRaw(const void* pData, DWORD nLength, LPCSTR pszHost, USHORT nPort)
{
    CNetBuffer buffer;
    buffer.Append(&nLength, sizeof(nLength));
    buffer.Append(pData, nLength);
    return SendAll(buffer, pszHost, nPort) == nLength + 4;
}

int CMsgSocket::RecvFrom(uint8_t* pBuffer, int nLength, std::string*, USHORT*)
{
    return recv(m_socket, reinterpret_cast<char*>(pBuffer), nLength, 0);
}

int CMsgSocket::SendTo(const uint8_t* pBuffer, int nLength, LPCSTR, USHORT)
{
    return send(m_socket, reinterpret_cast<const char*>(pBuffer), nLength, 0);
}

DWORD CMsgSocket::SendAll(CNetBuffer& buffer, LPCSTR pszHost, USHORT nPort)
{
    DWORD nSent = 0;
    while (buffer.GetSize() > 0) {
        int n = SendTo(buffer.GetPtr(), static_cast<int>(buffer.GetSize()), pszHost, nPort);
        if (n > 0) {
            buffer.Consume(static_cast<DWORD>(n));
            nSent += static_cast<DWORD>(n);
            continue;
        }
        if (n == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK && m_hWritableEvent) {
            HANDLE handles[] = {m_hWritableEvent, m_hStopEvent};
            if (WaitForMultipleObjects(2, handles, FALSE, kSendWaitMs) == WAIT_OBJECT_0)
                continue;
        }
        break;
    }
    return nSent;
}

DWORD CMsgSocket::GetRecvChunkSize() { return 4096; }

DWORD CMsgSocket::OnRawData(CSocketPeer*, const uint8_t*, DWORD) { return 0; }

BOOL CMsgSocket::OnFramesCut(CSocketPeer*) { return TRUE; }

int CMsgSocket::ComposePieces(CNetBuffer& coded, CNetBuffer& pieces, DWORD nMaxPiece)
{
    return ::ComposePieces(coded, pieces, nMaxPiece);
}

int CMsgSocket::DecomposePieces(const uint8_t* pPieces, DWORD nLength, CNetBuffer& joined, DWORD nMaxPiece)
{
    return DecomposeChunks(pPieces, nLength, joined, nMaxPiece);
}
