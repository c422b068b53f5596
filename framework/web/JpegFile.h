#pragma once

#include "platform/win/Types.h"

// The compression side of libjpeg for one job: an RGB picture written as a baseline JPEG.
class JpegFile {
public:
    // Writes width × height pixels of R, G, B bytes, rows from the top and not padded, to
    // the file (a GBK path), 3 components at the quality (0 to 100). False when the buffer
    // is null or the size empty, the file cannot be opened, or the library or the disk
    // fails; the caller removes what was written then.
    static bool WriteRgbFile(LPCSTR lpszFileName, const BYTE* pRgb, int nWidth, int nHeight, int nQuality);
};
