// The bytes of packs as the writer and the skinpack tool lay them out, read back field by
// field at their fixed offsets; ids and extension hashes are worked out by hand.

#include "engine/modules/resource/PackWriter.h"
#include "engine/modules/resource/ResourceModule.h"
#include "tests/engine/resource/PackBytes.h"
#include "tests/engine/util/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

namespace {

DWORD Le32(const std::string& bytes, size_t at)
{
    return DWORD(BYTE(bytes[at])) | DWORD(BYTE(bytes[at + 1])) << 8 | DWORD(BYTE(bytes[at + 2])) << 16 |
           DWORD(BYTE(bytes[at + 3])) << 24;
}

struct ExpectedEntry {
    DWORD id[3];
    DWORD extHash;
    DWORD categoryHash;
    std::string data;
};

// Names "Bk.imge", "click.sound" and GBK "背景.imge"; extensions ".png", ".wav", ".jpg";
// categories ".imge" and ".sound".
const ExpectedEntry kBk{{0x4f141445, 0x4ef6872c, 0x5cab6b67}, 0x702f88e7, 0x53485754, "PNGDATA"};
const ExpectedEntry kClick{{0x4ead8a0b, 0x4fdca431, 0x10d53529}, 0x33b83214, 0x1f280915, "RIFF"};
const ExpectedEntry kBackground{{0x060d88a4, 0x3ac04c72, 0x97b1a15c}, 0x48d62ffb, 0x53485754, "JP"};

// Checks a whole pack of these entries: a 176-byte header that is zero but for N and T at
// 100 and 104, T 32-byte index entries, then each entry's data, back to back in index order.
void ExpectPackLayout(const std::string& pack, const std::vector<ExpectedEntry>& entries)
{
    const DWORD count = DWORD(entries.size());
    ASSERT_GE(pack.size(), 176u + 32u * count);
    for (size_t i = 0; i < 176; ++i) {
        if (i < 100 || i >= 108) {
            EXPECT_EQ(pack[i], 0) << "header byte " << i;
        }
    }
    EXPECT_EQ(Le32(pack, 100), count);
    EXPECT_EQ(Le32(pack, 104), count);

    std::map<DWORD, const ExpectedEntry*> byFirstWord;
    for (const ExpectedEntry& e : entries)
        byFirstWord[e.id[0]] = &e;
    DWORD next = 176 + 32 * count;
    for (DWORD i = 0; i < count; ++i) {
        const size_t at = 176 + 32 * i;
        const auto it = byFirstWord.find(Le32(pack, at));
        ASSERT_NE(it, byFirstWord.end()) << "entry " << i;
        const ExpectedEntry& e = *it->second;
        EXPECT_EQ(Le32(pack, at + 4), e.id[1]);
        EXPECT_EQ(Le32(pack, at + 8), e.id[2]);
        EXPECT_EQ(Le32(pack, at + 12), next);
        EXPECT_EQ(Le32(pack, at + 16), e.data.size());
        EXPECT_EQ(Le32(pack, at + 20), e.extHash);
        EXPECT_EQ(Le32(pack, at + 24), 0u);
        EXPECT_EQ(Le32(pack, at + 28), 0u);
        EXPECT_EQ(pack.substr(next, e.data.size()), e.data);
        next += DWORD(e.data.size());
    }
    EXPECT_EQ(pack.size(), next);
}

} // namespace

TEST(PackLayout, WriterStoresHeaderIndexAndDataAtTheirOffsets)
{
    PackWriter writer;
    for (const auto& [name, e] :
         {std::pair{"Bk.PNG", &kBk}, {"click.wav", &kClick}, {"\xb1\xb3\xbe\xb0.jpg", &kBackground}})
        ASSERT_TRUE(writer.Add(name, reinterpret_cast<const BYTE*>(e->data.data()), e->data.size()));
    const std::vector<BYTE> image = writer.Build();
    const std::string pack(image.begin(), image.end());
    ExpectPackLayout(pack, {kBk, kClick, kBackground});
    // In the order added.
    EXPECT_EQ(Le32(pack, 176), kBk.id[0]);
    EXPECT_EQ(Le32(pack, 208), kClick.id[0]);
    EXPECT_EQ(Le32(pack, 240), kBackground.id[0]);
}

TEST(PackLayout, SkinpackWritesTheSameLayoutAndTheStoreFindsEveryName)
{
    TestFolder folder;
    std::filesystem::create_directories(folder.Path("skin"));
    folder.Write("skin/Bk.PNG", kBk.data);
    folder.Write("skin/click.wav", kClick.data);
    folder.Write("skin/\xe8\x83\x8c\xe6\x99\xaf.jpg", kBackground.data); // UTF-8 on disk, GBK in the pack
    const std::string command = std::string("'") + QRW_BIN_DIR + "/skinpack' pack '" + folder.Path("skin") + "' '" +
                                folder.Path("skin.pqr") + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ExpectPackLayout(folder.Read("skin.pqr"), {kBk, kClick, kBackground});

    ResourceModule store;
    ASSERT_EQ(store.LoadPack(folder.Path("skin.pqr").c_str()), 3);
    for (const ExpectedEntry* e : {&kBk, &kClick, &kBackground}) {
        const ResourceEntry* entry = store.GetEntry(ResourceKey{{e->id[0], e->id[1], e->id[2]}});
        ASSERT_TRUE(entry);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry->GetData()), entry->dwSize), e->data);
        EXPECT_EQ(entry->dwExtHash, e->extHash);
        EXPECT_EQ(entry->dwCategoryHash, e->categoryHash);
    }
}

// A memory pack has no file whose length a size of 0 could stand for: the entry is empty.
TEST(PackLayout, AMemoryPackEntryOfSizeZeroIsEmpty)
{
    const ResourceKey id{{kBk.id[0], kBk.id[1], kBk.id[2]}};
    const std::string image = MakeRawPack(1, 1, {{id, 0, 0, kBk.extHash}}, "tail");
    ResourceModule store;
    ASSERT_EQ(store.LoadMemoryPack(reinterpret_cast<const BYTE*>(image.data()), image.size()), 1);
    const ResourceEntry* entry = store.GetEntry(id);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->dwSize, 0u);
    EXPECT_EQ(entry->GetData()[0], 0);
}
