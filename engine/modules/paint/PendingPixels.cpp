// DecodePendingPixels: the first read of a picture loaded without its pixels decodes them.

#include "engine/modules/paint/DecodedImageRecord.h"
#include "engine/modules/paint/ImageRecord.h"
#include "engine/modules/paint/PpsCodec.h"
#include "platform/image/ImageDecoder.h"

namespace {

// The whole record of the file, as an eager load would have made it.
bool DecodeWhole(const PendingPixels& pending, ImageRecord* out)
{
    if (pending.format == PendingPixels::Format::Pps)
        return PpsDecode(pending.file.data(), pending.file.size(), out) != 0;
    DecodedImage image;
    return DecodeImageFromMemory(pending.file.data(), pending.file.size(), CXIMAGE_FORMAT_PNG, &image) ==
               ImageDecodeResult::Ok &&
           MakeImageRecord(image, false, out);
}

} // namespace

void DecodePendingPixels(const ImageRecord& record)
{
    if (!record.pending)
        return;
    // The pixels are what the record already stands for: a reader that holds it as const
    // may have them filled in.
    auto& r = const_cast<ImageRecord&>(record);
    ImageRecord decoded{};
    decoded.colorKey = r.colorKey;
    // The flags say how the pixels are laid out; the changed mark is the handles' own.
    if (DecodeWhole(*r.pending, &decoded) && decoded.byteSize == r.byteSize &&
        ((decoded.flags ^ r.flags) & ~IMAGE_CHANGED) == 0) {
        r.pixels = decoded.pixels;
        decoded.pixels = nullptr;
    } else {
        r.byteSize = 0;
    }
    FreeImageRecord(&decoded);
    delete r.pending;
    r.pending = nullptr;
}
