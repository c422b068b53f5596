#include "engine/modules/resource/PackFileReader.h"
#include "engine/modules/resource/PackMemoryReader.h"
#include "engine/modules/resource/PackWriter.h"
#include "engine/modules/resource/ResourceModule.h"
#include "engine/util/EngineFiles.h"
#include "engine/util/HostFile.h"
#include "tests/engine/resource/PackBytes.h"
#include "tests/engine/util/TestFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <utility>

namespace {

std::vector<BYTE> ThreeEntryPack()
{
    PackWriter writer;
    EXPECT_TRUE(writer.Add("a.png", reinterpret_cast<const BYTE*>("AAAA"), 4));
    EXPECT_TRUE(writer.Add("b.wav", reinterpret_cast<const BYTE*>("BB"), 2));
    EXPECT_TRUE(writer.Add("c.png", reinterpret_cast<const BYTE*>("CCCCCC"), 6));
    return writer.Build();
}

std::string AsText(const std::vector<BYTE>& bytes) { return std::string(bytes.begin(), bytes.end()); }

} // namespace

TEST(PackReader, IteratesEveryEntryOnceAndFiltersByExtension)
{
    TestFolder folder;
    folder.Write("three.pqr", AsText(ThreeEntryPack()));
    // '/' and '\' name the same file.
    std::string path = folder.Path("three.pqr");
    for (char& c : path)
        if (c == '/')
            c = '\\';
    PackFileReader reader(path.c_str());
    ASSERT_TRUE(reader.IsOpen());
    EXPECT_EQ(reader.GetEntryCount(), 3u);

    std::vector<DWORD> sizes;
    PackEntry entry;
    reader.Rewind();
    for (bool more = reader.GetEntry(&entry); more; more = reader.NextEntry(0) && reader.GetEntry(&entry))
        sizes.push_back(entry.dwSize);
    EXPECT_EQ(sizes, (std::vector<DWORD>{4, 2, 6}));
    EXPECT_EQ(reader.NextEntry(0), 0);

    reader.Rewind();
    EXPECT_EQ(reader.NextEntry(ResourceHashRS(".png")), 1);
    EXPECT_EQ(reader.GetCurrentIndex(), 2u);
    reader.Rewind();
    EXPECT_EQ(reader.NextEntry(ResourceHashRS(".gif")), 0);
    EXPECT_EQ(reader.GetCurrentIndex(), 2u);
    EXPECT_EQ(entry.id, MakeResourceKey("c.imge"));
    EXPECT_EQ(entry.dwExtHash, ResourceHashRS(".png"));
}

TEST(PackReader, CopiesEntriesOutOnlyIntoBuffersLargeEnough)
{
    const std::vector<BYTE> image = ThreeEntryPack();
    TestFolder folder;
    folder.Write("three.pqr", AsText(image));
    PackFileReader file(folder.Path("three.pqr").c_str());
    PackMemoryReader memory(image.data(), image.size());
    for (PackFileReader* reader : {&file, static_cast<PackFileReader*>(&memory)}) {
        ASSERT_TRUE(reader->IsOpen());
        char buffer[8] = {};
        EXPECT_EQ(reader->ReadEntry(2, buffer, 5), 0);
        EXPECT_EQ(reader->ReadEntry(2, buffer, 6), 1);
        EXPECT_EQ(std::string(buffer, 6), "CCCCCC");
        EXPECT_EQ(reader->ReadEntry(3, buffer, 8), 0);
        std::unique_ptr<BYTE[]> block = reader->ReadEntryAlloc(1);
        ASSERT_TRUE(block);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(block.get()), 2), "BB");
        EXPECT_FALSE(reader->ReadEntryAlloc(3));
    }
}

