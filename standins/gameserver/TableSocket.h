#pragma once
// One accepted connection of the game server. It knows when the client's greeting is in,
// and it counts the bytes of the message being received against a bound that all the
// connections share: a connection whose unfinished message would pass it is broken.

#include "net/GameSocket.h"

#include <atomic>
#include <cstdint>

class CTableSocket : public CGameServerSocket {
public:
    // pUnfinished: the bytes held for unfinished messages by every connection together.
    CTableSocket(std::atomic<int64_t>* pUnfinished, int64_t nBound);
    ~CTableSocket() override;

    bool IsGreeted() const { return m_bGreeted.load(); }

protected:
    DWORD OnRawData(CSocketPeer* pPeer, const uint8_t* pData, DWORD nLength) override;
    BOOL PostMessageToOwner(const uint8_t* pMessage, DWORD nLength, CSocketPeer* pPeer) override;

private:
    void Release();

    std::atomic<int64_t>* m_pUnfinished;
    int64_t m_nBound;
    int64_t m_nHeld = 0; // I/O thread only
    DWORD m_nGreetingBytes = 0;
    bool m_bBroken = false;
    std::atomic<bool> m_bGreeted{false};
};
