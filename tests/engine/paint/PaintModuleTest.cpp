#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/core/GameCore.h"
#include "engine/modules/paint/DecodedImageRecord.h"
#include "engine/modules/paint/GdiPaintModule.h"
#include "engine/modules/paint/PpsCodec.h"
#include "engine/modules/paint/PpsFormat.h"
#include "engine/modules/paint/Sprite.h"
#include "engine/modules/resource/ResourceModule.h"
#include "engine/util/EngineFiles.h"
#include "platform/image/ImageDecoder.h"
#include "tests/engine/paint/PaintTestImages.h"
#include "tests/engine/util/TestFolder.h"
#include "tests/support/ProgramFolder.h"

namespace {

class PaintModuleTest : public testing::Test {
protected:
    void SetUp() override
    {
        program.emplace(folder.Path());
        ASSERT_EQ(core.LoadModule(std::make_unique<ResourceModule>(), TRUE, TRUE), LUMIVANE_RETURN_OK);
        ASSERT_EQ(core.LoadModule(std::make_unique<GdiPaintModule>(), TRUE, TRUE), LUMIVANE_RETURN_OK);
        resources = static_cast<ResourceModule*>(core.FindModule(MODULE_ID_RESOURCE));
        paint = static_cast<GdiPaintModule*>(core.FindModule(MODULE_ID_PAINT));
    }

    // Registers a pps image of `frames` frames of w x h under file name `name`.
    void AddPps(const char* name, uint16_t w, uint16_t h, uint16_t frames, uint32_t flags = IMAGE_ALPHA)
    {
        ImageRecord image =
            TrueColorImage(w, h, std::vector<uint32_t>(size_t(w) * h * frames, 0xFF336699), frames, flags);
        if (frames > 1)
            SetDurations(&image, std::vector<uint32_t>(frames, 100));
        const std::vector<uint8_t> file = PpsEncode(image, nullptr, PPS_MODE_BEST);
        FreeImageRecord(&image);
        auto data = std::make_unique<BYTE[]>(file.size() + 1);
        std::memcpy(data.get(), file.data(), file.size());
        ResourceKey id;
        resources->AddBuffer(&id, name, std::move(data), DWORD(file.size()));
    }

    TestFolder folder;
    std::optional<qrwtest::ScopedProgramFolder> program;
    GameCore core;
    ResourceModule* resources = nullptr;
    GdiPaintModule* paint = nullptr;
};

TEST_F(PaintModuleTest, LoadSetsThePainterProperty)
{
    EXPECT_EQ(core.GetIntProperty(CORE_PROP_GDI_PAINTER), 1);
    GameCore bare;
    EXPECT_EQ(bare.LoadModule(std::make_unique<GdiPaintModule>(), TRUE, TRUE), LUMIVANE_RETURN_MODULE_INITIAL_FAILD);
    EXPECT_EQ(bare.GetIntProperty(CORE_PROP_GDI_PAINTER), 1);
}

TEST_F(PaintModuleTest, CachesImagesWithSerials)
{
    AddPps("card.pps", 4, 3, 3);
    AddPps("chip.pps", 2, 2, 1);
    ImageRef ref;
    paint->GetImageRef(&ref, "card", 7);
    ASSERT_NE(ref.record, nullptr);
    EXPECT_EQ(ref.serial, 2u); // the first image cached
    EXPECT_EQ(ref.frame, 1);   // 7 mod 3
    EXPECT_EQ(ref.tint, NO_COLOR_KEY);
    EXPECT_EQ(ref.width, 4);
    EXPECT_EQ(ref.height, 3);
    EXPECT_EQ(ref.key, MakeResourceKey("card.imge"));
    EXPECT_EQ(paint->GetImage("chip.imge")->serial, 3u);
    EXPECT_EQ(paint->GetImage("card.imge"), ref.record); // cached, not decoded again
    EXPECT_EQ(paint->GetCachedImageCount(), 2u);

    ImageRef missing;
    paint->GetImageRef(&missing, "nothing", 0);
    EXPECT_EQ(missing.record, nullptr);
    EXPECT_EQ(missing.serial, 0u);
    EXPECT_EQ(missing.tint, 0u);

    // A key that is already cached keeps its image and its serial.
    ImageRecord other = TrueColorImage(1, 1, {0});
    paint->AddImage(MakeResourceKey("card.imge"), &other);
    EXPECT_EQ(paint->GetImage("card.imge"), ref.record);
    EXPECT_EQ(ref.record->serial, 2u);

    // A copy under a second name is cached twice.
    paint->AddImageCopy(ref, "card2");
    ImageRecord* copy = paint->GetImage("card2.imge");
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, ref.record);
    EXPECT_EQ(copy->frameCount, 3);
}

