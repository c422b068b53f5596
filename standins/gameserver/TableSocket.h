#pragma once
// One accepted connection of the game server. It knows when the client's greeting is in,
// and it counts the bytes of the message being received against a bound that all the
// connections share: a connection whose unfinished message would pass it is broken. It keeps
// at most kMaxWaiting of its messages in the main thread's queue, which every connection
// shares: what a flooding client sends past that is dropped, so the queue always has room
// for the others.

#include "net/GameSocket.h"

#include <atomic>
#include <cstdint>

class CTableSocket : public CGameServerSocket {
public:
    // pUnfinished: the bytes held for unfinished messages by every connection together.
    CTableSocket(std::atomic<int64_t>* pUnfinished, int64_t nBound);
    ~CTableSocket() override;

    static constexpr int kMaxWaiting = 128; // x 64 connections: below the queue's 10,000

    bool IsGreeted() const { return m_bGreeted.load(); }
    // The main thread took one of the connection's messages.
    void MessageTaken() { m_nWaiting.fetch_sub(1); }

protected:
    DWORD OnRawData(CSocketPeer* pPeer, const uint8_t* pData, DWORD nLength) override;
    BOOL OnFramesCut(CSocketPeer* pPeer) override;
    BOOL PostMessageToOwner(const uint8_t* pMessage, DWORD nLength, CSocketPeer* pPeer) override;

private:
    void Release();

    std::atomic<int64_t>* m_pUnfinished;
    int64_t m_nBound;
    int64_t m_nHeld = 0; // counted in the bound; its readers' only
    DWORD m_nGreetingBytes = 0;
    std::atomic<bool> m_bGreeted{false};
    std::atomic<int> m_nWaiting{0}; // messages posted and not taken yet
    bool m_bDropping = false;       // I/O thread only: a flood's drop is logged once
};
