#include "platform/image/PngDecoder.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace {

struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t at;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (length > reader->size - reader->at)
        png_error(png, "truncated");
    std::memcpy(out, reader->data + reader->at, length);
    reader->at += length;
}

void IgnoreWarning(png_structp, png_const_charp) {}

// A broken file is a failed decode, not a line on standard error.
[[noreturn]] void QuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Everything that libpng's longjmp may skip lives outside the setjmp frame.
struct PngState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<png_bytep> rows;
    bool bHeaderOnly = false; // only the size and alpha of a true-colour file, from the chunks before its pixels
    ~PngState() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// The indices and palette of a palette PNG.
bool ReadPalette(PngState& s, png_uint_32 w, png_uint_32 h, DecodedImage* out)
{
    png_colorp colors = nullptr;
    int count = 0;
    if (!png_get_PLTE(s.png, s.info, &colors, &count) || count <= 0)
        return false;
    png_bytep trns = nullptr;
    int trnsCount = 0;
    png_get_tRNS(s.png, s.info, &trns, &trnsCount, nullptr);

    png_set_packing(s.png); // 1, 2 and 4-bit indices become one byte each
    png_set_interlace_handling(s.png);
    png_read_update_info(s.png, s.info);

    DecodedFrame& frame = out->frames.emplace_back();
    frame.delay = 0;
    frame.pixels.resize(size_t(w) * h);
    s.rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y)
        s.rows[y] = frame.pixels.data() + size_t(y) * w;
    png_read_image(s.png, s.rows.data());

    out->palette.resize(size_t(count) * 3);
    for (int i = 0; i < count; ++i) {
        out->palette[i * 3] = colors[i].red;
        out->palette[i * 3 + 1] = colors[i].green;
        out->palette[i * 3 + 2] = colors[i].blue;
    }
    int clear = -1, clearCount = 0;
    bool partial = false;
    for (int i = 0; i < trnsCount; ++i) {
        if (trns[i] == 0)
            clear = i, ++clearCount;
        else if (trns[i] != 255)
            partial = true;
    }
    if (partial || clearCount > 1) {
        out->alphaValid = true;
        frame.alpha.resize(frame.pixels.size());
        for (size_t i = 0; i < frame.pixels.size(); ++i)
            frame.alpha[i] = frame.pixels[i] < trnsCount ? trns[frame.pixels[i]] : 255;
    } else if (clearCount == 1) {
        out->transparent = true;
        out->transIndex = clear;
    }
    return true;
}

// Grey, grey with alpha, RGB and RGBA at any depth as B, G, R, A rows written in place.
void ReadTrueColor(PngState& s, png_uint_32 w, png_uint_32 h, DecodedImage* out)
{
    const int type = png_get_color_type(s.png, s.info);
    const bool trns = png_get_valid(s.png, s.info, PNG_INFO_tRNS) != 0;
    png_set_strip_16(s.png);
    png_set_expand(s.png); // grey below 8 bits, and a tRNS colour into alpha
    if (!(type & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(s.png);
    if (!(type & PNG_COLOR_MASK_ALPHA) && !trns)
        png_set_filler(s.png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(s.png);
    png_set_interlace_handling(s.png);
    png_read_update_info(s.png, s.info);
    if (png_get_rowbytes(s.png, s.info) != size_t(w) * 4)
        png_error(s.png, "unexpected row size");

    DecodedFrame& frame = out->frames.emplace_back();
    frame.delay = 0;
    frame.pixels.resize(size_t(w) * h * 4);
    s.rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y)
        s.rows[y] = frame.pixels.data() + size_t(y) * w * 4;
    png_read_image(s.png, s.rows.data());
    out->alphaValid = (type & PNG_COLOR_MASK_ALPHA) || trns;
}

bool Decode(PngState& s, MemoryReader& reader, DecodedImage* out)
{
    if (setjmp(png_jmpbuf(s.png)))
        return false;
    png_set_read_fn(s.png, &reader, ReadFromMemory);
    png_set_user_limits(s.png, IMAGE_MAX_SIDE, IMAGE_MAX_SIDE);
    png_read_info(s.png, s.info);
    const png_uint_32 w = png_get_image_width(s.png, s.info), h = png_get_image_height(s.png, s.info);
    if (!ImageSizeAllowed(w, h))
        return false;
    const int type = png_get_color_type(s.png, s.info);
    if (s.bHeaderOnly) {
        if (type == PNG_COLOR_TYPE_PALETTE)
            return false;
        out->alphaValid = (type & PNG_COLOR_MASK_ALPHA) || png_get_valid(s.png, s.info, PNG_INFO_tRNS) != 0;
    } else if (type == PNG_COLOR_TYPE_PALETTE) {
        if (!ReadPalette(s, w, h, out))
            return false;
    } else {
        ReadTrueColor(s, w, h, out);
    }
    out->width = w;
    out->height = h;
    return true;
}

bool ReadPng(const uint8_t* data, size_t size, bool bHeaderOnly, DecodedImage* out)
{
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0)
        return false;
    PngState s;
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, IgnoreWarning);
    if (!s.png)
        return false;
    s.info = png_create_info_struct(s.png);
    if (!s.info)
        return false;
    s.bHeaderOnly = bHeaderOnly;
    MemoryReader reader{data, size, 0};
    return Decode(s, reader, out);
}

} // namespace

bool DecodePng(const uint8_t* data, size_t size, DecodedImage* out) { return ReadPng(data, size, false, out); }

bool ReadPngTrueColorHeader(const uint8_t* data, size_t size, DecodedImage* out)
{
    return ReadPng(data, size, true, out);
}
