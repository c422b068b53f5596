#pragma once

#include "net/MsgCodec.h"
#include "net/NetBuffer.h"
#include "net/NetMsg.h"
#include "net/SocketPeer.h"
#include "net/WireFrame.h"
#include "platform/sock/Winsock.h"
#include "platform/win/Windows.h"
#include <atomic>

#include <map>
#include <memory>
#include <string>
#include <vector>

struct FdWaitReader;

// The class of the I/O threads' hidden windows, registered once per process.
extern const char SOCKET_WND_CLASS[]; // "Qrw Socket Window"
BOOL RegisterSocketWndClass();
BOOL UnregisterSocketWndClass();

// Messages of the I/O thread's loop.
constexpr UINT WM_SOCKET_NOTIFY = 0x2B11; // the socket's readiness (WSAAsyncSelect)
constexpr UINT WM_SOCKET_START = 0x2B12;  // the start handshake
constexpr UINT WM_SOCKET_END = 0x2B13;    // the end notice waits for room in the owner's queue

// The message-oriented TCP endpoint: one connection, one I/O thread. The thread runs a message
// loop that polls the socket; it cuts, checks, reassembles and decodes frames and posts each
// message to the owner (a window if one is set, else a thread) as WM_NET_MESSAGE with heap
// records the owner frees. While the owner's thread sleeps in its message wait, that thread
// reads the socket itself, so that a message wakes the owner alone; whenever it is elsewhere
// the I/O thread reads. Any other thread sends on the socket itself, optionally waiting for
// the reply; while it waits it takes the reading over (one reader at a time, in stream
// order), so that the reply wakes its requester alone. Written for several peers, used with
// one.
class CMsgSocket {
public:
    // pKey is not owned. nMaxPiece is at most FRAME_MAX_PIECE.
    CMsgSocket(const uint8_t* pKey, int nKeyBits, DWORD dwCipherFlags, DWORD dwCompressFlags, DWORD dwChecksum,
               DWORD nMaxPiece);
    // Closes the socket if it is still open (a derived class must close in its own destructor,
    // before its part of the object goes).
    virtual ~CMsgSocket();
    CMsgSocket(const CMsgSocket&) = delete;
    CMsgSocket& operator=(const CMsgSocket&) = delete;

    //---- Connection ----

    // A new socket connected to host:port within nTimeoutSec, then Create. An empty host fails.
    virtual BOOL Connect(LPCSTR pszHost, USHORT nPort, DWORD nTimeoutSec, HWND hOwner, DWORD dwOwnerThread,
                         BOOL bWaitFirstData, const void* pFirstData, DWORD nFirstLength, DWORD dwFirstWaitMs,
                         DWORD dwSocketArg);
    // Stops the I/O thread, lets senders leave, closes the socket and frees the peers. Safe on a
    // socket that never opened; the object may be created again.
    virtual void Close();
    // Create on a socket that is already connected; the object owns it from now on.
    virtual BOOL Attach(SOCKET s, HWND hOwner, DWORD dwOwnerThread, BOOL bWaitFirstData, const void* pFirstData,
                        DWORD nFirstLength, DWORD dwFirstWaitMs, LPCSTR pszHost, USHORT nPort, DWORD nTimeoutSec);

    //---- Requests ----

    // Sends pRecord; when pHeader->dwWantReply is set, waits up to dwTimeoutMs for the reply to
    // this request, which goes to *pReply (the caller then owns its body). On a time-out or a
    // Close, *pTimedOut is 1 and the result false. Flags 0 mean the socket's own; dwCrcFlag 1
    // adds a CRC even when the socket's checksum flag is off.
    virtual BOOL SendRequest(const NetMsgHeader* pHeader, const NetMsgRecord* pRecord, NetMsgRecord* pReply,
                             int* pTimedOut, DWORD dwTimeoutMs, DWORD dwCipherFlags, DWORD dwCompressFlags,
                             DWORD dwCrcFlag, LPCSTR pszHost, USHORT nPort);

    //---- State ----

