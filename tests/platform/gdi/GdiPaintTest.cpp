// Brushes, fills, copies, BMP files and window device contexts.

#include "tests/platform/display/DisplayTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"

namespace {

// A memory DC holding a top-down 32-bit DIB of w x h.
struct Canvas {
    // The height is negated to make the rows top-down, so that At can count y from the start of
    // the memory.
    Canvas(int w, int h) : width(w)
    {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        pixels = static_cast<DWORD*>(bits);
        dc = CreateCompatibleDC(nullptr);
        // The DC's first bitmap is not kept, so the canvas bitmap stays selected until the DC is
        // deleted.
        SelectObject(dc, bitmap);
    }
    ~Canvas()
    {
        // The DC goes first: while it holds the bitmap, DeleteObject would refuse it.
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    // Rows of 32-bit pixels need no padding, so the width is also the stride. The top byte carries
    // no colour in BI_RGB and is masked off. Coordinates are not checked and must lie inside the
    // canvas.
    DWORD At(int x, int y) const { return pixels[y * width + x] & 0xFFFFFF; }

    int width;
    HBITMAP bitmap;
    // Points into memory owned by the bitmap and is valid until that is deleted.
    DWORD* pixels;
    HDC dc;
};

TEST(GdiPaint, FillRectPaintsTheBrushColourInsideTheBitmapOnly)
{
    Canvas c(8, 4);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // Clipped to the 8 x 4 canvas, this leaves columns 0 to 1 and rows 1 to 3. Right and bottom
    // are exclusive, so (2, 1) stays 0.
    RECT r{-3, 1, 2, 99};
    EXPECT_TRUE(FillRect(c.dc, &r, red));
    // A COLORREF keeps red in its low byte, but a DIB pixel keeps it in bits 16 to 23, so the fill
    // has to swap red and blue.
    EXPECT_EQ(c.At(0, 1), 0xFF0000u);
    EXPECT_EQ(c.At(1, 3), 0xFF0000u);
    EXPECT_EQ(c.At(2, 1), 0u);
    EXPECT_EQ(c.At(0, 0), 0u);
    RECT all{0, 0, 8, 4};
    EXPECT_TRUE(FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH))));
    EXPECT_EQ(c.At(5, 2), 0u); // the hollow brush paints nothing
    EXPECT_TRUE(DeleteObject(red));
    EXPECT_FALSE(FillRect(c.dc, &all, red)); // gone
    EXPECT_TRUE(DeleteObject(GetStockObject(HOLLOW_BRUSH)));
    EXPECT_NE(GetStockObject(HOLLOW_BRUSH), nullptr); // stock stays
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(240, 240, 240));
}

TEST(GdiPaint, StretchBltScalesByNearestPixels)
{
    Canvas src(2, 2), dst(4, 4);
    src.pixels[0] = 0x111111;
    src.pixels[1] = 0x222222;
    src.pixels[2] = 0x333333;
    src.pixels[3] = 0x444444;
    // Each source pixel covers a 2 x 2 block: destination columns 0 and 1 read source column 0,
    // columns 2 and 3 read column 1, and rows go the same way.
    ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 4, 4, src.dc, 0, 0, 2, 2, SRCCOPY));
    const DWORD expected[4][4] = {{0x111111, 0x111111, 0x222222, 0x222222},
                                  {0x111111, 0x111111, 0x222222, 0x222222},
                                  {0x333333, 0x333333, 0x444444, 0x444444},
                                  {0x333333, 0x333333, 0x444444, 0x444444}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(dst.At(x, y), expected[y][x]) << x << "," << y;
    EXPECT_FALSE(StretchBlt(dst.dc, 0, 0, 4, 4, src.dc, 0, 0, 2, 2, 0x00EE0086)); // only SRCCOPY
    // Of the 5 x 5 area one pixel fits, destination (3, 3) from source (1, 1). Clipping does not
    // count as failure.
    EXPECT_TRUE(BitBlt(dst.dc, 3, 3, 5, 5, src.dc, 1, 1, SRCCOPY));               // clipped
    EXPECT_EQ(dst.At(3, 3), 0x444444u);
}

// A bottom-up 24-bit BMP of 3 x 2 pixels: top row red, green, blue; bottom row white.
std::string SmallBmp()
{
    // Writes the low n bytes of v, least significant first, as BMP headers store numbers: le(54,
    // 4) gives 54, 0, 0, 0.
    auto le = [](uint32_t v, int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    };
    const int rowBytes = 12; // 9 bytes padded to 4
    std::string pixels;
    pixels += std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 9) + std::string(3, '\0'); // bottom row first
    // The explicit length is needed because the row contains zero bytes, at which a plain C string
    // would end. A 24-bit BMP stores each pixel as blue, green, red.
    pixels += std::string("\x00\x00\xFF\x00\xFF\x00\xFF\x00\x00", 9) + std::string(3, '\0');
    // The pixels start at 54, after a 14-byte file header and a 40-byte info header. The whole
    // file is 54 + 2 * 12 = 78 bytes.
    std::string header = "BM" + le(54 + 2 * rowBytes, 4) + le(0, 4) + le(54, 4);
    std::string info = le(40, 4) + le(3, 4) + le(2, 4) + le(1, 2) + le(24, 2) + le(0, 4) + le(2 * rowBytes, 4) +
                       le(2835, 4) + le(2835, 4) + le(0, 4) + le(0, 4);
    return header + info + pixels;
}

