/*
 * Compresses an RGB buffer into a file through libjpeg and turns the library's fatal errors into a
 * false return. The public method checks the arguments, maps the path and owns the FILE; the
 * helper owns the compressor and works between open and close, so the file is closed on both
 * outcomes.
 */
#include "framework/web/JpegFile.h"

#include "net/Log.h"
#include "platform/win/Path.h"
#include "platform/win/RegularFile.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

namespace {

// The library's errors come back here instead of ending the process.
struct JpegErrorTrap {
    // Must stay the first member: the library passes back only a pointer to it, which OnJpegError
    // casts to the whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void OnJpegError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrorTrap*>(info->err)->jump, 1); }

void OnJpegMessage(j_common_ptr) {}

// Only plain data lives in this frame, so that the jump back from an error skips nothing.
bool Compress(FILE* file, const BYTE* pRgb, int nWidth, int nHeight, int nQuality)
{
    jpeg_compress_struct info;
    std::memset(&info, 0, sizeof info);
    JpegErrorTrap trap;
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = OnJpegError;
    trap.manager.output_message = OnJpegMessage;
    // The first pass returns 0 and goes on; an error in a later library call lands here again with
    // 1.
    if (setjmp(trap.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(nWidth);
    info.image_height = static_cast<JDIMENSION>(nHeight);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space and reset the quantization tables, so they come after
    // the colour space and before the quality.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, nQuality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const JDIMENSION rowBytes = static_cast<JDIMENSION>(nWidth) * 3;
    // The rows belong to the library's image pool, so jpeg_destroy_compress frees them on the
    // error path too.
    JSAMPARRAY rows = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, rowBytes,
                                                static_cast<JDIMENSION>(nHeight));
    for (int r = 0; r < nHeight; ++r)
        std::memcpy(rows[r], pRgb + static_cast<size_t>(r) * rowBytes, rowBytes);
    jpeg_write_scanlines(&info, rows, static_cast<JDIMENSION>(nHeight));
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

bool JpegFile::WriteRgbFile(LPCSTR lpszFileName, const BYTE* pRgb, int nWidth, int nHeight, int nQuality)
{
    if (!pRgb || !lpszFileName || nWidth <= 0 || nHeight <= 0 || nWidth > JPEG_MAX_DIMENSION ||
        nHeight > JPEG_MAX_DIMENSION)
        return false;
    std::string posix;
    FILE* file = MapPath(lpszFileName, posix) ? OpenRegularFile(posix, "wb") : nullptr;
    if (!file) {
        LogPrintf("JpegFile : Can't open %s", lpszFileName);
        return false;
    }
    const bool bWritten = Compress(file, pRgb, nWidth, nHeight, nQuality);
    // Closing flushes what is still buffered, so a full disk may show only here; the close comes
    // first in the expression so that it runs even when the compression failed.
    return std::fclose(file) == 0 && bWritten;
}