TEST(PackReader, RefusesMalformedPacks)
{
    const ResourceKey id = MakeResourceKey("x.imge");
    const DWORD dataAt = kPackHeaderSize + kPackEntrySize;
    const struct {
        const char* what;
        std::string pack;
    } cases[] = {
        {"empty file", ""},
        {"header cut short", MakeRawPack(1, 1, {}, "").substr(0, 150)},
        {"index cut short", MakeRawPack(1, 1, {{id, dataAt, 4, 0}}, "abcd").substr(0, kPackHeaderSize + 20)},
        {"more entries than the index", MakeRawPack(2, 1, {{id, dataAt, 4, 0}}, "abcd")},
        {"huge index count", MakeRawPack(1, 0x10000000, {{id, dataAt, 4, 0}}, "abcd")},
        {"data beyond the end", MakeRawPack(1, 1, {{id, dataAt, 5, 0}}, "abcd")},
        {"huge size", MakeRawPack(1, 1, {{id, dataAt, 0xFFFFFFF0u, 0}}, "abcd")},
        {"huge offset", MakeRawPack(1, 1, {{id, 0xFFFFFFF0u, 4, 0}}, "abcd")},
        {"size 0 away from the start", MakeRawPack(1, 1, {{id, dataAt, 0, 0}}, "abcd")},
        {"two entries of the whole pack", MakeRawPack(2, 2, {{id, 0, 0, 0}, {id, 0, 0, 0}}, "abcd")},
        {"a whole-pack entry beside another", MakeRawPack(2, 2, {{id, dataAt + 32, 4, 0}, {id, 0, 0, 0}}, "abcd")},
    };
    TestFolder folder;
    for (const auto& c : cases) {
        folder.Write("bad.pqr", c.pack);
        EXPECT_FALSE(PackFileReader(folder.Path("bad.pqr").c_str()).IsOpen()) << c.what;
        PackMemoryReader memory(reinterpret_cast<const BYTE*>(c.pack.data()), c.pack.size());
        EXPECT_FALSE(memory.IsOpen()) << c.what;
        EXPECT_EQ(memory.GetEntryCount(), 0u) << c.what;
    }
    EXPECT_FALSE(PackFileReader(folder.Path("missing.pqr").c_str()).IsOpen());
    EXPECT_FALSE(PackMemoryReader(nullptr, 1000).IsOpen());
}

TEST(PackReader, RefusesPathsTooLongForItsBuffer)
{
    TestFolder folder;
    const std::string deep = std::string(120, 'd') + "/" + std::string(120, 'e');
    std::filesystem::create_directories(folder.Path(deep));
    folder.Write(deep + "/skin.pqr", AsText(ThreeEntryPack()));
    ASSERT_GE(folder.Path(deep + "/skin.pqr").size(), 256u);
    EXPECT_FALSE(PackFileReader(folder.Path(deep + "/skin.pqr").c_str()).IsOpen());
}

TEST(PackReader, AcceptsSpareIndexEntriesAndAWholePackEntry)
{
    const ResourceKey id = MakeResourceKey("x.imge");
    // Three stored index entries, one in use; the spare ones are not checked.
    const std::string spare = MakeRawPack(1, 3, {{id, kPackHeaderSize + 96, 2, 0}, {id, 0xFFFFFFFF, 9, 0}, {}}, "ok");
    PackMemoryReader reader(reinterpret_cast<const BYTE*>(spare.data()), spare.size());
    ASSERT_TRUE(reader.IsOpen());
    EXPECT_EQ(reader.GetEntryCount(), 1u);

    // Size 0 stands for the whole pack.
    const std::string whole = MakeRawPack(1, 1, {{id, 0, 0, 0}}, "");
    PackMemoryReader all(reinterpret_cast<const BYTE*>(whole.data()), whole.size());
    ASSERT_TRUE(all.IsOpen());
    uint64_t size = 0;
    EXPECT_EQ(all.EntryData(0, &size), reinterpret_cast<const BYTE*>(whole.data()));
    EXPECT_EQ(size, whole.size());
}

TEST(PackWriter, RefusesEmptyAndDuplicateEntries)
{
    PackWriter writer;
    EXPECT_FALSE(writer.Add("empty.png", nullptr, 0));
    EXPECT_TRUE(writer.Add("Bk.PNG", reinterpret_cast<const BYTE*>("x"), 1));
    EXPECT_FALSE(writer.Add("Bk.jpg", reinterpret_cast<const BYTE*>("y"), 1)); // same name Bk.imge
    EXPECT_TRUE(writer.Add("bk.png", reinterpret_cast<const BYTE*>("z"), 1));
    EXPECT_EQ(writer.GetCount(), 2u);
    const std::vector<BYTE> pack = writer.Build();
    EXPECT_EQ(pack.size(), kPackHeaderSize + 2 * kPackEntrySize + 2);
}