    virtual SOCKET GetSocketHandle();
    virtual DWORD GetSocketId();
    virtual void SetSocketId(DWORD dwId);
    virtual BOOL IsConnected();
    // Returns 1.
    virtual int SetCoderParams(const uint8_t* pKey, int nKeyBits, DWORD dwCipherFlags, DWORD dwCompressFlags);

protected:
    //---- Start-up and peers ----

    virtual BOOL Create(SOCKET s, HWND hOwner, DWORD dwOwnerThread, BOOL bWaitFirstData, const void* pFirstData,
                        DWORD nFirstLength, DWORD dwFirstWaitMs, LPCSTR pszHost, USHORT nPort, DWORD nTimeoutSec,
                        BOOL bConnected);
    virtual void MarkPeersClosing();
    virtual void RemoveAllPeers();
    virtual BOOL AddPeer(LPCSTR pszHost, USHORT nPort);
    // Null when absent; the peer stays the map's.
    virtual CSocketPeer* FindPeer(LPCSTR pszHost, USHORT nPort, std::string* pKey);
    virtual CSocketPeer* GetFirstPeer(std::string* pKey);
    virtual void SetPeer(const std::string& strKey, std::unique_ptr<CSocketPeer> pPeer);
    virtual SOCKET CreateSocketHandle(DWORD dwIgnored);
    virtual BOOL ConnectTo(LPCSTR pszHost, USHORT nPort, DWORD nTimeoutSec, BOOL bConnected);
    virtual BOOL BindTo(LPCSTR pszHost, USHORT nPort);
    virtual HWND CreateNotifyWindow();
    virtual BOOL WaitThreadReady(DWORD dwThreadId);
    virtual void ThreadLoop();

    //---- Receiving (I/O thread) ----

    // pFrame addresses the nLength bytes after the frame's length field.
    virtual BOOL CheckFrame(uint8_t* pFrame, DWORD nLength, CSocketPeer* pPeer);
    virtual BOOL DispatchFrame(const uint8_t* pFrame, DWORD nLength, CSocketPeer* pPeer);
    virtual BOOL PostMessageToOwner(const uint8_t* pMessage, DWORD nLength, CSocketPeer* pPeer);
    // Called under the pending lock: true when the reply is stored for its waiter, whose
    // reply event the caller sets once that lock is released.
    virtual BOOL StoreReply(const uint8_t* pMessage, DWORD nLength, CSocketPeer* pPeer);
    virtual void NotifyBroken();
    virtual void NotifyClosed();
    virtual BOOL OnReadable();
    virtual int OnWritable();

    //---- Sending ----

    virtual BOOL SendPieces(CNetBuffer& pieces, BOOL bWantReply, DWORD dwCrcFlag, LPCSTR pszHost, USHORT nPort);
    // dwWords are the 13 header words; the length and the CRC words are filled here.
    virtual BOOL SendFrame(const uint8_t* pChunk, DWORD nChunk, DWORD* dwWords, DWORD dwCrcFlag, LPCSTR pszHost,
                           USHORT nPort);
    virtual BOOL SendRaw(const void* pData, DWORD nLength, LPCSTR pszHost, USHORT nPort);
    virtual int RecvFrom(uint8_t* pBuffer, int nLength, std::string* pHost, USHORT* pPort);
    virtual int SendTo(const uint8_t* pBuffer, int nLength, LPCSTR pszHost, USHORT nPort);
    virtual DWORD ReceiveAvailable(std::map<CSocketPeer*, bool>& received);
    virtual DWORD SendAll(CNetBuffer& buffer, LPCSTR pszHost, USHORT nPort);
    virtual DWORD GetRecvChunkSize();
    // Offered every received chunk first: returns how many bytes from its front it consumed
    // (0: none, the base); the rest go to the peer's receive buffer.
    virtual DWORD OnRawData(CSocketPeer* pPeer, const uint8_t* pData, DWORD nLength);
    // Offered each peer that received, once its whole frames are cut from its buffers: what
    // they still hold belongs to frames and messages not yet whole. FALSE breaks the stream.
    virtual BOOL OnFramesCut(CSocketPeer* pPeer);

    //---- Replies and pieces ----

