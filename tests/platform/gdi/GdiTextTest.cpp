// Text with the installed CJK fonts (fonts-arphic-uming, fonts-wqy-zenhei, fonts-dejavu-core).

#include "platform/gdi/FaceResolver.h"
#include "platform/gdi/FontCache.h"
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

// Width and height of the test bitmap, and also its stride in pixels, since 32-bit rows have no
// padding.
constexpr int kSide = 300;

// Gives each test its own DC with a zeroed, top-down 32-bit bitmap selected, white text and a
// black background. An opaque black background writes 0, the same value as untouched memory, so
// Ink and InkCount see only the glyphs and the underline. Tests that draw more than once call
// Clear between the pictures.
class GdiText : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dc = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = kSide;
        info.bmiHeader.biHeight = -kSide;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        // A fatal failure here makes gtest skip the test body, so no test runs with a null
        // m_pixels.
        ASSERT_NE(bits, nullptr);
        m_pixels = static_cast<DWORD*>(bits);
        m_oldBitmap = SelectObject(m_dc, m_bitmap);
        SetBkColor(m_dc, RGB(0, 0, 0));
        SetTextColor(m_dc, RGB(255, 255, 255));
    }

    void TearDown() override
    {
        // Font and bitmap are each selected out before they are deleted, and the DC goes last
        // because both steps need it.
        UseFont(nullptr);
        SelectObject(m_dc, m_oldBitmap);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }

    // Selects a new font (nullptr: back to the DC's own), deleting the one before.
    void UseFont(const char* face, int height = 16, int weight = FW_NORMAL, BOOL underline = FALSE)
    {
        // The DC's own font goes back in first, since a selected font cannot be deleted.
        if (m_font != nullptr) {
            SelectObject(m_dc, m_oldFont);
            DeleteObject(m_font);
            m_font = nullptr;
        }
        if (face == nullptr)
            return;
        m_font = CreateFontA(-height, 0, 0, 0, weight, 0, underline, 0, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, PROOF_QUALITY, VARIABLE_PITCH, face);
        // The earlier font was already selected out above, so this returns the DC's own font each
        // time and m_oldFont does not end up naming a deleted one.
        m_oldFont = SelectObject(m_dc, m_font);
    }

    // Returns the raw pixel with its top byte, so stray bits there show up in comparisons. Both
    // coordinates must be from 0 to kSide - 1.
    DWORD At(int x, int y) const { return m_pixels[y * kSide + x]; }

    // The rectangle [left, right) x [top, bottom) around every pixel that is not 0.
    RECT Ink() const
    {
        // Starts inside out, so a blank bitmap gives left 300 and right 0, which callers can
        // detect as left not below right. A single pixel at (5, 7) gives {5, 7, 6, 8}.
        RECT ink{kSide, kSide, 0, 0};
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                if (At(x, y) != 0) {
                    ink.left = std::min<LONG>(ink.left, x);
                    ink.top = std::min<LONG>(ink.top, y);
                    ink.right = std::max<LONG>(ink.right, x + 1);
                    ink.bottom = std::max<LONG>(ink.bottom, y + 1);
                }
            }
        }
        return ink;
    }

    int InkCount() const
    {
        int count = 0;
        for (int i = 0; i < kSide * kSide; ++i)
            count += m_pixels[i] != 0;
        return count;
    }

    // A value other than 0 marks the background, so a test can tell untouched pixels from pixels
    // painted black.
    void Clear(DWORD value = 0) { std::fill(m_pixels, m_pixels + kSide * kSide, value); }

    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    HFONT m_font = nullptr;
    HGDIOBJ m_oldFont = nullptr;
    DWORD* m_pixels = nullptr;
};

} // namespace

