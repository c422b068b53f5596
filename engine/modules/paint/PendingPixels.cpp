// DecodePendingPixels: the first read of a picture loaded without its pixels decodes them.

#include "engine/modules/paint/ImageRecord.h"
#include "engine/modules/paint/PendingDecode.h"

void DecodePendingPixels(const ImageRecord& record)
{
    if (!record.pending)
        return;
    // The pixels are what the record already stands for: a reader that holds it as const
    // may have them filled in.
    auto& r = const_cast<ImageRecord&>(record);
    ImageRecord decoded{};
    // The flags say how the pixels are laid out; the changed mark is the handles' own.
    if (r.pending->decode->Take(&decoded) && decoded.byteSize == r.byteSize &&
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
