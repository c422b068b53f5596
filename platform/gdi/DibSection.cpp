#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObjects.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Far above any window or glyph cell the engine makes; refuses sizes that overflow.
constexpr LONG kMaxDibSide = 16384;

} // namespace

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE hSection, DWORD offset)
{
    if (bits != nullptr)
        *bits = nullptr;
    if (info == nullptr || usage != DIB_RGB_COLORS || hSection != nullptr || offset != 0)
        return nullptr;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biBitCount != 32 || header.biCompression != BI_RGB ||
        header.biPlanes != 1)
        return nullptr;
    const LONG width = header.biWidth;
    const LONG height = header.biHeight == INT32_MIN ? 0 : std::abs(header.biHeight);
    if (width <= 0 || width > kMaxDibSide || height <= 0 || height > kMaxDibSide)
        return nullptr;

    auto bitmap = std::make_unique<HBITMAP__>(width, height, header.biHeight < 0);
    void* pixels = bitmap->pixels.data();
    HBITMAP handle = static_cast<HBITMAP>(gdi::AddObject(std::move(bitmap)));
    if (bits != nullptr)
        *bits = pixels;
    return handle;
}
