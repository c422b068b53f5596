/*
 * Exercises the GDI layer through its public calls: the life of handles, the creation of DIB
 * sections and the collecting of drawing bounds. Most tests make a memory DC, select a bitmap or
 * font into it, keep the handle that SelectObject returns, and select that one back before
 * deleting their own. That order is itself under test, because an object held by a DC cannot be
 * deleted. The pixel and bounds tests draw with TextOutA and then read the DIB memory or the
 * bounds rectangle.
 */
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

namespace {

// A negative height asks for a top-down bitmap, a positive one for bottom-up. Fields not set here
// stay 0, including biSizeImage, which BI_RGB allows.
BITMAPINFO DibInfo(LONG width, LONG height, WORD bits = 32, DWORD compression = BI_RGB)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = bits;
    info.bmiHeader.biCompression = compression;
    return info;
}

// The height is negated because CreateFontA takes a negative value as the em height and a positive
// one as the cell height.
HFONT SongFont(int height)
{
    return CreateFontA(-height, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       PROOF_QUALITY, VARIABLE_PITCH, "宋体");
}

} // namespace

TEST(GdiObjects, SelectedObjectsCannotBeDeletedUntilSelectedBack)
{
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    BITMAPINFO info = DibInfo(4, -4);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    HFONT font = SongFont(16);

    // SelectObject returns the object it replaces. That handle is needed later, as selecting it
    // back is what releases ours.
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = SelectObject(dc, font);
    ASSERT_NE(oldBitmap, nullptr);
    ASSERT_NE(oldFont, nullptr);
    // A refused delete must leave the object intact: the same handles still come back from the DC
    // below, and only then can they be deleted.
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(font));

    EXPECT_EQ(SelectObject(dc, oldBitmap), bitmap);
    EXPECT_EQ(SelectObject(dc, oldFont), font);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_FALSE(DeleteObject(font));   // already gone
    EXPECT_TRUE(DeleteObject(oldFont)); // stock objects stay, whatever is asked
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc));
}

TEST(GdiObjects, ObjectsOfADeletedDcBecomeFree)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = SongFont(12);
    // The previous font is dropped on purpose, so DeleteDC alone has to release the selected font
    // for the DeleteObject below to succeed.
    SelectObject(dc, font);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteObject(font));
}

