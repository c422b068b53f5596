// A request and its reply through the whole socket stack on loopback, beside the same byte
// counts over two plain TCP sockets answered by another thread.

#include "net/GameSocket.h"
#include "net/PacketFlags.h"
#include "net/PacketKeys.h"
#include "tests/net/socket/Loopback.h"

#include <benchmark/benchmark.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// Compares a request and reply between CGameSocket and CGameServerSocket with a bare TCP exchange
// of equally many bytes. In the first, EchoLoop answers on its own thread from the notices the
// server socket posts there; in the second, a thread sends back whatever it reads. FrameBytes
// encodes a sample message to learn the size on the wire, which sets the plain transfer's length
// and both byte counts. InstallTestKeys has to run before either, since encoding needs the key
// table.
constexpr size_t kBody = 64;

using loopback::RawConnect;
using loopback::RawListener;

// The bytes one request frame (and its echoed reply) occupies on the wire.
size_t FrameBytes()
{
    std::string body(kBody, 'b');
    NetMsgRecord record{};
    record.dwBodyLength = kBody;
    record.pBody = reinterpret_cast<BYTE*>(body.data());
    CNetBuffer coded;
    // Uses key row 2 and AES, the same choice both sockets make with SelectKey.
    EncodeMessage(record, {GetPacketKeyRow(2), 128, PACKET_CIPHER_AES, 0}, coded);
    return sizeof(WireFrameHeader) + coded.GetSize();
}

void InstallTestKeys()
{
    // Static, so the table stays valid after this function returns.
    static std::vector<uint8_t> table(PACKET_KEY_TABLE_SIZE, 0x5A);
    SetPacketKeyTable(table.data());
    RegisterSocketWndClass();
}

DWORD WINAPI EchoLoop(LPVOID pParam)
{
    auto* pServer = static_cast<CMsgSocket*>(pParam);
    MSG msg;
    // GetMessageA returns 0 on WM_QUIT, which is how the benchmark ends this thread.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.message != WM_NET_MESSAGE)
            continue;
        auto* pHeader = reinterpret_cast<NetMsgHeader*>(msg.wParam);
        auto* pRecord = reinterpret_cast<NetMsgRecord*>(msg.lParam);
        // The received record itself goes back as the reply, so its body has the request's length.
        if (pHeader->dwWantReply) {
            pRecord->dwHead[1] = 10;
            pServer->SendReply(pHeader, pRecord, nullptr, 0);
        }
        // The notice's header and record belong to this loop and are freed whether or not a reply
        // was sent.
        FreeNetNotice(msg.wParam, msg.lParam);
    }
    return 0;
}

void BM_RequestRoundTrip(benchmark::State& state)
{
    InstallTestKeys();
    RawListener listener;
    CGameSocket client(nullptr, 0, 0, 0);
    CGameServerSocket server(nullptr, 0, 0, 0);
    client.SelectKey(2, PACKET_CIPHER_AES, 0);
    server.SelectKey(2, PACKET_CIPHER_AES, 0);
    DWORD dwEchoThread = 0;
    HANDLE hEcho = CreateThread(nullptr, 0, EchoLoop, &server, 0, &dwEchoThread);
    // Accept is reached only if Connect succeeded, so a failed connection can't leave it waiting.
    if (!client.Connect("127.0.0.1", listener.nPort, 5, nullptr, GetCurrentThreadId(), FALSE,
                        CGameSocket::GetGreetingText(), CGameSocket::GetGreetingLength() + 1, 10000, 0) ||
        !server.Attach(listener.Accept(), nullptr, dwEchoThread, FALSE, nullptr, 0, 0, nullptr, 0, 5)) {
        // The timed loop then runs no iterations, and control still reaches the cleanup that stops
        // the echo thread.
        state.SkipWithError("no connection");
    }
    std::string body(kBody, 'b');
    NetMsgRecord request{};
    request.dwHead[1] = 500;
    request.dwBodyLength = kBody;
    request.pBody = reinterpret_cast<BYTE*>(body.data());
    NetMsgHeader header{};
    header.dwWantReply = 1;
    for (auto _ : state) {
        NetMsgRecord reply{};
        int nTimedOut = 0;
        if (!client.SendRequest(&header, &request, &reply, &nTimedOut, 5000, 0, 0, 1, nullptr, 0)) {
            state.SkipWithError("request failed");
            break;
        }
        // Each reply brings its own body, to be freed before the next request.
        FreeMsgRecordBody(&reply);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FrameBytes() * 2));
    client.Close();
    server.Close();
    // The echo thread holds a pointer to server, so it must have ended before this function
    // returns.
    PostThreadMessageA(dwEchoThread, WM_QUIT, 0, 0);
    WaitForSingleObject(hEcho, INFINITE);
    CloseHandle(hEcho);
}
// Much of the work happens on other threads, which this thread's CPU time would miss.
BENCHMARK(BM_RequestRoundTrip)->UseRealTime();

bool ReadExactly(SOCKET s, char* p, size_t n)
{
    // TCP may deliver a block in pieces, so reading goes on until n bytes are in; 0 (closed) or a
    // negative result (error) gives false.
    while (n > 0) {
        int got = recv(s, p, static_cast<int>(n), 0);
        if (got <= 0)
            return false;
        p += got;
        n -= static_cast<size_t>(got);
    }
    return true;
}

void BM_TcpPingPong(benchmark::State& state)
{
    InstallTestKeys();
    size_t nBytes = FrameBytes();
    RawListener listener;
    SOCKET client = RawConnect(listener.nPort);
    SOCKET server = listener.Accept();
    std::thread echo([&] {
        std::vector<char> buffer(nBytes);
        while (ReadExactly(server, buffer.data(), nBytes))
            send(server, buffer.data(), static_cast<int>(nBytes), 0);
    });
    std::vector<char> buffer(nBytes, 'p');
    for (auto _ : state) {
        send(client, buffer.data(), static_cast<int>(nBytes), 0);
        if (!ReadExactly(client, buffer.data(), nBytes)) {
            state.SkipWithError("echo failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * nBytes * 2));
    // Makes the echo thread's recv return 0, so it can be joined. The server socket is closed only
    // after that, as the thread uses it until then.
    shutdown(client, SD_BOTH);
    closesocket(client);
    echo.join();
    closesocket(server);
}
BENCHMARK(BM_TcpPingPong)->UseRealTime();

} // namespace