TEST(GdiFaces, NamesResolveToInstalledFamilies)
{
    struct Case {
        std::string face;
        const char* family;
    };
    // Matching ignores case. A name that fits no family still resolves, to the default AR PL UMing
    // CN, so ResolveFace is expected to return true for every entry, even the empty name and the
    // bytes that are not GBK.
    const Case cases[] = {
        {"宋体", "AR PL UMing CN"},
        {"黑体", "WenQuanYi Zen Hei"},
        {"simsun", "AR PL UMing CN"}, // tags lower-case their values
        {"DejaVu Sans", "DejaVu Sans"},
        {"dejavu sans", "DejaVu Sans"},
        {"No Such Face", "AR PL UMing CN"},
        {"", "AR PL UMing CN"},
        // Never a path or a pattern: only ever compared with family names.
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "AR PL UMing CN"},
        {"DejaVu Sans:weight=bold", "AR PL UMing CN"},
        {"DejaVu Sans,Sans", "AR PL UMing CN"},
        {"\xFF\xFF", "AR PL UMing CN"}, // not GBK
        {"Deja\nVu", "AR PL UMing CN"},
    };
    for (const Case& c : cases) {
        gdi::FaceMatch match;
        ASSERT_TRUE(gdi::ResolveFace(c.face, FW_NORMAL, false, &match)) << c.face;
        EXPECT_EQ(match.family, c.family) << c.face;
        // The resolved file must be present on the machine, so this test depends on the fonts
        // being installed.
        EXPECT_TRUE(std::filesystem::exists(match.file)) << c.face << " " << match.file;
    }
}

TEST_F(GdiText, ZhongAtHeight16StaysInsideItsCell)
{
    for (const char* face : {"宋体", "黑体"}) {
        Clear();
        UseFont(face);
        // The length counts bytes. One Chinese character is 2 bytes in GBK, so the string literals
        // here have to be compiled as GBK; in UTF-8 the same character would take 3.
        ASSERT_TRUE(TextOutA(m_dc, 0, 0, "中", 2));
        const RECT ink = Ink();
        EXPECT_LT(ink.left, ink.right) << face << ": nothing drawn";
        EXPECT_GE(ink.left, 0) << face;
        EXPECT_GE(ink.top, 0) << face;
        EXPECT_LE(ink.right, 16) << face;
        EXPECT_LE(ink.bottom, 16) << face;
        EXPECT_GT(InkCount(), 20) << face;
    }
}

// 宋体 is drawn crisp at its small sizes, as GDI draws it: its bitmap strikes at 11 to 16
// pixels, one-bit outlines below them, so a small white text is white, not grey. Larger
// sizes, and 黑体 (no strikes), are smoothed.
TEST_F(GdiText, SmallSongTextIsDrawnWithoutGreys)
{
    const struct {
        const char* face;
        int height;
        bool greys;
    } cases[] = {{"宋体", 10, false}, {"宋体", 9, false}, {"宋体", 12, false}, {"宋体", 24, true}, {"黑体", 10, true}};
    for (const auto& c : cases) {
        Clear();
        UseFont(c.face, c.height);
        // Five ASCII bytes and one double-byte character make 7.
        ASSERT_TRUE(TextOutA(m_dc, 0, 0, "00:02中", 7));
        int greys = 0;
        for (int i = 0; i < kSide * kSide; ++i) {
            // White on black gives equal channels, so red alone is enough: 0 is background, 255 is
            // full ink, and a value between them is a smoothed edge.
            const DWORD red = m_pixels[i] >> 16 & 0xFF;
            greys += red != 0 && red != 255;
        }
        EXPECT_GT(InkCount(), 20) << c.face << " " << c.height;
        EXPECT_EQ(greys > 0, c.greys) << c.face << " " << c.height << ": " << greys << " grey pixels";
    }
}

TEST_F(GdiText, MetricsAndExtentsMatchAnEmHighCell)
{
    for (const char* face : {"宋体", "黑体"}) {
        UseFont(face);
        TEXTMETRICA tm{};
        ASSERT_TRUE(GetTextMetricsA(m_dc, &tm));
        // Ascent 14 and descent 2 add up to the height 16. The cell is exactly as high as the em,
        // which is why the internal leading is 0.
        EXPECT_EQ(tm.tmHeight, 16) << face;
        EXPECT_EQ(tm.tmAscent, 14) << face;
        EXPECT_EQ(tm.tmDescent, 2) << face;
        EXPECT_EQ(tm.tmInternalLeading, 0) << face;
        EXPECT_EQ(tm.tmWeight, FW_NORMAL) << face;
        EXPECT_EQ(tm.tmCharSet, GB2312_CHARSET) << face;
        SIZE size{};
        // Two full-width characters of 16 pixels each give 32, from 4 bytes of text.
        ASSERT_TRUE(GetTextExtentPoint32A(m_dc, "中国", 4, &size));
        EXPECT_EQ(size.cx, 32) << face;
        EXPECT_EQ(size.cy, 16) << face;
        ASSERT_TRUE(GetTextExtentPoint32A(m_dc, "", 0, &size));
        EXPECT_EQ(size.cx, 0) << face;
    }
    UseFont("宋体", 12);
    SIZE size{};
    // At height 12 the Chinese character is 12 wide and the Latin letter half of that, so 12 + 6 =
    // 18.
    ASSERT_TRUE(GetTextExtentPoint32A(m_dc, "中a", 3, &size));
    EXPECT_EQ(size.cx, 18);
    EXPECT_EQ(size.cy, 12);
}

