#include "platform/image/JpegDecoder.h"

// jpeglib.h needs FILE and size_t declared before it.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include <vector>

namespace {

// A progressive file may repeat scans of nothing for ever: past this many it is refused.
constexpr int kMaxScans = 500;
constexpr int kMaxComponents = 4;

struct ErrorManager {
    jpeg_error_mgr base;
    jmp_buf jump;
};

// Errors end the decode here instead of exiting the process.
[[noreturn]] void JumpOut(j_common_ptr cinfo) { longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1); }

// Warnings (a short file, stray bytes) are not written to standard error.
void Silent(j_common_ptr, int) {}

void LimitScans(j_common_ptr cinfo)
{
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans)
        JumpOut(cinfo);
}

// Everything that the longjmp may skip lives outside the setjmp frame.
struct JpegState {
    jpeg_decompress_struct cinfo{};
    ErrorManager error{};
    jpeg_progress_mgr progress{};
    bool created = false;
    std::vector<uint8_t> row; // CMYK samples of one row
    ~JpegState()
    {
        if (created)
            jpeg_destroy_decompress(&cinfo);
    }
};

// C, M, Y, K to B, G, R, A; Adobe's files store the four inverted.
void CmykToBgra(const uint8_t* cmyk, uint32_t width, bool inverted, uint8_t* bgra)
{
    for (uint32_t x = 0; x < width; ++x, cmyk += 4, bgra += 4) {
        const uint32_t c = inverted ? cmyk[0] : 255 - cmyk[0], m = inverted ? cmyk[1] : 255 - cmyk[1];
        const uint32_t y = inverted ? cmyk[2] : 255 - cmyk[2], k = inverted ? cmyk[3] : 255 - cmyk[3];
        bgra[0] = uint8_t(y * k / 255), bgra[1] = uint8_t(m * k / 255), bgra[2] = uint8_t(c * k / 255);
        bgra[3] = 255;
    }
}

bool Decode(JpegState& s, const uint8_t* data, size_t size, DecodedImage* out)
{
    if (setjmp(s.error.jump))
        return false;
    jpeg_create_decompress(&s.cinfo);
    s.created = true;
    s.cinfo.progress = &s.progress;
    jpeg_mem_src(&s.cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&s.cinfo, TRUE) != JPEG_HEADER_OK)
        return false;
    if (!ImageSizeAllowed(s.cinfo.image_width, s.cinfo.image_height) || s.cinfo.num_components > kMaxComponents)
        return false;
    const bool cmyk = s.cinfo.jpeg_color_space == JCS_CMYK || s.cinfo.jpeg_color_space == JCS_YCCK;
    s.cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_start_decompress(&s.cinfo);
    const uint32_t w = s.cinfo.output_width, h = s.cinfo.output_height;
    if (!ImageSizeAllowed(w, h) || s.cinfo.output_components != 4)
        return false;
    DecodedFrame& frame = out->frames.emplace_back();
    frame.delay = 0;
    frame.pixels.resize(size_t(w) * h * 4);
    if (cmyk)
        s.row.resize(size_t(w) * 4);
    while (s.cinfo.output_scanline < h) {
        uint8_t* dst = frame.pixels.data() + size_t(s.cinfo.output_scanline) * w * 4;
        JSAMPROW row = cmyk ? s.row.data() : dst;
        if (jpeg_read_scanlines(&s.cinfo, &row, 1) != 1)
            return false;
        if (cmyk)
            CmykToBgra(s.row.data(), w, s.cinfo.saw_Adobe_marker, dst);
    }
    out->width = w;
    out->height = h;
    return true;
}

} // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, DecodedImage* out)
{
    JpegState s;
    s.cinfo.err = jpeg_std_error(&s.error.base);
    s.error.base.error_exit = JumpOut;
    s.error.base.emit_message = Silent;
    s.progress.progress_monitor = LimitScans;
    return Decode(s, data, size, out);
}
