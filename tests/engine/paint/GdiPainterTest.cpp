#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/GameCore.h"
#include "engine/modules/paint/GdiPaintModule.h"
#include "engine/modules/paint/Rasterizer.h"
#include "engine/modules/paint/RenderFrame.h"
#include "engine/modules/paint/Sprite.h"
#include "engine/modules/resource/ResourceModule.h"
#include "engine/util/EngineFiles.h"
#include "engine/util/MemPool.h"
#include "tests/engine/paint/PaintTestImages.h"
#include "tests/engine/util/TestFolder.h"
#include "tests/support/ProgramFolder.h"

namespace {

constexpr int32_t W = 64, H = 48;
constexpr uint32_t BLUE = 0xFF0000FF, RED = 0xFFFF0000;

// A painter of 64 x 48 on a blue background, fed with hand-built frames.
class GdiPainterTest : public testing::Test {
protected:
    void SetUp() override
    {
        program.emplace(folder.Path());
        ASSERT_EQ(core.LoadModule(std::make_unique<ResourceModule>(), TRUE, TRUE), LUMIVANE_RETURN_OK);
        ASSERT_EQ(core.LoadModule(std::make_unique<GdiPaintModule>(), TRUE, TRUE), LUMIVANE_RETURN_OK);
        paint = static_cast<GdiPaintModule*>(core.FindModule(MODULE_ID_PAINT));
        paint->SetSize(W, H);
        paint->ClearBackground(0xFF0000); // 0x00BBGGRR: blue
        pool.Init(sizeof(DrawRecord), 64);
        image = TrueColorImage(8, 8, std::vector<uint32_t>(64, RED), 1, 0);
        image.serial = 5;
        sprite.SetRef(WholeImageRef(&image));
    }
    void TearDown() override { FreeImageRecord(&image); }

    struct Draw {
        double x, y, w, h;
        Sprite* sprite;
        double angle = 0.0;
    };

    // Renders one frame (view centre at the surface centre, so view = screen).
    void Render(std::vector<RECT> dirty, std::vector<Draw> draws)
    {
        auto* frame = new RenderFrame{W / 2, H / 2, &pool, new RECT[dirty.size() + 1], int32_t(dirty.size()), nullptr};
        std::copy(dirty.begin(), dirty.end(), frame->pDirtyRects);
        DrawRecord** tail = &frame->pFirst;
        for (const Draw& d : draws) {
            auto* record = static_cast<DrawRecord*>(pool.Alloc(sizeof(DrawRecord)));
            *record = DrawRecord{{d.x, d.y, 0.0, d.angle, 1.0, d.w, d.h, 0, 0, 1, {0, 0, 0, 0}}, d.sprite, nullptr};
            *tail = record;
            tail = &record->pNext;
        }
        EXPECT_EQ(core.SendMessage(MODULE_ID_PAINT, PAINT_MSG_RENDER_FRAME, ParamOf(frame), 0), 0);
    }

    static uint32_t Pixel(const BYTE* buffer, int x, int y)
    {
        uint32_t p;
        std::memcpy(&p, buffer + (size_t(y) * W + x) * 4, 4);
        return p;
    }
    uint32_t Out(int x, int y) const { return Pixel(paint->GetOutput(), x, y); }
    uint32_t Comp(int x, int y) const { return Pixel(paint->GetComposition(), x, y); }