// A sparse pack takes a few blocks on disk whatever its index count claims: the count is
// bounded by a cap, not only by the file's length, and no bad_alloc escapes.
TEST(PackReader, RefusesSparsePacksWithHugeIndexCounts)
{
    const ResourceKey id = MakeResourceKey("x.imge");
    TestFolder folder;
    for (const DWORD indexCount : {kPackMaxIndexCount + 1, DWORD{1} << 24, DWORD{0xFFFFFFFF}}) {
        SCOPED_TRACE(indexCount);
        folder.Write("sparse.pqr", MakeRawPack(1, indexCount, {{id, kPackHeaderSize, 4, 0}}, ""));
        std::filesystem::resize_file(folder.Path("sparse.pqr"),
                                     kPackHeaderSize + uint64_t{indexCount} * kPackEntrySize + 4);
        PackFileReader reader(folder.Path("sparse.pqr").c_str());
        EXPECT_FALSE(reader.IsOpen());
        EXPECT_EQ(reader.GetEntryCount(), 0u);
        ResourceModule store;
        EXPECT_EQ(store.LoadPack(folder.Path("sparse.pqr").c_str()), 0);
    }
    // Size-0 entries alias the whole pack: thousands of them in a small pack, or a hundred in a
    // sparse gigabyte, would be read once each.
    for (const auto& [entries, length] :
         {std::pair{DWORD{8000}, uint64_t{256} << 10}, {DWORD{137}, uint64_t{1} << 30}}) {
        SCOPED_TRACE(entries);
        folder.Write("aliased.pqr",
                     MakeRawPack(entries, entries, std::vector<RawPackEntry>(entries, {id, 0, 0, 0}), ""));
        std::filesystem::resize_file(folder.Path("aliased.pqr"), length);
        EXPECT_FALSE(PackFileReader(folder.Path("aliased.pqr").c_str()).IsOpen());
        ResourceModule store;
        EXPECT_EQ(store.LoadPack(folder.Path("aliased.pqr").c_str()), 0);
    }
    // The cap itself is accepted.
    folder.Write("full.pqr", MakeRawPack(1, kPackMaxIndexCount, {{id, kPackHeaderSize, 4, 0}}, ""));
    std::filesystem::resize_file(folder.Path("full.pqr"),
                                 kPackHeaderSize + uint64_t{kPackMaxIndexCount} * kPackEntrySize);
    EXPECT_TRUE(PackFileReader(folder.Path("full.pqr").c_str()).IsOpen());
}

// A FIFO, a device or a folder under a pack's or a file's name is refused at once: opening
// a FIFO for reading would wait for a writer for ever.
TEST(PackReader, OpensOnlyRegularFiles)
{
    TestFolder folder;
    ASSERT_EQ(mkfifo(folder.Path("fifo.pqr").c_str(), 0600), 0);
    std::filesystem::create_directories(folder.Path("folder.pqr"));
    for (const std::string& path : {folder.Path("fifo.pqr"), folder.Path("folder.pqr"), std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(PackFileReader(path.c_str()).IsOpen());
        EXPECT_FALSE(OpenHostFile(path.c_str(), "rb"));
        EXPECT_FALSE(OpenHostFile(path.c_str(), "wb+"));
        DWORD size = 1;
        EXPECT_FALSE(ReadWholeFile(path.c_str(), &size));
        ResourceModule store;
        ResourceKey id;
        store.AddFile(&id, path.c_str(), "x.png");
        EXPECT_FALSE(store.Exists(MakeResourceKey("x.imge")));
    }
    // A regular file opens in every mode, and "w" truncates it.
    folder.Write("plain.txt", "abc");
    EXPECT_TRUE(OpenHostFile(folder.Path("plain.txt").c_str(), "rb"));
    EXPECT_TRUE(OpenHostFile(folder.Path("plain.txt").c_str(), "ab"));
    EXPECT_TRUE(OpenHostFile(folder.Path("plain.txt").c_str(), "wb+"));
    EXPECT_EQ(folder.Read("plain.txt"), "");
}