TEST(GdiPaint, LoadImageReadsABmpFileAtItsOwnSize)
{
    const std::string path = (std::filesystem::temp_directory_path() / "qrw-gdi-paint.bmp").string();
    // The temporary stream closes at the end of this statement, so the data is on file before
    // LoadImageA opens it.
    std::ofstream(path, std::ios::binary) << SmallBmp();
    // Width and height 0 without LR_DEFAULTSIZE ask for the size stored in the file.
    HBITMAP bmp = static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    ASSERT_NE(bmp, nullptr);
    BITMAP bm{};
    ASSERT_EQ(GetObjectA(bmp, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 3);
    EXPECT_EQ(bm.bmHeight, 2);
    Canvas dst(3, 2);
    HDC mem = CreateCompatibleDC(nullptr);
    SelectObject(mem, bmp);
    ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 3, 2, mem, 0, 0, SRCCOPY));
    // The file holds this row last, so finding it at y = 0 shows that the copy from a bottom-up to
    // a top-down bitmap kept the picture upright.
    EXPECT_EQ(dst.At(0, 0), 0xFF0000u); // red, as 0x00RRGGBB
    EXPECT_EQ(dst.At(1, 0), 0x00FF00u);
    EXPECT_EQ(dst.At(2, 0), 0x0000FFu);
    EXPECT_EQ(dst.At(1, 1), 0xFFFFFFu);
    // Releases the loaded bitmap, which is still selected here, so that it can be deleted.
    DeleteDC(mem);
    EXPECT_TRUE(DeleteObject(bmp));
    std::filesystem::remove(path);
    EXPECT_EQ(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr); // missing
    std::ofstream(path, std::ios::binary) << "not a bitmap";
    EXPECT_EQ(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    std::filesystem::remove(path);
}

TEST(GdiPaint, InvalidatedWindowGetsOnePaintWithItsEraseAndShowsWhatWasDrawn)
{
    // The body is a lambda, so a failed ASSERT inside leaves just the lambda.
    EXPECT_EQ(0, RunWithDisplay([] {
                  HWND hwnd = CreateTestWindow(10, 10, 40, 20);
                  ASSERT_NE(hwnd, nullptr);
                  // The first call asks for no erase and the second for one. The single paint that
                  // results must carry the erase, whichever call queued it.
                  EXPECT_TRUE(InvalidateRect(hwnd, nullptr, FALSE));
                  EXPECT_TRUE(InvalidateRect(hwnd, nullptr, TRUE)); // joins the queued paint, keeps the erase
                  ASSERT_EQ(CollectMessages(hwnd, {WM_PAINT}, 1).size(), 1u);
                  // A second paint would be queued before this marker.
                  PostMessageA(hwnd, WM_APP + 9, 0, 0);
                  std::vector<MSG> next = CollectMessages(hwnd, {WM_PAINT, WM_APP + 9}, 1);
                  ASSERT_EQ(next.size(), 1u);
                  EXPECT_EQ(next[0].message, WM_APP + 9);
                  PAINTSTRUCT ps;
                  HDC dc = BeginPaint(hwnd, &ps);
                  ASSERT_NE(dc, nullptr);
                  EXPECT_TRUE(ps.fErase); // the test window's procedure left the erase undone
                  EXPECT_EQ(ps.rcPaint.right, 40);
                  EXPECT_EQ(ps.rcPaint.bottom, 20);
                  // The DC from BeginPaint is still out, and it is given back by EndPaint.
                  EXPECT_EQ(GetDC(hwnd), nullptr); // one DC at a time
                  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
                  FillRect(dc, &ps.rcPaint, blue);
                  EXPECT_TRUE(EndPaint(hwnd, &ps));
                  DeleteObject(blue);
                  SyncDisplay();
                  std::vector<BYTE> shown;
                  int w = 0, h = 0;
                  ASSERT_TRUE(DisplayCaptureWindow(hwnd, shown, w, h));
                  ASSERT_EQ(w, 40);
                  // The capture has 4 bytes per pixel, so (5, 5) starts at (5 * 40 + 5) * 4 = 820,
                  // with blue at offset 0 and red at offset 2.
                  EXPECT_EQ(shown[(5 * 40 + 5) * 4 + 0], 255); // blue
                  EXPECT_EQ(shown[(5 * 40 + 5) * 4 + 2], 0);
                  DestroyWindow(hwnd);
                  EXPECT_EQ(GetDC(hwnd), nullptr);
              }));
}

} // namespace
