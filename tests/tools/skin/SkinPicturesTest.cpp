// Every picture of the default skin, loaded by the painter as the client loads it, holds from
// the start every field that a whole decode gives it; a pps or true-colour PNG picture is
// loaded without its pixels, and its first read fills in exactly the whole decode's, once,
// whether it decodes them itself or takes what a worker decoded ahead of it.

#include "tests/support/engine/DefaultSkin.h"

#include "engine/core/GameCore.h"
#include "engine/modules/paint/GdiPaintModule.h"
#include "engine/modules/paint/PendingDecode.h"
#include "engine/modules/paint/Sprite.h"
#include "platform/win/Gbk.h"
#include "tests/engine/paint/PaintTestImages.h"
#include "tests/engine/util/TestFolder.h"
#include "tests/support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Picture {
    std::string name; // GBK
    bool bPps;
};

// The skin's pictures: the files that the build packed.
std::vector<Picture> SkinPictures()
{
    std::vector<Picture> pictures;
    for (const fs::directory_entry& entry :
         fs::recursive_directory_iterator(fs::path(QRW_BIN_DIR) / ".." / "skin-stage")) {
        const fs::path extension = entry.path().extension();
        std::string name;
        if ((extension == ".pps" || extension == ".png") && Utf8ToGbk(entry.path().stem().string(), name))
            pictures.push_back({name, extension == ".pps"});
    }
    return pictures;
}

// The fields that a record shows without its pixels.
void ExpectSameFields(const ImageRecord& lazy, const ImageRecord& eager, const std::string& name)
{
    EXPECT_EQ(lazy.width, eager.width) << name;
    EXPECT_EQ(lazy.height, eager.height) << name;
    EXPECT_EQ(lazy.frameCount, eager.frameCount) << name;
    EXPECT_EQ(lazy.flags, eager.flags) << name;
    EXPECT_EQ(lazy.colorKey, eager.colorKey) << name;
    EXPECT_EQ(lazy.anchorX, eager.anchorX) << name;
    EXPECT_EQ(lazy.anchorY, eager.anchorY) << name;
    EXPECT_EQ(lazy.byteSize, eager.byteSize) << name;
    ASSERT_EQ(lazy.paletteCount, eager.paletteCount) << name;
    ASSERT_EQ(lazy.palette != nullptr, eager.palette != nullptr) << name;
    if (eager.palette) {
        EXPECT_EQ(std::memcmp(lazy.palette, eager.palette, ImagePaletteEntries(eager) * 3), 0) << name;
    }
    ASSERT_EQ(lazy.durations != nullptr, eager.durations != nullptr) << name;
    if (eager.durations) {
        EXPECT_EQ(std::memcmp(lazy.durations, eager.durations, eager.frameCount * 4u), 0) << name;
    }
}

// Loads every picture and reads each one: at once, as the workers that decode ahead of the
// first read go through them, or once they have decoded the picture.
void ExpectEachDecodedAsAWholeDecodeWould(bool bAfterWorkers)
{
    TestFolder folder;
    qrwtest::ScopedProgramFolder program(folder.Path());
    GameCore core;
    ASSERT_EQ(core.LoadModule(std::make_unique<ResourceModule>(), TRUE, TRUE), LUMIVANE_RETURN_OK);
    ASSERT_EQ(core.LoadModule(std::make_unique<GdiPaintModule>(), TRUE, TRUE), LUMIVANE_RETURN_OK);
    auto& resources = *static_cast<ResourceModule*>(core.FindModule(MODULE_ID_RESOURCE));
    auto& paint = *static_cast<GdiPaintModule*>(core.FindModule(MODULE_ID_PAINT));
    ASSERT_EQ(LoadDefaultSkin(resources), 6);

    const std::vector<Picture> pictures = SkinPictures();
    ASSERT_GT(pictures.size(), 200u) << "the skin's staged pictures";
    size_t nPps = 0, nWaiting = 0;
    for (const auto& [name, bPps] : pictures) {
        ImageRecord eager;
        ASSERT_TRUE(DecodeSkinImage(resources, name, &eager)) << name;
        ImageRecord* loaded = paint.GetImage((name + IMAGE_CATEGORY).c_str());
        ASSERT_NE(loaded, nullptr) << name;
        ExpectSameFields(*loaded, eager, name);
        nPps += bPps;
        if (loaded->pending) {
            ++nWaiting;
            EXPECT_EQ(loaded->pixels, nullptr) << name;
            if (bAfterWorkers) {
                ASSERT_EQ(WaitDecodedAhead(*loaded->pending->decode), "") << name;
            }
        } else {
            EXPECT_FALSE(bPps) << name << ": a pps picture decoded when loaded";
        }

        // The first reader (a hit test here, as a draw would) decodes, also after a handle has
        // marked the picture changed; later readers find it done.
        Sprite sprite;
        ImageRef ref{};
        paint.GetImageRef(&ref, name.c_str(), 0);
        sprite.SetRef(ref);
        sprite.MarkChanged();
        sprite.GetPixelAlpha(0, 0);
        sprite.ClearChanged();
        EXPECT_EQ(loaded->pending, nullptr) << name;
        ASSERT_NE(loaded->pixels, nullptr) << name;
        ExpectSameFields(*loaded, eager, name);
        EXPECT_EQ(std::memcmp(loaded->pixels, eager.pixels, eager.byteSize), 0) << name;
        const uint8_t* decoded = loaded->pixels;
        DecodePendingPixels(*loaded);
        EXPECT_EQ(loaded->pixels, decoded) << name << ": decoded twice";
        FreeImageRecord(&eager);
    }
    // Some PNG pictures are true colour and wait too.
    EXPECT_GT(nWaiting, nPps);
}

TEST(SkinPictures, EachIsDecodedOnItsFirstReadAsAWholeDecodeWould) { ExpectEachDecodedAsAWholeDecodeWould(false); }

TEST(SkinPictures, EachIsDecodedAheadOfItsFirstReadAsAWholeDecodeWould) { ExpectEachDecodedAsAWholeDecodeWould(true); }

} // namespace
