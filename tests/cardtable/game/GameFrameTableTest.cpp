// The game's table background: the pattern tiled from (0, 0) by the image's size (nothing
// when it is missing or has a zero side), the halo at its natural size with its centre at
// three sevenths of the table's height, the corners, then the window frame.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cardtable/game/ChatTables.h"
#include "cardtable/game/VkBrGameFrame.h"
#include "engine/modules/paint/ImageRecord.h"

namespace {

// Runs CreateTable on a scene whose image lookup, drawing and frame building are replaced by
// recorders, then compares the recorded draws with positions worked out by hand. A test sets the
// drawing area and the image sizes first, and the table child where one is needed, because
// CreateTable reads them all while it runs. The last test is separate and checks fixed entries of
// the chat phrase and emoticon tables.
struct Draw {
    std::string name;
    int x, y, w, h;
    bool operator==(const Draw&) const = default;
};

// Stands in for the main game object and gives the scene nothing but a fixed rectangle.
class TableChild : public WindowObject {
public:
    explicit TableChild(RECT rect) : m_rect(rect) {}
    void GetRect(RECT* out) override { *out = m_rect; }

private:
    RECT m_rect;
};

// The game's scene over a fixed drawing area and named image sizes, its drawing recorded.
class TableProbe : public CVkBrGameFrame {
public:
    int32_t GetScreenWidth() override { return width; }
    int32_t GetScreenHeight() override { return height; }
    ImageRef GetImageRef(const char* name, int32_t) override
    {
        // A name that is not in the map keeps a null record and zero sizes, which is how a missing
        // image looks. An image with a zero side still has a record, so the two cases differ.
        ImageRef ref{};
        names.push_back(name);
        // The serial is the index of this lookup in names. DrawImageToBackground gets only the ref
        // and finds the image's name again through it, so names must not be cleared while refs are
        // in use.
        ref.serial = static_cast<DWORD>(names.size() - 1);
        const auto it = images.find(name);
        if (it != images.end()) {
            ref.record = &m_record;
            ref.width = it->second.first;
            ref.height = it->second.second;
        }
        return ref;
    }
    void DrawImageToBackground(const ImageRef& ref, int32_t x, int32_t y, int32_t w, int32_t h, double) override
    {
        draws.push_back({names[ref.serial], x, y, w, h});
    }
    void CreateFrameTop() override { frame.push_back("top"); }
    void CreateFrameLeft() override { frame.push_back("left"); }
    void CreateFrameRight() override { frame.push_back("right"); }
    void CreateFrameBottom() override { frame.push_back("bottom"); }
    void LayoutSplitter() override { frame.push_back("splitter"); }

