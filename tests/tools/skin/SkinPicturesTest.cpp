// Every pps picture of the default skin, loaded by the painter as the client loads it, holds
// from the start every field an eager decode gives but its pixels, and its first read fills
// in exactly the eager decode's pixels, once.

#include "tests/support/engine/DefaultSkin.h"

#include "engine/core/GameCore.h"
#include "engine/modules/paint/GdiPaintModule.h"
#include "engine/modules/paint/Sprite.h"
#include "platform/win/Gbk.h"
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

// The names (GBK) of the skin's pps pictures: the files that the build packed.
std::vector<std::string> PpsPictureNames()
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(fs::path(QRW_BIN_DIR) / ".." / "skin-stage")) {
        std::string name;
        if (entry.path().extension() == ".pps" && Utf8ToGbk(entry.path().stem().string(), name))
            names.push_back(name);
    }
    return names;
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

TEST(SkinPictures, EveryPpsPictureIsDecodedOnItsFirstReadAsAWholeDecodeWould)
{
    TestFolder folder;
    qrwtest::ScopedProgramFolder program(folder.Path());
    GameCore core;
    ASSERT_EQ(core.LoadModule(std::make_unique<ResourceModule>(), TRUE, TRUE), LUMIVANE_RETURN_OK);
    ASSERT_EQ(core.LoadModule(std::make_unique<GdiPaintModule>(), TRUE, TRUE), LUMIVANE_RETURN_OK);
    auto& resources = *static_cast<ResourceModule*>(core.FindModule(MODULE_ID_RESOURCE));
    auto& paint = *static_cast<GdiPaintModule*>(core.FindModule(MODULE_ID_PAINT));
    ASSERT_EQ(LoadDefaultSkin(resources), 6);

    const std::vector<std::string> names = PpsPictureNames();
    ASSERT_GT(names.size(), 100u) << "the skin's staged pictures";
    for (const std::string& name : names) {
        ImageRecord eager;
        ASSERT_TRUE(DecodeSkinImage(resources, name, &eager)) << name;
        ImageRecord* lazy = paint.GetImage((name + IMAGE_CATEGORY).c_str());
        ASSERT_NE(lazy, nullptr) << name;
        EXPECT_EQ(lazy->pixels, nullptr) << name << ": decoded when loaded";
        ASSERT_NE(lazy->pending, nullptr) << name;
        ExpectSameFields(*lazy, eager, name);

        // The first reader (a hit test here, as a draw would) decodes; later ones find it done.
        Sprite sprite;
        ImageRef ref{};
        paint.GetImageRef(&ref, name.c_str(), 0);
        sprite.SetRef(ref);
        sprite.GetPixelAlpha(0, 0);
        EXPECT_EQ(lazy->pending, nullptr) << name;
        ASSERT_NE(lazy->pixels, nullptr) << name;
        ExpectSameFields(*lazy, eager, name);
        EXPECT_EQ(std::memcmp(lazy->pixels, eager.pixels, eager.byteSize), 0) << name;
        const uint8_t* decoded = lazy->pixels;
        DecodePendingPixels(*lazy);
        EXPECT_EQ(lazy->pixels, decoded) << name << ": decoded twice";
        FreeImageRecord(&eager);
    }
}

} // namespace