    virtual void SetPendingRequest(DWORD dwMsgId, CSocketPeer* pPeer);
    virtual void GetPendingRequest(DWORD* pdwMsgId, DWORD* pdwLastPiece, CSocketPeer* pPeer);
    virtual void AppendPiece(CNetBuffer& buffer, const WireFrameHeader& frame, const uint8_t* pChunk);
    virtual BOOL WaitFirstData(DWORD dwMs, LPCSTR pszHost, USHORT nPort);
    virtual BOOL OnFirstData(CSocketPeer* pPeer);
    virtual int ComposePieces(CNetBuffer& coded, CNetBuffer& pieces, DWORD nMaxPiece);
    virtual int DecomposePieces(const uint8_t* pPieces, DWORD nLength, CNetBuffer& joined, DWORD nMaxPiece);

public:
    //---- Additions ----

    // The accepting side's answer to a request: a reply (frame kind 2) carrying the request's
    // message id, in pieces from 1, reply-wanted 0; pReply->dwHead[1] is the reply code.
    virtual BOOL SendReply(const NetMsgHeader* pRequest, const NetMsgRecord* pReply, LPCSTR pszHost, USHORT nPort);
    // How many notices no owner took (none was set, or the post failed); their records were freed.
    LONG GetDroppedNotices();

protected:
    // Cuts the peer's receive buffer into frames and handles each; false on a bad frame.
    // A frame length outside FRAME_MIN_LENGTH..max piece + 56 is bad as soon as it arrives.
    BOOL ProcessFrames(CSocketPeer* pPeer);
    // Posts a notice to the owner, or frees the records when there is none or the post fails.
    void PostNotice(NetMsgHeader* pHeader, NetMsgRecord* pRecord);
    // Posts the records to the owner; false (the records still the caller's) when none is set
    // or its thread is gone (ERROR_INVALID_THREAD_ID, ERROR_INVALID_WINDOW_HANDLE) or its queue
    // is full (ERROR_NOT_ENOUGH_QUOTA).
    BOOL PostToOwner(NetMsgHeader* pHeader, NetMsgRecord* pRecord);
    // Tells the owner of a lost connection, once per connection, and stops watching the socket.
    void NotifyEnd(DWORD dwKind);
    MsgCoding Coding(DWORD dwCipherFlags = 0, DWORD dwCompressFlags = 0) const;

    // Read by requesters while another thread's Close may reset it: one word, never torn.
    std::atomic<SOCKET> m_socket = INVALID_SOCKET;
    volatile LONG m_lSocketId = 0;
    const uint8_t* m_pKey;
    int m_nKeyBits;
    DWORD m_dwCipherFlags;
    DWORD m_dwCompressFlags;
    DWORD m_dwChecksum;
    DWORD m_nMaxPiece;
    BOOL m_bWaitFirstData = FALSE;
    HWND m_hOwnerWnd = nullptr;
    DWORD m_dwOwnerThread = 0;
    HANDLE m_hThread = nullptr;
    DWORD m_dwThreadId = 0;
    HANDLE m_hStopEvent = nullptr;
    HANDLE m_hWritableEvent = nullptr;
    HWND m_hNotifyWnd = nullptr;
    HANDLE m_hReadyEvent = nullptr;
    volatile LONG m_lReceivedBytes = 0;
    volatile LONG m_lReadNotices = 0;
    CRITICAL_SECTION m_peerLock;
    std::map<std::string, std::unique_ptr<CSocketPeer>> m_peers;
    volatile LONG m_lSenders = 0;
    volatile LONG m_lEndNoticed = 0; // a close notice went out for this connection
    // The close notice while the owner's queue is full: the I/O thread posts it again until it
    // is taken, since an owner that never hears of the end keeps the connection for ever.
    NetMsgHeader* m_pEndHeader = nullptr;
    NetMsgRecord* m_pEndRecord = nullptr;
    volatile LONG m_lIoThread = 0; // the I/O thread's id while its loop runs, for any thread
    volatile LONG m_lDroppedNotices = 0;
    // One reader at a time keeps the stream's order. The reading is held by the I/O thread, by
    // requesters that wait (m_nReaders), or by the owner's thread for a sleep in its message
    // wait (m_bOwnerReads), and handed over under this lock: whoever gives it back arms the
    // I/O thread's read watch, which hears at once of bytes that came meanwhile. Taken through
    // ReadingLock, except by the owner's take, which never waits for it.
    CRITICAL_SECTION m_readLock;
    std::vector<uint8_t> m_recvChunk; // under m_readLock: what one receive takes
    bool m_bReadEnded = false;        // under m_readLock: the stream ended or broke, nothing more is read
    LONG m_nReaders = 0;              // under m_readLock: requesters that read while they wait
    bool m_bOwnerReads = false;       // under m_readLock: the owner's thread holds it for its sleep
    // Under m_readLock: this read takes one receive; the owner's thread reads no more than that
    // per wake, so that a peer that floods leaves it free for its other work (the I/O thread
    // reads the rest).
    bool m_bOneReceive = false;
    // Around the owner's take, every ReadingLock's release and every use of m_pOwnerReader,
    // never held for long: a take that found m_readLock held (m_bOwnerRefused) is asked again
    // by the holder once it has let go.
    CRITICAL_SECTION m_askLock;
    bool m_bOwnerRefused = false; // under m_askLock
    // Under m_askLock: the owner's thread's wait reader while open (null: no thread of this
    // process to read).
    FdWaitReader* m_pOwnerReader = nullptr;

