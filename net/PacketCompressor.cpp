#include "net/PacketCompressor.h"

#include "net/NetLimits.h"
#include "net/PacketFlags.h"

#include <zlib.h>

namespace {

// The sender feeds its input in pieces of this size, each ended by a sync flush; the pieces
// decide where the flush markers fall, so they are part of the output's exact form.
constexpr uint32_t kDeflatePiece = 32768;
constexpr uint32_t kOutputWindow = 4096;
constexpr uint32_t kInflateWindow = 32768;
// zlib's data_type bit: inflate stopped between two deflate blocks.
constexpr int kBetweenBlocks = 128;

} // namespace

bool CPacketCompressor::Process(const uint8_t* pInput, uint32_t nLength, std::vector<uint8_t>& output, uint32_t dwFlags)
{
    output.clear();
    if (!(dwFlags & PACKET_COMPRESS_ZLIB))
        return false;
    if (dwFlags & PACKET_ENCODE)
        return ZlibCompress(pInput, nLength, output);
    if (dwFlags & PACKET_DECODE)
        return ZlibDecompress(pInput, nLength, output);
    return false;
}

bool CPacketCompressor::ZlibCompress(const uint8_t* pInput, uint32_t nLength, std::vector<uint8_t>& output)
{
    z_stream stream{};
    if (deflateInit(&stream, Z_DEFAULT_COMPRESSION) != Z_OK)
        return false;
    bool bOk = true;
    for (uint32_t nDone = 0; bOk && nDone < nLength;) {
        uint32_t nPiece = nLength - nDone < kDeflatePiece ? nLength - nDone : kDeflatePiece;
        stream.next_in = const_cast<Bytef*>(pInput + nDone);
        stream.avail_in = nPiece;
        nDone += nPiece;
        do {
            size_t nOld = output.size();
            output.resize(nOld + kOutputWindow);
            stream.next_out = output.data() + nOld;
            stream.avail_out = kOutputWindow;
            int rc = deflate(&stream, Z_SYNC_FLUSH);
            output.resize(nOld + kOutputWindow - stream.avail_out);
            if (rc != Z_OK && rc != Z_BUF_ERROR)
                bOk = false;
        } while (bOk && stream.avail_out == 0);
    }
    deflateEnd(&stream);
    if (!bOk)
        output.clear();
    return bOk && !output.empty();
}

bool CPacketCompressor::ZlibDecompress(const uint8_t* pInput, uint32_t nLength, std::vector<uint8_t>& output)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_in = const_cast<Bytef*>(pInput);
    stream.avail_in = nLength;
    bool bOk = false;
    int nDataType = 0; // of the last call that made progress: a call without any reads none
    for (;;) {
        // One byte of room past the cap tells an oversized result from one that just fits.
        size_t nOld = output.size();
        size_t nRoom = NET_MAX_MESSAGE_SIZE + 1 - nOld;
        size_t nWindow = nRoom < kInflateWindow ? nRoom : kInflateWindow;
        output.resize(nOld + nWindow);
        stream.next_out = output.data() + nOld;
        stream.avail_out = static_cast<uInt>(nWindow);
        int rc = inflate(&stream, Z_SYNC_FLUSH);
        output.resize(nOld + nWindow - stream.avail_out);
        if (output.size() > NET_MAX_MESSAGE_SIZE)
            break;
        if (rc != Z_BUF_ERROR)
            nDataType = stream.data_type;
        if (rc == Z_STREAM_END) {
            bOk = stream.avail_in == 0; // nothing may follow a finished stream
            break;
        }
        if (rc != Z_OK && rc != Z_BUF_ERROR)
            break;
        if (stream.avail_in == 0 && stream.avail_out != 0) {
            // Everything read and flushed. A sender's stream ends at a sync-flush point, between
            // blocks; one that stops inside a block was cut short.
            bOk = (nDataType & kBetweenBlocks) != 0;
            break;
        }
        if (rc == Z_BUF_ERROR)
            break; // input left but no progress possible
    }
    inflateEnd(&stream);
    if (!bOk)
        output.clear();
    return bOk && !output.empty();
}