TEST_F(GdiText, TextColourAndBackgroundMode)
{
    UseFont("宋体");
    SetTextColor(m_dc, RGB(255, 0, 0));
    ASSERT_TRUE(TextOutA(m_dc, 0, 0, "中", 2));
    // The largest pixel value is a strict check: with red at full strength, any bit in green, blue
    // or the top byte would push it above 0x00FF0000.
    DWORD strongest = 0;
    for (int i = 0; i < kSide * kSide; ++i)
        strongest = std::max(strongest, m_pixels[i]);
    EXPECT_EQ(strongest, 0x00FF0000u); // red lands in bits 16 to 23, the top byte stays 0

    // A space has no ink, so over this marker colour a transparent one must change nothing, while
    // an opaque one fills its whole cell. (7, 15) is the last pixel inside that cell; (8, 0) and
    // (0, 16) lie just outside.
    Clear(0x00123456);
    SetBkMode(m_dc, TRANSPARENT);
    ASSERT_TRUE(TextOutA(m_dc, 0, 0, " ", 1));
    EXPECT_EQ(At(0, 0), 0x00123456u);
    SetBkMode(m_dc, OPAQUE);
    SetBkColor(m_dc, RGB(0, 0, 255));
    ASSERT_TRUE(TextOutA(m_dc, 0, 0, " ", 1));
    EXPECT_EQ(At(0, 0), 0x000000FFu);
    EXPECT_EQ(At(7, 15), 0x000000FFu);
    EXPECT_EQ(At(8, 0), 0x00123456u); // the cell of one space is 8 x 16
    EXPECT_EQ(At(0, 16), 0x00123456u);
}

TEST_F(GdiText, UnderlineRunsAlongTheTextInsideTheCell)
{
    UseFont("宋体", 16, FW_NORMAL, TRUE);
    // Spaces draw no ink of their own, so whatever Ink finds is the underline: 2 * 8 = 16 pixels
    // long, and not above row 14, where the descent begins.
    ASSERT_TRUE(TextOutA(m_dc, 0, 0, "  ", 2));
    const RECT ink = Ink();
    EXPECT_EQ(ink.left, 0);
    EXPECT_EQ(ink.right, 16);
    EXPECT_GE(ink.top, 14);
    EXPECT_LE(ink.bottom, 16);
}

// Neither face has a bold or an italic of its own: both are made from the regular one.
TEST_F(GdiText, BoldAndItalicAreSynthesised)
{
    for (const char* face : {"宋体", "黑体"}) {
        Clear();
        UseFont(face, 24);
        TextOutA(m_dc, 0, 0, "中", 2);
        const int normal = InkCount();
        // A copy is needed because the same bitmap is drawn over below.
        const std::vector<DWORD> upright(m_pixels, m_pixels + kSide * kSide);

        Clear();
        UseFont(face, 24, FW_BOLD);
        TextOutA(m_dc, 0, 0, "中", 2);
        EXPECT_GT(InkCount(), normal) << face;

        Clear();
        // UseFont has no italic parameter, so its steps are repeated by hand. m_font and m_oldFont
        // must end up as it would leave them, or the next UseFont and TearDown would handle the
        // wrong fonts.
        SelectObject(m_dc, m_oldFont);
        DeleteObject(m_font);
        m_font =
            CreateFontA(-24, 0, 0, 0, FW_NORMAL, TRUE, 0, 0, GB2312_CHARSET, 0, 0, PROOF_QUALITY, VARIABLE_PITCH, face);
        m_oldFont = SelectObject(m_dc, m_font);
        TextOutA(m_dc, 0, 0, "中", 2);
        EXPECT_GT(InkCount(), 0) << face;
        // Compares whole pictures, as slanting a glyph need not change the number of inked pixels.
        EXPECT_FALSE(std::equal(upright.begin(), upright.end(), m_pixels)) << face;
    }
}