TEST(GdiObjects, ABitmapLivesInOneDcAtATime)
{
    HDC first = CreateCompatibleDC(nullptr);
    HDC second = CreateCompatibleDC(nullptr);
    BITMAPINFO info = DibInfo(2, 2);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(first, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ stock = SelectObject(first, bitmap);
    // The second DC must refuse a bitmap that the first still holds. Putting the stock bitmap back
    // into the first lifts the refusal.
    EXPECT_EQ(SelectObject(second, bitmap), nullptr);
    SelectObject(first, stock);
    EXPECT_NE(SelectObject(second, bitmap), nullptr);
    // The bitmap is still selected into this DC, so the final DeleteObject also relies on DeleteDC
    // letting go of it.
    DeleteDC(second);
    DeleteDC(first);
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(GdiObjects, UnknownHandlesAreRefused)
{
    // Its address is a non-null pointer that no create call returned, so it stands for a handle
    // the library does not know.
    int notAnObject = 0;
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(dc, &notAnObject), nullptr);
    EXPECT_EQ(SelectObject(reinterpret_cast<HDC>(&notAnObject), SongFont(16)), nullptr);
    EXPECT_FALSE(DeleteObject(&notAnObject));
    EXPECT_FALSE(DeleteObject(dc)); // a DC is no GDI object to DeleteObject
    EXPECT_EQ(SetBkColor(reinterpret_cast<HDC>(&notAnObject), 0), CLR_INVALID);
    // 7 is neither TRANSPARENT nor OPAQUE, and 0 is how SetBkMode reports failure.
    EXPECT_EQ(SetBkMode(dc, 7), 0);
    EXPECT_FALSE(TextOutA(reinterpret_cast<HDC>(&notAnObject), 0, 0, "a", 1));
    EXPECT_FALSE(TextOutA(dc, 0, 0, "a", -1));
    EXPECT_FALSE(GetTextExtentPoint32A(dc, "a", 1, nullptr));
    EXPECT_TRUE(DeleteDC(dc));
}

TEST(GdiDibSection, RefusesWhatItCannotHold)
{
    struct Case {
        const char* what;
        BITMAPINFO info;
        UINT usage;
    };
    // Each entry breaks one rule. The overflowing size needs 4 * (2^31 - 1)^2 bytes, just under
    // 2^64 and too much for a signed 64-bit product. INT32_MIN has no positive counterpart, so it
    // cannot be negated to get a row count.
    const Case cases[] = {
        {"24 bits", DibInfo(4, 4, 24), DIB_RGB_COLORS},
        {"compressed", DibInfo(4, 4, 32, 3), DIB_RGB_COLORS},
        {"zero width", DibInfo(0, 4), DIB_RGB_COLORS},
        {"negative width", DibInfo(-4, 4), DIB_RGB_COLORS},
        {"zero height", DibInfo(4, 0), DIB_RGB_COLORS},
        {"overflowing size", DibInfo(0x7FFFFFFF, -0x7FFFFFFF), DIB_RGB_COLORS},
        {"lowest height", DibInfo(4, INT32_MIN), DIB_RGB_COLORS},
        {"palette usage", DibInfo(4, 4), 1},
    };
    for (const Case& c : cases) {
        // Starts as its own address, so a null afterwards proves that the failing call cleared the
        // output.
        void* bits = &bits;
        EXPECT_EQ(CreateDIBSection(nullptr, &c.info, c.usage, &bits, nullptr, 0), nullptr) << c.what;
        EXPECT_EQ(bits, nullptr) << c.what;
    }
    void* bits = &bits;
    EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
}

// Text drawn at the top lands in the first rows in memory top-down, in the last bottom-up.
TEST(GdiDibSection, RowOrderFollowsTheHeightSign)
{
    for (LONG sign : {-1, 1}) {
        HDC dc = CreateCompatibleDC(nullptr);
        BITMAPINFO info = DibInfo(32, sign * 32);
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(bits, nullptr);
        HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
        SetBkColor(dc, RGB(255, 255, 255)); // the opaque cell shows where the text went
        ASSERT_TRUE(TextOutA(dc, 0, 0, " ", 1));
        const auto* pixels = static_cast<const DWORD*>(bits);
        const DWORD firstRow = pixels[0];
        // 31 * 32 = 992 is the first pixel of the last row in memory. The text cell is lower than
        // 32 rows, so just one of the two sampled rows is painted.
        const DWORD lastRow = pixels[31 * 32];
        EXPECT_EQ(sign < 0 ? firstRow : lastRow, 0x00FFFFFFu) << sign;
        EXPECT_EQ(sign < 0 ? lastRow : firstRow, 0u) << sign;
        SelectObject(dc, oldBitmap);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
}

TEST(GdiBounds, TextOutCollectsWhatItTouched)
{
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info = DibInfo(100, -100);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HFONT font = SongFont(16);
    HGDIOBJ oldFont = SelectObject(dc, font);
    RECT r{};

    TextOutA(dc, 0, 0, "ab", 2);
    EXPECT_EQ(GetBoundsRect(dc, &r, 0), DCB_RESET); // not collecting yet

    // The return value describes the state before the call: not collecting, and empty.
    EXPECT_EQ(SetBoundsRect(dc, nullptr, DCB_ENABLE | DCB_RESET), DCB_DISABLE | DCB_RESET);
    TextOutA(dc, 90, 10, "ab", 2); // the opaque cell, cut at the right edge
    // The cell starts at (90, 10) and is 16 high, so the bottom is 10 + 16 = 26, while the right
    // edge stops at the bitmap's 100. DCB_RESET empties the rectangle after reading it, which the
    // next query confirms.
    EXPECT_EQ(GetBoundsRect(dc, &r, DCB_RESET), DCB_SET);
    EXPECT_EQ(r.left, 90);
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(r.right, 100);
    EXPECT_EQ(r.bottom, 26);
    EXPECT_EQ(GetBoundsRect(dc, &r, 0), DCB_RESET);

    const RECT added{1, 2, 3, 4};
    // The rectangle was just emptied, so adding this one yields exactly this one.
    SetBoundsRect(dc, &added, DCB_ACCUMULATE);
    TextOutA(dc, -50, -50, "a", 1); // wholly outside: adds nothing
    EXPECT_EQ(GetBoundsRect(dc, &r, DCB_RESET), DCB_SET);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.bottom, 4);

    SetBoundsRect(dc, nullptr, DCB_DISABLE);
    TextOutA(dc, 0, 0, "a", 1);
    EXPECT_EQ(GetBoundsRect(dc, &r, 0), DCB_RESET);
    EXPECT_EQ(GetBoundsRect(dc, nullptr, 0), 0u);

    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(font);
    DeleteObject(bitmap);
    DeleteDC(dc);
}
