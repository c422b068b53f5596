// Decodes arbitrary bytes as a pps file. Whatever decodes must encode and decode back to
// the same pixels, and must draw (scaled, rotated, clipped) without reading outside it.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/modules/paint/PpsCodec.h"
#include "engine/modules/paint/PpsFormat.h"
#include "engine/modules/paint/Rasterizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy of exactly `size` bytes, so that any read past the file is caught.
    const std::vector<uint8_t> file(data, data + size);
    ImageRecord record{};
    if (PpsDecode(file.data(), file.size(), &record) == 0)
        return 0;

    const std::vector<uint8_t> again = PpsEncode(record, record.palette, PPS_MODE_BEST);
    ImageRecord back{};
    if (again.empty() || PpsDecode(again.data(), again.size(), &back) != record.byteSize ||
        std::memcmp(back.pixels, record.pixels, record.byteSize) != 0)
        __builtin_trap();
    FreeImageRecord(&back);

    const bool paletteMissing = (record.flags & (IMAGE_PALETTE | IMAGE_PPS_BLOCK)) && !record.palette;
    if (!paletteMissing) {
        std::vector<uint32_t> pixels(48 * 40, 0x80112233);
        const PixelTarget target{reinterpret_cast<BYTE*>(pixels.data()), 48, 40, 4, 0xFF00FF};
        const uint8_t knob = size > 40 ? file[size - 1] : 0;
        const double angles[] = {0.0, 90.0, 33.0, 180.0, 0.5, 270.0, -12.0, 720.0};
        const DWORD flags[] = {0, DRAW_FLAG_SMOOTH_ROTATE, DRAW_FLAG_SMOOTH_SCALE, DRAW_FLAG_INVERT,
                               DRAW_FLAG_OVER_OPAQUE | DRAW_FLAG_CLIP};
        DrawTransform t{};
        t.angle = angles[knob % 8];
        t.cx = 20 + knob % 7;
        t.cy = 15;
        t.width = (knob & 0x10) ? record.width : 1 + knob % 37;
        t.height = (knob & 0x20) ? record.height : 1 + knob % 29;
        t.flags = flags[knob % 5];
        t.clip = RECT{-3, 2, 30, 60};
        const int32_t frame = record.frameCount ? knob % record.frameCount : 0;
        DrawImage(target, &t, record, knob % 3, record.height * frame + knob % 2, record.width, record.height,
                  (knob & 0x40) ? 0.5 : 1.0, (knob & 0x80) ? 0x40FF8000u : 0xFF00FFu);
    }
    FreeImageRecord(&record);
    return 0;
}
