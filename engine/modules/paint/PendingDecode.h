#pragma once
// PendingDecode: the coded file of a picture loaded without its pixels, and their decode,
// which the picture's first reader does unless a worker (DecodeAhead) has begun it.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/modules/paint/ImageRecord.h"

class PendingDecode {
public:
    enum class Format : uint8_t { Pps, Png };

    PendingDecode(std::vector<uint8_t> file, Format format);
    // Frees pixels a worker decoded that nobody took.
    ~PendingDecode();
    PendingDecode(const PendingDecode&) = delete;
    PendingDecode& operator=(const PendingDecode&) = delete;

    // On a worker: decodes the file unless its reader has come first.
    void DecodeAhead();
    // For the reader, once: the whole record of the file as an eager load would have made it
    // (out zeroed first); false, with nothing to free, when the file does not decode. Decodes
    // here unless a worker has begun, whose decode it then waits for and takes.
    bool Take(ImageRecord* out);
    // A worker's decode is done and waits for Take.
    bool Ready() const;

private:
    enum class State : uint8_t { Waiting, Decoding, Decoded, Taken };

    bool DecodeWhole(ImageRecord* out) const;

    const std::vector<uint8_t> m_file;
    const Format m_format;
    mutable std::mutex m_mutex;
    std::condition_variable m_decoded;
    State m_state = State::Waiting;
    bool m_bDecodedOk = false;
    ImageRecord m_record{};
};

// A record's pending pixels over a copy of the file; null when there is no memory for it.
PendingPixels* MakePendingPixels(const uint8_t* file, size_t size, PendingDecode::Format format);
