#pragma once
// Fake proxies driven byte by byte, real proxies started as child processes, and the checks
// that a tunnel carries bytes and framed messages both ways.

#include "net/SyncProxySocket.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace proxytest {

std::string Bytes(std::initializer_list<int> values);
// A port (host order) in network byte order as two bytes; an IPv4 address likewise.
std::string PortBytes(USHORT nPort);
std::string Loopback();

// A listener on 127.0.0.1 whose first connection is handed to the script on a thread of its own.
// The script reads and answers with sockettest::RawRead and RawSendAll.
class FakeProxy {
public:
    using Script = std::function<void(SOCKET client)>;
    explicit FakeProxy(Script script);
    // Waits for the script, then closes its connection.
    ~FakeProxy();
    USHORT Port() const { return m_nPort; }

private:
    SOCKET m_listener = INVALID_SOCKET;
    USHORT m_nPort = 0;
    std::thread m_thread;
};

// The script's view of "the client closed": the next read, within nWaitSec, sees the end of the stream.
bool ClientClosed(SOCKET client, LONG nWaitSec = 5);

// A proxy socket on the test thread that records what the negotiation reported.
class RecordingProxySocket : public CProxySocket {
public:
    void OnSend(int) override { ++nSends; }
    void OnAccept(int) override { ++nAccepts; }
    void OnProxyFailed(int nOperation) override { nFailedOperation = nOperation; }
    void OnProxyBound(ULONG* pAddress, USHORT* pPort) override
    {
        nBoundAddress = *pAddress;
        nBoundPort = *pPort;
    }
    int nSends = 0;
    int nAccepts = 0;
    int nFailedOperation = -1;
    ULONG nBoundAddress = 0;
    USHORT nBoundPort = 0;
};

// Handles the test thread's messages until done() or 5 s; false on the time-out.
bool PumpUntil(const std::function<bool()>& done);
// Handles the test thread's messages for dwMs.
void PumpFor(DWORD dwMs);

// A listener on 127.0.0.1, ephemeral port, standing for the target server.
struct Peer {
    Peer();
    ~Peer();
    // The connection the proxy made to the peer (5 s at most).
    SOCKET Accept();
    SOCKET listener = INVALID_SOCKET;
    USHORT nPort = 0;
};

// "ping" through the tunnel to the peer's connection and "pong" back.
void ExpectBytesBothWays(SOCKET tunnel, SOCKET peer);
// Hands the tunnel to a game socket and the peer's connection to a game server socket, and
// sends a request that the server echoes.
void ExpectFramedExchange(SOCKET tunnel, SOCKET peer);

//---- Real proxies ----

// A port that was free a moment ago.
USHORT FreePort();
// A temporary folder of its own, removed with everything in it.
class TempDir : public qrwtest::TempFolder {
public:
    TempDir() : qrwtest::TempFolder("proxy") {}
    void Write(const std::string& strName, const std::string& strText) const;
};

// Runs a program with its output in a log file; ended (SIGTERM, then SIGKILL) on destruction.
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& args, const std::string& strLog);
    ~ChildProcess();
    bool Running() const;
    // Until the port on 127.0.0.1 accepts a connection (10 s at most) while the child lives.
    bool WaitAccepting(USHORT nPort) const;

private:
    int m_pid = -1;
};

std::string ReadFile(const std::string& strPath);
// Dante on a free loopback port (*pnPort) with the given client method ("none" or
// "username"), its configuration in dir and its output in strLog; null when danted is not
// installed.
std::unique_ptr<ChildProcess> StartDante(const TempDir& dir, const std::string& strMethod, const std::string& strLog,
                                         USHORT* pnPort);
// The first of the candidates that exists and is executable; empty when none.
std::string FindProgram(std::initializer_list<const char*> candidates);

} // namespace proxytest