TEST_F(PaintModuleTest, LoadsOtherFormatsThroughTheDecoder)
{
    // A 2 x 1 24-bit BMP: B, G, R of each pixel, the row padded to four bytes.
    std::vector<uint8_t> bmp{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  40,
                             0,   0,   0, 2, 0, 0, 0, 1, 0, 0, 0,  1, 0, 24, 0};
    bmp.resize(54, 0);
    bmp.insert(bmp.end(), {1, 2, 3, 4, 5, 6, 0, 0});
    bmp[2] = uint8_t(bmp.size());
    auto data = std::make_unique<BYTE[]>(bmp.size() + 1);
    std::memcpy(data.get(), bmp.data(), bmp.size());
    ResourceKey id;
    resources->AddBuffer(&id, "felt.BMP", std::move(data), DWORD(bmp.size()));
    ImageRef ref;
    paint->GetImageRef(&ref, "felt", 0);
    ASSERT_NE(ref.record, nullptr);
    EXPECT_EQ(ref.width, 2);
    EXPECT_EQ(ref.record->flags, 0u);
    EXPECT_EQ(ref.record->frameCount, 1);
    Sprite sprite;
    sprite.SetRef(ref);
    EXPECT_EQ(sprite.GetPixelColor(1, 0), 0x040506u); // R | G << 8 | B << 16
    EXPECT_EQ(sprite.GetPixelAlpha(1, 0), 255);

    // A TIFF is refused (and logged); nothing is cached.
    auto tif = std::make_unique<BYTE[]>(8);
    std::memcpy(tif.get(), "II*\0\0\0\0", 8);
    resources->AddBuffer(&id, "old.tif", std::move(tif), 8);
    EXPECT_EQ(paint->GetImage("old.imge"), nullptr);
}

// After decoding, whether it worked or not, the resource's data is freed when it can be read
// again from its file: removing the file then leaves no data behind. A buffer keeps its data.
TEST_F(PaintModuleTest, DecodingFreesTheResourceDataItCanReadAgain)
{
    ImageRecord image = TrueColorImage(2, 2, std::vector<uint32_t>(4, 0xFF336699));
    const std::vector<uint8_t> pps = PpsEncode(image, nullptr, PPS_MODE_BEST);
    FreeImageRecord(&image);
    folder.Write("tile.pps", std::string(pps.begin(), pps.end()));
    folder.Write("old.tif", std::string("II*\0\0\0\0\0", 8));
    ResourceKey id;
    resources->AddFile(&id, folder.Path("tile.pps").c_str(), nullptr);
    resources->AddFile(&id, folder.Path("old.tif").c_str(), nullptr);
    AddPps("held.pps", 1, 1, 1);

    ImageRecord* tile = paint->GetImage("tile.imge");
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(paint->GetImage("old.imge"), nullptr);
    ASSERT_NE(paint->GetImage("held.imge"), nullptr);
    std::filesystem::remove(folder.Path("tile.pps"));
    std::filesystem::remove(folder.Path("old.tif"));
    EXPECT_EQ(resources->GetData(MakeResourceKey("tile.imge")), nullptr);
    EXPECT_EQ(resources->GetData(MakeResourceKey("old.imge")), nullptr);
    EXPECT_NE(resources->GetData(MakeResourceKey("held.imge")), nullptr);
    EXPECT_EQ(paint->GetImage("tile.imge"), tile); // the decoded image stays cached
    EXPECT_EQ(tile->width, 2);
}

TEST_F(PaintModuleTest, RefusesPpsBlockImages)
{
    ImageRecord image = TrueColorImage(1, 1, {0xFF000000}, 1, IMAGE_PPS_BLOCK);
    const std::vector<uint8_t> file = PpsEncode(image, nullptr, PPS_MODE_RAW);
    FreeImageRecord(&image);
    ImageRecord out{};
    EXPECT_EQ(paint->DecodePps(file.data(), DWORD(file.size()), &out), 0u);
    EXPECT_EQ(out.pixels, nullptr);
    EXPECT_EQ(paint->DecodeImage(file.data(), DWORD(file.size()), ResourceKeyFirstHash(".xyz"), &out), 0);
    EXPECT_EQ(paint->DecodeImage(file.data(), DWORD(file.size()), ResourceKeyFirstHash(".tif"), &out), 0);
}

TEST_F(PaintModuleTest, StaleHandleIsRepointedOnceASecond)
{
    AddPps("bk.pps", 2, 2, 1);
    ImageRef ref;
    paint->GetImageRef(&ref, "bk", 0);
    Sprite sprite;
    sprite.SetRef(ref);
    paint->RemoveImage("bk");
    EXPECT_EQ(sprite.IsValid(), 0);

    paint->Tick(5000);
    EXPECT_EQ(paint->ReloadSprite(&sprite), 1); // loaded again and drawn in this frame
    EXPECT_EQ(sprite.IsValid(), 1);
    EXPECT_EQ(sprite.GetSerial(), 3u);

    // Removed and cached again under the same key: re-pointed, not drawn in that frame.
    paint->RemoveImage("bk");
    paint->GetImage("bk.imge");
    EXPECT_EQ(paint->ReloadSprite(&sprite), 0); // within 1000 ms of the last try
    EXPECT_EQ(sprite.IsValid(), 0);
    paint->Tick(6000);
    EXPECT_EQ(paint->ReloadSprite(&sprite), 0);
    EXPECT_EQ(sprite.IsValid(), 1);

    Sprite never;
    EXPECT_EQ(paint->ReloadSprite(&never), 0); // serial 0
}