    // m_readLock held for a scope; its release asks the owner's thread to take the reading
    // again when its take found the lock held meanwhile.
    class ReadingLock {
    public:
        explicit ReadingLock(CMsgSocket& socket) : m_socket(socket) { EnterCriticalSection(&socket.m_readLock); }
        ~ReadingLock();
        ReadingLock(const ReadingLock&) = delete;
        ReadingLock& operator=(const ReadingLock&) = delete;

    private:
        CMsgSocket& m_socket;
    };

    // Under m_readLock: receives what is there and handles its frames; false on a bad frame.
    BOOL ReadReceived(bool bFirstNotice);
    // Under m_readLock: the read for a readiness notice, the first one offered to OnFirstData;
    // false (the stream ended) on a bad frame.
    BOOL ReadNotified();
    // A requester about to wait takes the reading over: the first one disarms the I/O thread's
    // read watch, so that the reply wakes the requester alone.
    void EnterReading();
    // A waiting requester reads what came, as the I/O thread would; false once the stream has
    // ended or broken, after which the requester only waits.
    bool ReadWhileWaiting();
    // The last requester to stop reading arms the I/O thread's watch again, which then hears at
    // once of whatever came after the last read.
    void LeaveReading();
    // The owner's thread, about to sleep in its message wait, takes the reading from the I/O
    // thread: false while a requester holds it, once the stream has ended, or while someone
    // reads (never waited for: the owner's other sockets would wait behind a long read).
    BOOL OwnerTakesReading();
    // After that sleep, on the owner's thread: reads what woke it and gives the reading back.
    void OwnerWoke(BOOL bReadable);

private:
    BOOL SendMessagePieces(CSocketPeer* pPeer, CNetBuffer& pieces, DWORD dwKind, DWORD dwMsgId, BOOL bWantReply,
                           DWORD dwCrcFlag, LPCSTR pszHost, USHORT nPort);
    // Called reading (EnterReading); leaves the reading before it returns.
    BOOL WaitReply(CSocketPeer* pPeer, DWORD dwMsgId, DWORD dwTimeoutMs, NetMsgRecord* pReply);
    // The peer a send goes to, refused when closing; taken under the map lock so that Close
    // cannot free it while a counted sender holds it.
    CSocketPeer* PeerForSend(LPCSTR pszHost, USHORT nPort);
    // I/O thread: posts the kept close notice; true once it is out or the owner is gone.
    bool RetryEndNotice();
    void FreeEndNotice();
    void DropEndNotice(); // freed and counted as dropped
    static DWORD WINAPI ThreadEntry(LPVOID pParam);
    static BOOL OwnerTakeProc(void* pContext);
    static void OwnerWokeProc(void* pContext, BOOL bReadable);
    static std::string MakePeerKey(LPCSTR pszHost, USHORT nPort);
};
