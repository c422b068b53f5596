#include "engine/modules/paint/PendingDecode.h"

#include "engine/modules/paint/DecodedImageRecord.h"
#include "engine/modules/paint/PpsCodec.h"
#include "platform/image/ImageDecoder.h"

#include <new>

PendingDecode::PendingDecode(std::vector<uint8_t> file, Format format) : m_file(std::move(file)), m_format(format) {}

PendingDecode::~PendingDecode() { FreeImageRecord(&m_record); }

bool PendingDecode::DecodeWhole(ImageRecord* out) const
{
    if (m_format == Format::Pps)
        return PpsDecode(m_file.data(), m_file.size(), out) != 0;
    DecodedImage image;
    return DecodeImageFromMemory(m_file.data(), m_file.size(), CXIMAGE_FORMAT_PNG, &image) == ImageDecodeResult::Ok &&
           MakeImageRecord(image, false, out);
}

void PendingDecode::DecodeAhead()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_state != State::Waiting)
            return;
        m_state = State::Decoding;
    }
    ImageRecord record{};
    const bool ok = DecodeWhole(&record);
    if (!ok)
        FreeImageRecord(&record);
    std::lock_guard lock(m_mutex);
    m_record = record;
    m_bDecodedOk = ok;
    m_state = State::Decoded;
    m_decoded.notify_all();
}

bool PendingDecode::Take(ImageRecord* out)
{
    *out = ImageRecord{};
    std::unique_lock lock(m_mutex);
    if (m_state == State::Taken)
        return false;
    if (m_state == State::Waiting) {
        m_state = State::Taken;
        lock.unlock();
        if (DecodeWhole(out))
            return true;
        FreeImageRecord(out);
        return false;
    }
    m_decoded.wait(lock, [this] { return m_state == State::Decoded; });
    m_state = State::Taken;
    *out = m_record;
    m_record = ImageRecord{};
    return m_bDecodedOk;
}

bool PendingDecode::Ready() const
{
    std::lock_guard lock(m_mutex);
    return m_state == State::Decoded;
}

PendingPixels* MakePendingPixels(const uint8_t* file, size_t size, PendingDecode::Format format)
{
    try {
        return new PendingPixels{std::make_shared<PendingDecode>(std::vector<uint8_t>(file, file + size), format)};
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