    int width = 0;
    int height = 0;
    std::map<std::string, std::pair<int, int>> images;
    std::vector<std::string> names;
    std::vector<Draw> draws;
    std::vector<std::string> frame;

private:
    ImageRecord m_record{};
};

std::vector<Draw> Named(const std::vector<Draw>& draws, const std::string& name)
{
    std::vector<Draw> out;
    for (const Draw& d : draws)
        if (d.name == name)
            out.push_back(d);
    return out;
}

// The order counts as well, since the recorded list is compared as a whole.
const std::vector<std::string> kFrameParts = {"top", "left", "right", "bottom", "splitter"};

TEST(VkBrGameFrameTable, PatternTilesByItsSizeAndStopsWithoutAWholeImage)
{
    struct Case {
        const char* what;
        bool present;
        int w, h;
        // Expected corners as x, y, column by column. For a 300 x 200 image on 700 x 500, x runs
        // 0, 300, 600 and y runs 0, 200, 400; the last column and row reach past the area and are
        // still drawn at full size.
        std::vector<std::pair<int, int>> at;
    } const cases[] = {
        {"tiles",
         true,
         300,
         200,
         {{0, 0}, {0, 200}, {0, 400}, {300, 0}, {300, 200}, {300, 400}, {600, 0}, {600, 200}, {600, 400}}},
        {"larger than the area", true, 900, 600, {{0, 0}}},
        {"missing", false, 0, 0, {}},
        {"zero width", true, 0, 50, {}},
        {"zero height", true, 50, 0, {}},
    };
    for (const Case& c : cases) {
        TableProbe scene;
        scene.width = 700;
        scene.height = 500;
        if (c.present)
            scene.images["TablePatten"] = {c.w, c.h};
        scene.CreateTable();
        std::vector<Draw> expected;
        for (auto [x, y] : c.at)
            expected.push_back({"TablePatten", x, y, c.w, c.h});
        EXPECT_EQ(Named(scene.draws, "TablePatten"), expected) << c.what;
        EXPECT_EQ(scene.frame, kFrameParts) << c.what;
    }
}

TEST(VkBrGameFrameTable, HaloAtItsOwnSizeAtThreeSeventhsAndCornersInTheTable)
{
    // The width is odd on purpose: 801 / 2 gives 400 in whole numbers. The height of 700 puts
    // three sevenths at exactly 300, so the halo's top-left corner is 4 + 400 - 100 = 304 and 25 +
    // 300 - 100 = 225.
    TableChild table(RECT{4, 25, 805, 725}); // 801 x 700
    TableProbe scene;
    // The drawing area differs from the table's size, so a position taken from the wrong one would
    // show.
    scene.width = 1000;
    scene.height = 800;
    scene.images = {{"TableHalo", {200, 200}},
                    {"TableCornerLT", {30, 40}},
                    {"TableCornerRT", {31, 41}},
                    {"TableCornerLB", {32, 42}},
                    {"TableCornerRB", {33, 43}}};
    scene.SetMainGame(&table);
    scene.CreateTable();
    const std::vector<Draw> expected = {
        {"TableHalo", 4 + 400 - 100, 25 + 300 - 100, 200, 200},
        {"TableCornerLT", 4, 25, 30, 40},
        {"TableCornerRT", 805 - 31, 25, 31, 41},
        {"TableCornerLB", 4, 725 - 42, 32, 42},
        {"TableCornerRB", 805 - 33, 725 - 43, 33, 43},
    };
    // Compares the full list, which fixes the draw order too and shows that the absent pattern
    // draws nothing.
    EXPECT_EQ(scene.draws, expected);
    EXPECT_EQ(scene.frame, kFrameParts);

    // Without its images only the frame is made.
    scene.images.clear();
    scene.draws.clear();
    scene.CreateTable();
    EXPECT_TRUE(scene.draws.empty());
}

TEST(VkBrChatTables, VoicePhrasesAndEmoticonCodesInOrder)
{
    // Entries are sampled at several positions because the index is what matters: a phrase added
    // or dropped earlier in the table would shift the later ones.
    EXPECT_STREQ(kVoicePhrases[0], "艾，这牌打得好");
    EXPECT_STREQ(kVoicePhrases[4], "恁个狗腿儿，俺用棍子闷杀你");
    EXPECT_STREQ(kVoicePhrases[11], "这牌不孬啊");
    EXPECT_STREQ(kEmoticonCodes[0], "#嗯哈");
    EXPECT_STREQ(kEmoticonCodes[43], "#打牌");
    EXPECT_STREQ(kEmoticonCodes[76], "#猪头");
    // '#' and two GBK characters each, none twice.
    for (size_t i = 0; i < EMOTICON_CODE_COUNT; ++i) {
        // The size counts bytes: 1 + 2 * 2 = 5. The same text in UTF-8 would take 7, so this also
        // holds the table to its encoding.
        EXPECT_EQ(std::string(kEmoticonCodes[i]).size(), 5u) << i;
        EXPECT_EQ(kEmoticonCodes[i][0], '#') << i;
        // Looking only at earlier entries compares each pair once and never a code with itself.
        for (size_t j = 0; j < i; ++j)
            EXPECT_STRNE(kEmoticonCodes[i], kEmoticonCodes[j]);
    }
}

} // namespace
