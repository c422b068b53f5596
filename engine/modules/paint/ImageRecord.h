#pragma once
// A decoded image: one or more frames of equal size, their pixels, an optional
// palette, a colour key and optional per-frame display times.

#include <cstdint>
#include <memory>

// ImageRecord flag bits.
constexpr uint32_t IMAGE_TRANSPARENT = 0x1; // some pixel matches the key (or is the key index)
constexpr uint32_t IMAGE_PPS_BLOCK = 0x2;   // palette holds the pps 32-byte block; never drawn
constexpr uint32_t IMAGE_PALETTE = 0x4;     // pixels are palette indices
constexpr uint32_t IMAGE_ALPHA = 0x8;       // real alpha (fourth byte, or index + alpha)
constexpr uint32_t IMAGE_DURATIONS = 0x10;  // durations table present
constexpr uint32_t IMAGE_ANCHOR = 0x20;     // anchor pair present
constexpr uint32_t IMAGE_CHANGED = 0x200;   // changed mark kept by the handles

constexpr uint32_t NO_COLOR_KEY = 0xFF00FF; // true colour: no key; also "no tint"
constexpr uint32_t NO_KEY_INDEX = 256;      // palette: no transparent index

class PendingDecode;

// A picture whose pixels are decoded the first time they are read: its coded file, shared
// with a worker that may decode it before (PendingDecode.h).
struct PendingPixels {
    std::shared_ptr<PendingDecode> decode;
};

struct ImageRecord {
    uint32_t serial;     // cache serial; 0 when not cached or released
    uint16_t width;      // of one frame
    uint16_t height;     // of one frame
    uint8_t* pixels;     // all frames; owned (malloc)
    uint32_t byteSize;   // size of pixels
    uint32_t colorKey;   // 0x00BBGGRR, or the transparent index of palette images
    uint16_t frameCount; // at least 1
    uint32_t flags;
    uint8_t* palette;      // paletteCount x {R, G, B}, or the pps block with IMAGE_PPS_BLOCK; owned
    uint16_t paletteCount; // at most 256
    uint32_t* durations;   // frameCount display times in ms with IMAGE_DURATIONS; owned
    int16_t anchorX;
    int16_t anchorY;
    uint32_t framesPerRow;  // 1: frames stacked; n > 1: a grid n frames wide (true colour)
    uint32_t addedAt;       // painter's clock when cached
    PendingPixels* pending; // owned; set until DecodePendingPixels has filled pixels
};

// Fills the pixels of a record decoded without them, once; a file that does not decode
// leaves it without pixels (byteSize 0). Every reader of a record's pixels or byteSize calls
// this first; the other fields are all there from the start.
void DecodePendingPixels(const ImageRecord& record);

// Replaces destination with a deep copy of source (pixels only when withPixels).
void CopyImageRecord(const ImageRecord* source, ImageRecord* destination, bool withPixels);
// Frees what the record owns and zeroes it; null does nothing.
void FreeImageRecord(ImageRecord* record);
// A new single-frame record of frame f of a grid-laid true-colour source.
// Returns false (out zeroed) when the frame lies outside the source's pixels.
bool CutImageFrame(ImageRecord* out, const ImageRecord* source, uint32_t frame);

// Bytes per pixel of a record's pixel buffer (grids are always 4).
inline uint32_t ImageBytesPerPixel(const ImageRecord& r)
{
    if (r.framesPerRow > 1 || !(r.flags & IMAGE_PALETTE))
        return 4;
    return (r.flags & IMAGE_ALPHA) ? 2 : 1;
}

// Palette entries that may be read: a pps block in the palette field holds ten.
inline uint32_t ImagePaletteEntries(const ImageRecord& r)
{
    if (!r.palette)
        return 0;
    if (r.flags & IMAGE_PPS_BLOCK)
        return r.paletteCount < 10 ? r.paletteCount : 10;
    return r.paletteCount < 256 ? r.paletteCount : 256;
}