TEST_F(GdiText, TextIsClippedToTheBitmap)
{
    UseFont("黑体", 40);
    const std::string text = "中文字体测试中文字体测试中文字体测试";
    // The 18 characters are about 18 * 40 = 720 pixels wide. The first two positions leave a part
    // visible at the top left and bottom right, the third ends far left of the bitmap, and the
    // last lies far below it. TextOutA must succeed in all four cases, and very large coordinates
    // must not overflow its clipping.
    for (POINT at : {POINT{-20, -20}, POINT{280, 290}, POINT{-100000, 5}, POINT{5, 2000000000}}) {
        EXPECT_TRUE(TextOutA(m_dc, at.x, at.y, text.data(), static_cast<int>(text.size())));
    }
    EXPECT_GT(InkCount(), 0);
}

TEST_F(GdiText, CachedGlyphsDrawTheSame)
{
    UseFont("宋体", 20);
    const char* text = "汉字abc";
    TextOutA(m_dc, 0, 0, text, 7);
    std::vector<DWORD> first(m_pixels, m_pixels + kSide * kSide);
    Clear();
    TextOutA(m_dc, 0, 0, text, 7);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), m_pixels));
    Clear();
    // The second drawing may use glyphs kept from the first. After this call the third has to
    // build them again, and all three pictures must be identical.
    gdi::EmptyGlyphCaches();
    TextOutA(m_dc, 0, 0, text, 7);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), m_pixels));
}

TEST_F(GdiText, BrokenDoubleByteCharactersDrawNothingHarmful)
{
    UseFont("宋体");
    // A lead byte at the end, a lead byte with a bad trail byte, a lone 0xFF.
    for (const char* text : {"a\xD6", "\xD6\x20", "\xFF"}) {
        SIZE size{};
        // Malformed text is still accepted: both calls must return TRUE. 0x20 cannot be a GBK
        // trail byte, since those start at 0x40.
        EXPECT_TRUE(TextOutA(m_dc, 0, 0, text, static_cast<int>(std::strlen(text)))) << text;
        EXPECT_TRUE(GetTextExtentPoint32A(m_dc, text, static_cast<int>(std::strlen(text)), &size)) << text;
    }
}

// Each thread its own DC; fonts, glyph caches and the handle table are shared.
TEST(GdiThreads, DcsOnSeveralThreadsDrawTheSameText)
{
    // Each round creates, uses and deletes its own objects, so two threads running this keep
    // changing the shared handle table. Weight and face vary with the round to keep several fonts
    // in use.
    const auto draw = [](std::vector<DWORD>* out) {
        for (int round = 0; round < 20; ++round) {
            HDC dc = CreateCompatibleDC(nullptr);
            BITMAPINFO info{};
            info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
            info.bmiHeader.biWidth = 64;
            info.bmiHeader.biHeight = -20;
            info.bmiHeader.biPlanes = 1;
            info.bmiHeader.biBitCount = 32;
            void* bits = nullptr;
            HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
            HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
            HFONT font = CreateFontA(-16, 0, 0, 0, round % 2 ? FW_BOLD : FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0,
                                     PROOF_QUALITY, VARIABLE_PITCH, round % 3 ? "宋体" : "黑体");
            HGDIOBJ oldFont = SelectObject(dc, font);
            TextOutA(dc, 0, 0, "中文ab", 6);
            // Copied before the bitmap is deleted, as its memory goes with it. Round 19 is bold 宋体
            // in both threads (19 % 2 and 19 % 3 are both 1), so the two results can be compared.
            if (round == 19)
                out->assign(static_cast<DWORD*>(bits), static_cast<DWORD*>(bits) + 64 * 20);
            SelectObject(dc, oldFont);
            SelectObject(dc, oldBitmap);
            DeleteObject(font);
            DeleteObject(bitmap);
            DeleteDC(dc);
            // Empties the shared caches while the other thread may be drawing, which must not
            // alter its text.
            if (round == 10)
                gdi::EmptyGlyphCaches();
        }
    };
    std::vector<DWORD> first, second;
    std::thread a(draw, &first);
    std::thread b(draw, &second);
    a.join();
    b.join();
    // Without this check, two empty results would compare equal and the test would pass with
    // nothing drawn.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}
