// The game connection's bytes, built here word by word from the wire format (offsets, layer
// headers, the cipher's padding, CRC placement) rather than from the library's own records, so
// that a change of layout in the library shows as a difference from what a peer expects.

#include "../socket/SocketTestKit.h"

#include "net/Aes.h"

#include <zlib.h>

#include <cstring>
#include <thread>
#include <vector>

using namespace sockettest;

namespace {

void PutU32(std::string& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

uint32_t U32At(const std::string& bytes, size_t nOffset)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<uint8_t>(bytes.at(nOffset + i));
    return value;
}

// Six header words (word 1 the id), the body length and the body.
std::string PlainMessage(uint32_t dwId, const std::string& body)
{
    std::string bytes;
    for (uint32_t word : {0u, dwId, 0u, 0u, 0u, 0u})
        PutU32(bytes, word);
    PutU32(bytes, static_cast<uint32_t>(body.size()));
    return bytes + body;
}

// A layer: flags, input length, two zero words, payload length, payload.
std::string Layer(uint32_t dwFlags, uint32_t nInput, const std::string& payload)
{
    std::string bytes;
    for (uint32_t word : {dwFlags, nInput, 0u, 0u, static_cast<uint32_t>(payload.size())})
        PutU32(bytes, word);
    return bytes + payload;
}

// AES-128 ECB with the first 16 bytes of the key row: the input padded with zeros to whole
// blocks, and one block more (of zeros) when it already was whole.
std::string Encipher(const uint8_t* pRow, const std::string& plain)
{
    std::string padded = plain;
    padded.resize(plain.size() / 16 * 16 + 16, '\0');
    CAesKey key;
    EXPECT_TRUE(key.Init(pRow, 128));
    std::string out(padded.size(), '\0');
    AesEncryptBlocks(key, reinterpret_cast<const uint8_t*>(padded.data()), reinterpret_cast<uint8_t*>(out.data()),
                     padded.size() / 16, AesForm::Table);
    return out;
}

// A message as the game connection codes it: compression layer plain, cipher layer AES.
std::string GameCoded(const uint8_t* pRow, uint32_t dwId, const std::string& body)
{
    std::string inner = Layer(0, static_cast<uint32_t>(PlainMessage(dwId, body).size()), PlainMessage(dwId, body));
    return Layer(0x100, static_cast<uint32_t>(inner.size()), Encipher(pRow, inner));
}

uint32_t Crc(const std::string& bytes)
{
    return static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// A frame: the length 56 + C, thirteen words, C and the chunk; with bCrc word 2 is 1 and word 3
// the CRC-32 of all the frame's bytes taken with words 2 and 3 zero.
std::string WireFrame(uint32_t dwKind, uint32_t dwSeq, uint32_t dwMsgId, uint32_t dwPiece, uint32_t dwLast,
                      uint32_t dwWantReply, const std::string& chunk, bool bCrc)
{
    std::string bytes;
    PutU32(bytes, 56 + static_cast<uint32_t>(chunk.size()));
    for (uint32_t word : {dwKind, dwSeq, 0u, 0u, 0u, 0u, dwMsgId, dwPiece, dwLast, 0u, dwWantReply, 0u, 0u})
        PutU32(bytes, word);
    PutU32(bytes, static_cast<uint32_t>(chunk.size()));
    bytes += chunk;
    if (bCrc) {
        uint32_t dwCrc = Crc(bytes);
        std::string words;
        PutU32(words, 1);
        PutU32(words, dwCrc);
        bytes.replace(12, 8, words);
    }
    return bytes;
}

// Reads one frame (length field included) from a raw peer.
std::string ReadFrame(SOCKET raw)
{
    std::string length = RawRead(raw, 4);
    if (length.size() != 4)
        return length;
    return length + RawRead(raw, U32At(length, 0));
}

static_assert(WM_NET_MESSAGE == 2025); // WM_USER + 1001

const std::string kGreetingBytes("\x15\x00\x00\x00"
                                 "Hello! Game Channel.\x00",
                                 25);

class WireBytesTest : public SocketTest {
protected:
    const uint8_t* Row2() { return TestKey() + 2 * 128; }

    void ConnectClient()
    {
        ASSERT_EQ(m_client.SelectKey(2, 0x100, 0), 1);
        ASSERT_TRUE(m_client.Connect("127.0.0.1", m_listener.nPort, 5, nullptr, m_inbox.ThreadId(), FALSE,
                                     CGameSocket::GetGreetingText(), CGameSocket::GetGreetingLength() + 1, 10000, 0));
        m_raw = m_listener.Accept();
        ASSERT_EQ(RawRead(m_raw, 25), kGreetingBytes);
    }

    void TearDown() override
    {
        m_client.Close();
        if (m_raw != INVALID_SOCKET)
            closesocket(m_raw);
    }

    ThreadInbox m_inbox;
    RawListener m_listener;
    CGameSocket m_client{nullptr, 0, 0, 0};
    SOCKET m_raw = INVALID_SOCKET;
};

} // namespace

// What the client writes: the greeting, then CRC-protected frames whose words, pieces and coded
// chunks are exactly the format's.
TEST_F(WireBytesTest, ClientFramesAreTheWireFormat)
{
    ConnectClient();
    std::string small = "abc";
    NetMsgRecord one = Record(5000, small);
    NetMsgHeader noReply{};
    ASSERT_TRUE(m_client.SendRequest(&noReply, &one, nullptr, nullptr, 0, 0, 0, 0, nullptr, 0));
    // 31 message bytes, 51 after the plain compression layer, 64 enciphered, 84 with the header.
    std::string chunk = GameCoded(Row2(), 5000, small);
    ASSERT_EQ(chunk.size(), 84u);
    EXPECT_EQ(ReadFrame(m_raw), WireFrame(1, 1, 1, 1, 1, 0, chunk, true));

    // Coded to 4,084 bytes: a piece of 4,000 and one of 84, frames 2 and 3 of message 2.
    std::string big(4000, 'q');
    NetMsgRecord two = Record(5001, big);
    ASSERT_TRUE(m_client.SendRequest(&noReply, &two, nullptr, nullptr, 0, 0, 0, 0, nullptr, 0));
    chunk = GameCoded(Row2(), 5001, big);
    ASSERT_EQ(chunk.size(), 4084u);
    std::string first = ReadFrame(m_raw);
    EXPECT_EQ(first.size(), 4060u);
    EXPECT_EQ(first, WireFrame(1, 2, 2, 1, 0, 0, chunk.substr(0, 4000), true));
    EXPECT_EQ(ReadFrame(m_raw), WireFrame(1, 3, 2, 2, 1, 0, chunk.substr(4000), true));

    // A request that waits carries the reply-wanted word; unanswered, it times out.
    NetMsgHeader wantReply{};
    wantReply.dwWantReply = 1;
    NetMsgRecord three = Record(5002, small);
    NetMsgRecord reply{};
    int nTimedOut = 0;
    EXPECT_FALSE(m_client.SendRequest(&wantReply, &three, &reply, &nTimedOut, 50, 0, 0, 0, nullptr, 0));
    EXPECT_EQ(nTimedOut, 1);
    EXPECT_EQ(ReadFrame(m_raw), WireFrame(1, 4, 3, 1, 1, 1, GameCoded(Row2(), 5002, small), true));
}

// What the client reads: notifications and replies built from the format, with and without a
// CRC, a reply in two pieces, and a compressed message from a stock zlib sync-flushed stream.
TEST_F(WireBytesTest, ClientReadsFramesOfTheWireFormat)
{
    ConnectClient();
    ASSERT_TRUE(RawSendAll(m_raw, WireFrame(1, 1, 7, 1, 1, 1, GameCoded(Row2(), 6000, "note"), true)));
    Notice notice;
    ASSERT_TRUE(m_inbox.Next(notice));
    EXPECT_EQ(notice.header.dwSocket, static_cast<DWORD>(m_client.GetSocketHandle()));
    EXPECT_EQ(notice.header.dwMsgId, 7u);
    EXPECT_EQ(notice.header.dwWantReply, 1u);
    EXPECT_EQ(notice.header.dwSocketId, m_client.GetSocketId());
    EXPECT_EQ(notice.header.dwReserved[0] | notice.header.dwReserved[1], 0u);
    EXPECT_EQ(notice.dwId, 6000u);
    EXPECT_EQ(notice.body, "note");

    // Compression layer 0x400 around a zlib stream that ends at a sync flush, unfinished.
    std::string text(3000, 'z');
    std::string message = PlainMessage(6001, text);
    std::string deflated(compressBound(static_cast<uLong>(message.size())) + 64, '\0');
    z_stream stream{};
    ASSERT_EQ(deflateInit(&stream, Z_DEFAULT_COMPRESSION), Z_OK);
    stream.next_in = reinterpret_cast<Bytef*>(message.data());
    stream.avail_in = static_cast<uInt>(message.size());
    stream.next_out = reinterpret_cast<Bytef*>(deflated.data());
    stream.avail_out = static_cast<uInt>(deflated.size());
    ASSERT_EQ(deflate(&stream, Z_SYNC_FLUSH), Z_OK);
    deflated.resize(deflated.size() - stream.avail_out);
    deflateEnd(&stream);
    std::string inner = Layer(0x400, static_cast<uint32_t>(message.size()), deflated);
    std::string coded = Layer(0x100, static_cast<uint32_t>(inner.size()), Encipher(Row2(), inner));
    ASSERT_TRUE(RawSendAll(m_raw, WireFrame(1, 2, 8, 1, 1, 0, coded, false)));
    ASSERT_TRUE(m_inbox.Next(notice));
    EXPECT_EQ(notice.header.dwMsgId, 8u);
    EXPECT_EQ(notice.header.dwWantReply, 0u);
    EXPECT_EQ(notice.dwId, 6001u);
    EXPECT_EQ(notice.body, text);

    // A request answered by a reply (kind 2, the request's id) in two pieces; the reply code is
    // record word 1.
    NetMsgHeader wantReply{};
    wantReply.dwWantReply = 1;
    std::string ask = "ask";
    NetMsgRecord request = Record(5003, ask);
    NetMsgRecord reply{};
    int nTimedOut = 0;
    BOOL bAnswered = FALSE;
    std::thread sender(
        [&] { bAnswered = m_client.SendRequest(&wantReply, &request, &reply, &nTimedOut, 5000, 0, 0, 0, nullptr, 0); });
    std::string sent = ReadFrame(m_raw);
    ASSERT_GE(sent.size(), 60u);
    EXPECT_EQ(U32At(sent, 4), 1u);  // kind
    EXPECT_EQ(U32At(sent, 28), 1u); // message id 1
    EXPECT_EQ(U32At(sent, 44), 1u); // reply wanted
    std::string answer = GameCoded(Row2(), 10, "ok");
    ASSERT_TRUE(RawSendAll(m_raw, WireFrame(2, 3, 1, 1, 0, 0, answer.substr(0, 50), true) +
                                      WireFrame(2, 4, 1, 2, 1, 0, answer.substr(50), false)));
    sender.join();
    ASSERT_TRUE(bAnswered);
    EXPECT_EQ(nTimedOut, 0);
    EXPECT_EQ(reply.dwHead[1], 10u);
    ASSERT_EQ(reply.dwBodyLength, 2u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(reply.pBody), 2), "ok");
    FreeMsgRecordBody(&reply);

