#pragma once

#include "net/MsgSocket.h"

// The game connection's socket: every frame carries a CRC-32, pieces of at most 4,000 bytes,
// and a key from the packet-key table (net/PacketKeys.h). The connection begins with the
// greeting as its first datum: the u32 21 and "Hello! Game Channel." with its zero.
class CGameSocket : public CMsgSocket {
public:
    static constexpr DWORD GAME_MAX_PIECE = 4000;

    CGameSocket(const uint8_t* pKey, int nKeyBits, DWORD dwCipherFlags, DWORD dwCompressFlags);
    // Closes while this part of the object still exists: the I/O thread calls its operations.
    // A class derived from it closes in its own destructor for the same reason.
    ~CGameSocket() override;

    // A null key takes row 0 of the table with 128 bits. Returns 1.
    int SetCoderParams(const uint8_t* pKey, int nKeyBits, DWORD dwCipherFlags, DWORD dwCompressFlags) override;
    // Row nRow (0 to 3) of the table with 128 bits. Returns 1; 0 when the table is missing or
    // the row is out of range, and the key is then cleared, so that no enciphered connection
    // starts without a key.
    virtual int SelectKey(int nRow, DWORD dwCipherFlags, DWORD dwCompressFlags);

    static const char* GetGreetingText();
    // 20: without the terminating zero, which senders include (pass the length + 1).
    static DWORD GetGreetingLength();

protected:
    // Refuses to start when the cipher is on without a key (the key file is missing).
    BOOL Create(SOCKET s, HWND hOwner, DWORD dwOwnerThread, BOOL bWaitFirstData, const void* pFirstData,
                DWORD nFirstLength, DWORD dwFirstWaitMs, LPCSTR pszHost, USHORT nPort, DWORD nTimeoutSec,
                BOOL bConnected) override;
};

// The accepting side of a game connection (the game server): it reads the client's greeting
// exactly before any frame, sends no first datum of its own, and breaks the connection (a close
// notice of kind 2) on a wrong greeting.
class CGameServerSocket : public CGameSocket {
public:
    using CGameSocket::CGameSocket;
    ~CGameServerSocket() override;

protected:
    BOOL Create(SOCKET s, HWND hOwner, DWORD dwOwnerThread, BOOL bWaitFirstData, const void* pFirstData,
                DWORD nFirstLength, DWORD dwFirstWaitMs, LPCSTR pszHost, USHORT nPort, DWORD nTimeoutSec,
                BOOL bConnected) override;
    DWORD OnRawData(CSocketPeer* pPeer, const uint8_t* pData, DWORD nLength) override;

private:
    static constexpr DWORD kGreetingSize = 4 + 21;
    uint8_t m_greeting[kGreetingSize] = {};
    DWORD m_nGreetingRead = 0;
    bool m_bGreetingWrong = false;
};