TEST_F(PaintModuleTest, FrameRate)
{
    EXPECT_EQ(paint->Tick(20), 1);
    EXPECT_DOUBLE_EQ(paint->GetFps(), 50.0);
    paint->Tick(45);
    EXPECT_DOUBLE_EQ(paint->GetFps(), (50.0 + 40.0) / 2);
}

TEST(DecodedImageRecordTest, FramesDurationsAndKeys)
{
    DecodedImage gif;
    gif.width = 2;
    gif.height = 1;
    gif.palette = {0, 0, 0, 255, 255, 255};
    gif.transparent = true;
    gif.transIndex = 1;
    gif.frames = {{{0, 1}, {}, 0}, {{1, 0}, {}, 5}};
    ImageRecord r{};
    ASSERT_TRUE(MakeImageRecord(gif, false, &r));
    EXPECT_EQ(r.flags, IMAGE_TRANSPARENT | IMAGE_PALETTE | IMAGE_DURATIONS);
    EXPECT_EQ(r.colorKey, 1u);
    ASSERT_NE(r.durations, nullptr);
    EXPECT_EQ(r.durations[0], 40u);
    EXPECT_EQ(r.durations[1], 50u);
    EXPECT_EQ(r.byteSize, 4u);
    FreeImageRecord(&r);

    gif.frames.resize(1);
    ASSERT_TRUE(MakeImageRecord(gif, false, &r));
    EXPECT_EQ(r.flags & IMAGE_DURATIONS, 0u);
    EXPECT_EQ(r.durations, nullptr);
    FreeImageRecord(&r);

    // A transparent colour that no pixel has loses the transparent flag.
    DecodedImage bmp;
    bmp.width = 1;
    bmp.height = 1;
    bmp.transparent = true;
    bmp.transColor = 0x00FF00FF;
    bmp.frames = {{{1, 2, 3, 255}, {}, 0}};
    ASSERT_TRUE(MakeImageRecord(bmp, false, &r));
    EXPECT_EQ(r.flags & IMAGE_TRANSPARENT, 0u);
    EXPECT_EQ(r.pixels[3], 255);
    FreeImageRecord(&r);
    bmp.frames[0].pixels = {0xFF, 0, 0xFF, 9};
    ASSERT_TRUE(MakeImageRecord(bmp, false, &r));
    EXPECT_EQ(r.flags & IMAGE_TRANSPARENT, IMAGE_TRANSPARENT);
    EXPECT_EQ(r.colorKey, 0x00FF00FFu);
    EXPECT_EQ(r.pixels[3], 0);
    FreeImageRecord(&r);
}

// The decoder's one frame is written once: a record in the same layout takes its block.
TEST(DecodedImageRecordTest, ASingleFrameInTheRecordsLayoutIsTakenNotCopied)
{
    DecodedImage bmp;
    bmp.width = 2;
    bmp.height = 1;
    bmp.transparent = true;
    bmp.transColor = 0x00010203; // B 1, G 2, R 3
    bmp.frames = {{{1, 2, 3, 255, 4, 5, 6, 255}, {}, 0}};
    const uint8_t* block = bmp.frames[0].pixels.data();
    ImageRecord r{};
    ASSERT_TRUE(MakeImageRecord(bmp, true, &r));
    EXPECT_EQ(r.pixels, block);
    EXPECT_TRUE(bmp.frames[0].pixels.empty());
    EXPECT_EQ(std::vector<uint8_t>(r.pixels, r.pixels + 8), (std::vector<uint8_t>{1, 2, 3, 0, 4, 5, 6, 255}));
    FreeImageRecord(&r);

    // Indices with alpha are interleaved in the record: copied, the frame kept.
    DecodedImage png;
    png.width = 2;
    png.height = 1;
    png.palette = {0, 0, 0, 9, 9, 9};
    png.alphaValid = true;
    png.frames = {{{0, 1}, {255, 7}, 0}};
    ASSERT_TRUE(MakeImageRecord(png, true, &r));
    EXPECT_EQ(std::vector<uint8_t>(r.pixels, r.pixels + 4), (std::vector<uint8_t>{0, 255, 1, 7}));
    EXPECT_EQ(png.frames[0].pixels, (std::vector<uint8_t>{0, 1}));
    FreeImageRecord(&r);
    // A frame that is not whole is never taken, and no frame at all is refused.
    png.frames.clear();
    EXPECT_FALSE(MakeImageRecord(png, true, &r));
}

} // namespace