    // A CRC that does not match breaks the connection: a close notice {socket, 0, 0, id} of kind 2.
    std::string bad = WireFrame(1, 5, 9, 1, 1, 0, GameCoded(Row2(), 6002, "x"), true);
    bad[16] ^= 1;
    ASSERT_TRUE(RawSendAll(m_raw, bad));
    ASSERT_TRUE(m_inbox.Next(notice));
    EXPECT_EQ(notice.dwId, 2u);
    EXPECT_EQ(notice.header.dwSocket, static_cast<DWORD>(m_client.GetSocketHandle()));
    EXPECT_EQ(notice.header.dwMsgId, 0u);
    EXPECT_EQ(notice.header.dwSocketId, m_client.GetSocketId());
    EXPECT_TRUE(notice.body.empty());
}

// A socket whose checksum flag is off sends frames with words 2 and 3 zero unless the call asks
// for a CRC; a call's compression flag 0x400 sends a zlib stream that ends at a sync flush.
TEST_F(WireBytesTest, CrcAndCompressionAskedPerCall)
{
    CMsgSocket socket(Row2(), 128, 0x100, 0, 0, 4000);
    ASSERT_TRUE(socket.Connect("127.0.0.1", m_listener.nPort, 5, nullptr, m_inbox.ThreadId(), FALSE,
                               CGameSocket::GetGreetingText(), CGameSocket::GetGreetingLength() + 1, 10000, 0));
    m_raw = m_listener.Accept();
    ASSERT_EQ(RawRead(m_raw, 25), kGreetingBytes);
    std::string body = "unchecked";
    NetMsgRecord record = Record(5004, body);
    NetMsgHeader noReply{};
    ASSERT_TRUE(socket.SendRequest(&noReply, &record, nullptr, nullptr, 0, 0, 0, 0, nullptr, 0));
    EXPECT_EQ(ReadFrame(m_raw), WireFrame(1, 1, 1, 1, 1, 0, GameCoded(Row2(), 5004, body), false));
    ASSERT_TRUE(socket.SendRequest(&noReply, &record, nullptr, nullptr, 0, 0, 0, 1, nullptr, 0));
    EXPECT_EQ(ReadFrame(m_raw), WireFrame(1, 2, 2, 1, 1, 0, GameCoded(Row2(), 5004, body), true));

    std::string text(5000, 'w');
    NetMsgRecord big = Record(5005, text);
    ASSERT_TRUE(socket.SendRequest(&noReply, &big, nullptr, nullptr, 0, 0, 0x400, 0, nullptr, 0));
    std::string frame = ReadFrame(m_raw);
    ASSERT_GT(frame.size(), 60u + 20u);
    EXPECT_EQ(U32At(frame, 8), 3u);  // frame 3
    EXPECT_EQ(U32At(frame, 12), 0u); // no CRC
    EXPECT_EQ(U32At(frame, 16), 0u);
    std::string coded = frame.substr(60);
    EXPECT_EQ(U32At(coded, 0), 0x100u);
    ASSERT_EQ(U32At(coded, 16), coded.size() - 20);
    // Deciphered by hand and cut to the recorded input length.
    std::string ciphertext = coded.substr(20);
    std::string inner(ciphertext.size(), '\0');
    CAesKey key;
    ASSERT_TRUE(key.Init(Row2(), 128));
    AesDecryptBlocks(key, reinterpret_cast<const uint8_t*>(ciphertext.data()), reinterpret_cast<uint8_t*>(inner.data()),
                     ciphertext.size() / 16, AesForm::Table);
    inner.resize(U32At(coded, 4));
    std::string message = PlainMessage(5005, text);
    EXPECT_EQ(U32At(inner, 0), 0x400u);
    EXPECT_EQ(U32At(inner, 4), message.size());
    EXPECT_EQ(U32At(inner, 8) | U32At(inner, 12), 0u);
    ASSERT_EQ(U32At(inner, 16), inner.size() - 20);
    std::string stream = inner.substr(20);
    EXPECT_EQ(static_cast<uint8_t>(stream[0]), 0x78);                                // zlib header
    EXPECT_EQ(stream.substr(stream.size() - 4), std::string("\x00\x00\xFF\xFF", 4)); // sync-flush marker

    std::string inflated(message.size() + 16, '\0');
    z_stream zs{};
    ASSERT_EQ(inflateInit(&zs), Z_OK);
    zs.next_in = reinterpret_cast<Bytef*>(stream.data());
    zs.avail_in = static_cast<uInt>(stream.size());
    zs.next_out = reinterpret_cast<Bytef*>(inflated.data());
    zs.avail_out = static_cast<uInt>(inflated.size());
    EXPECT_EQ(inflate(&zs, Z_SYNC_FLUSH), Z_OK); // not Z_STREAM_END: no final block
    inflated.resize(inflated.size() - zs.avail_out);
    inflateEnd(&zs);
    EXPECT_EQ(inflated, message);
    socket.Close();
}