    TestFolder folder;
    std::optional<qrwtest::ScopedProgramFolder> program;
    GameCore core;
    GdiPaintModule* paint = nullptr;
    MemPool pool;
    ImageRecord image{};
    Sprite sprite;
};

TEST_F(GdiPainterTest, OnlyDirtyRectanglesReachTheOutput)
{
    const DWORD freeBytes = pool.GetFreeBytes();
    Render({{0, 0, W, H}}, {{20, 20, 8, 8, &sprite}});
    EXPECT_EQ(pool.GetFreeBytes(), freeBytes); // every draw record went back to the pool
    EXPECT_EQ(Out(16, 16), RED);
    EXPECT_EQ(Out(23, 23), RED);
    EXPECT_EQ(Out(24, 24), BLUE);

    // Moved, but only the old area is dirty: the new place is drawn into the composition
    // and does not reach the output.
    Render({{16, 16, 24, 24}}, {{40, 20, 8, 8, &sprite}});
    EXPECT_EQ(Out(20, 20), BLUE);
    EXPECT_EQ(Out(40, 20), BLUE);
    EXPECT_EQ(Comp(40, 20), RED);

    // A dirty area without objects is brought back to the background.
    Render({{36, 16, 44, 24}}, {});
    EXPECT_EQ(Comp(40, 20), BLUE);
    EXPECT_EQ(Out(40, 20), BLUE);

    const std::vector<RECT> invalid = paint->TakeInvalidRects();
    ASSERT_EQ(invalid.size(), 3u);
    EXPECT_EQ(invalid[1].left, 16);
    EXPECT_TRUE(paint->GetInvalidRects().empty());
}

TEST_F(GdiPainterTest, DirtyRectanglesAreClamped)
{
    Render({{-5, 40, 70, 60}, {10, 0, 5, 5}}, {});
    const std::vector<RECT> invalid = paint->TakeInvalidRects();
    ASSERT_EQ(invalid.size(), 2u);
    EXPECT_EQ(invalid[0].left, 0);
    EXPECT_EQ(invalid[0].top, 40);
    EXPECT_EQ(invalid[0].right, W);
    EXPECT_EQ(invalid[0].bottom, H);
    EXPECT_EQ(invalid[1].left, 5); // right < left: empty
    EXPECT_EQ(invalid[1].right, 5);
    EXPECT_EQ(Out(0, 47), BLUE);
    EXPECT_EQ(Out(0, 0), 0u); // never dirty
}

// A rectangle inside another, or equal to an earlier one, is restored, copied and sent to
// the window once; what is drawn stays the same.
TEST_F(GdiPainterTest, RectanglesInsideOthersAreCopiedOnce)
{
    const struct {
        std::vector<RECT> dirty;
        std::vector<RECT> invalid;
    } cases[] = {
        {{{0, 0, W, H}, {0, 0, W, H}, {10, 10, 20, 20}}, {{0, 0, W, H}}},
        {{{10, 10, 40, 40}, {12, 12, 30, 30}, {30, 30, 50, 50}}, {{10, 10, 40, 40}, {30, 30, 50, H}}},
        {{{5, 5, 9, 9}, {5, 5, 9, 9}}, {{5, 5, 9, 9}}},
        {{{-5, -5, W + 5, 20}, {0, 0, W, 10}}, {{0, 0, W, 20}}},
    };
    for (const auto& c : cases) {
        Render(c.dirty, {{20, 20, 8, 8, &sprite}});
        const std::vector<RECT> invalid = paint->TakeInvalidRects();
        ASSERT_EQ(invalid.size(), c.invalid.size());
        for (size_t i = 0; i < invalid.size(); ++i)
            EXPECT_TRUE(invalid[i].left == c.invalid[i].left && invalid[i].top == c.invalid[i].top &&
                        invalid[i].right == c.invalid[i].right && invalid[i].bottom == c.invalid[i].bottom)
                << i;
    }
    EXPECT_EQ(Out(20, 20), RED);
    EXPECT_EQ(Out(2, 2), BLUE);
}

TEST_F(GdiPainterTest, StaleHandleLeavesTheCompositionAlone)
{
    image.serial = 6; // the handle still has 5 and nothing can reload it
    Render({{0, 0, 32, 32}}, {{20, 20, 8, 8, &sprite}, {30, 30, 8, 8, nullptr}});
    EXPECT_EQ(Comp(20, 20), BLUE);
    EXPECT_EQ(Out(20, 20), BLUE);
}

// A picture drawn again and again at one place (a closed hand's stack) and between other
// draws: every pixel is what drawing the picture itself each time gives, over an opaque and
// over a clear background, unturned and turned.
TEST_F(GdiPainterTest, StackedDrawsGiveThePixelsOfEveryDraw)
{
    // Clear, opaque and partly transparent pixels of many colours.
    std::vector<uint32_t> argb(12 * 10);
    const uint32_t alphas[] = {0, 255, 128, 1, 254, 40, 255, 255, 200, 0};
    for (size_t i = 0; i < argb.size(); ++i)
        argb[i] = (alphas[(i * 7 + i / 12) % 10] << 24) | uint32_t(i * 0x030507 + 0x102030) % 0xFFFFFF;
    ImageRecord card = TrueColorImage(12, 10, argb, 1, IMAGE_ALPHA);
    card.serial = 6;
    Sprite stacked;
    stacked.SetRef(WholeImageRef(&card));

    struct Placed {
        Sprite* sprite;
        double x;
    };
    struct Case {
        double angle;
        bool clearBackground;
        std::vector<Placed> draws;
    };
    Sprite* a = &stacked;
    Sprite* b = &sprite;
    Render({{0, 0, W, H}}, {}); // places the view, which the placements below need
    // Two stacks dealt in turn at 30 and 50; another picture drawn over the first between.
    const std::vector<Placed> dealt = {{a, 30}, {a, 50}, {a, 30}, {a, 50}, {a, 30}, {a, 50},
                                       {b, 32}, {a, 30}, {a, 50}, {a, 30}, {a, 30}};
    const Case cases[] = {
        {0.0, false, {{a, 30}, {a, 30}, {a, 30}, {a, 30}, {a, 30}, {a, 30}, {a, 30}}},
        {0.0, true, {{a, 30}, {a, 30}, {a, 30}, {a, 30}, {a, 30}}},
        {90.0, false, {{a, 30}, {a, 30}, {a, 30}, {a, 30}, {a, 30}, {a, 30}}},
        {270.0, true, {{a, 30}, {a, 30}, {a, 30}, {a, 30}}},
        {30.0, false, {{a, 30}, {a, 30}, {a, 30}, {a, 30}, {a, 30}}},
        {0.0, false, dealt},
        {90.0, true, dealt},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> expected(size_t(W) * H * 4, 0);
        PixelTarget background{};
        paint->GetBackground(&background);
        if (c.clearBackground) {
            std::memset(background.pixels, 0, expected.size());
        } else {
            paint->ClearBackground(0xFF0000);
        }
        std::memcpy(expected.data(), background.pixels, expected.size());
        std::vector<Draw> draws;
        for (const Placed& placed : c.draws) {
            Sprite* s = placed.sprite;
            draws.push_back({placed.x, 22, 12, 10, s, c.angle});
            // The same draw straight onto a copy of the background, every time in full.
            const ImageRef& ref = s->Ref();
            DrawRecord record{{placed.x, 22, 0.0, c.angle, 1.0, 12, 10, 0, 0, 1, {0, 0, 0, 0}}, s, nullptr};
            DrawTransform t = paint->MakeTransform(record);
            const PixelTarget target{expected.data(), W, H, 4, NO_COLOR_KEY};
            DrawImage(target, &t, *ref.record, 0, 0, ref.width, ref.height, 1.0, ref.tint, nullptr);
        }
        Render({{0, 0, W, H}}, draws);
        int wrong = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                wrong += Out(x, y) != Pixel(expected.data(), x, y) ? 1 : 0;
        EXPECT_EQ(0, wrong) << "angle " << c.angle << ", " << c.draws.size() << " draws"
                            << (c.clearBackground ? " over a clear background" : "");
    }
    paint->ReleaseImage(&card);
}

TEST_F(GdiPainterTest, ScaledSpritesAreScaledOnce)
{
    Render({{0, 0, W, H}}, {{20, 20, 16, 16, &sprite}});
    EXPECT_EQ(paint->GetScaleCache().GetCount(), 1u);
    EXPECT_EQ(Out(12, 12), RED);
    EXPECT_EQ(Out(27, 27), RED);
    Render({{0, 0, W, H}}, {{20, 20, 16, 16, &sprite}, {40, 30, 16, 16, &sprite}});
    EXPECT_EQ(paint->GetScaleCache().GetCount(), 1u);
    // A canvas (serial 1: its pixels change in place) is scaled on every draw and never kept.
    image.serial = 1;
    ImageRef ref;
    sprite.GetRef(&ref);
    ref.serial = 1;
    sprite.SetRef(ref);
    Render({{0, 0, W, H}}, {{20, 20, 12, 12, &sprite}});
    EXPECT_EQ(paint->GetScaleCache().GetCount(), 1u);
    paint->ReleaseImage(&image);
    EXPECT_EQ(paint->GetScaleCache().GetCount(), 0u);
}

TEST_F(GdiPainterTest, BackgroundAndSize)
{
    PixelTarget bg;
    paint->GetBackground(&bg);
    EXPECT_EQ(Pixel(bg.pixels, 5, 5), BLUE);
    paint->ClearBackground(0x0000FF);
    EXPECT_EQ(Pixel(bg.pixels, 5, 5), 0xFFFF0000u); // R 255, G 0, B 0, A 255
    paint->SetSize(W, H);                           // same size keeps the contents
    EXPECT_EQ(Pixel(bg.pixels, 5, 5), 0xFFFF0000u);

    ImageRef ref;
    sprite.GetRef(&ref);
    paint->DrawImageToBackground(ref, 0, 0, 8, 8, 0.0);
    EXPECT_EQ(Pixel(bg.pixels, 0, 0), RED);

    paint->SetSize(W + 1, H);
    paint->GetBackground(&bg);
    EXPECT_EQ(Pixel(bg.pixels, 5, 5), 0u); // a new size starts from zeroed buffers
}

TEST_F(GdiPainterTest, PresentConvertsToTheScreenDepth)
{
    paint->ClearBackground(RGB(255, 128, 8));
    paint->SetScreenDepth(16);
    Render({{0, 0, W, H}}, {});
    uint16_t v;
    std::memcpy(&v, paint->GetBitmapBits(), 2);
    EXPECT_EQ(v, 0xFC01);
    paint->SetScreenDepth(24);
    Render({{0, 0, W, H}}, {});
    EXPECT_EQ(paint->GetBitmapBits()[0], 8);
    EXPECT_EQ(paint->GetBitmapBits()[2], 255);
    EXPECT_EQ(paint->GetBitmapSize(), size_t(W) * H * 3);
}

} // namespace
