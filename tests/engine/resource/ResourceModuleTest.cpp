#include "engine/modules/resource/ResourceModule.h"

#include "engine/core/GameCore.h"
#include "engine/modules/resource/PackWriter.h"
#include "engine/modules/resource/ResourceCategory.h"
#include "engine/util/EngineFiles.h"
#include "tests/engine/resource/PackBytes.h"
#include "tests/engine/util/TestFolder.h"
#include "tests/support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>

class ResourceStore : public ::testing::Test {
protected:
    void SetUp() override { program.emplace(folder.Path()); }

    ResourceKey Add(const std::string& name, const char* as = nullptr)
    {
        ResourceKey id;
        return store.AddFile(&id, folder.Path(name).c_str(), as);
    }

    std::string DataOf(const char* name)
    {
        const ResourceEntry* entry = store.GetEntry(MakeResourceKey(name));
        return entry ? std::string(reinterpret_cast<const char*>(entry->GetData()), entry->dwSize) : "<none>";
    }

    std::string Logs() const
    {
        std::string text;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            if (entry.path().extension() == ".log")
                text += folder.Read(entry.path().filename().string());
        return text;
    }

    std::string WritePack(const std::string& name, const std::vector<std::pair<std::string, std::string>>& files)
    {
        PackWriter writer;
        for (const auto& [file, data] : files)
            EXPECT_TRUE(writer.Add(file.c_str(), reinterpret_cast<const BYTE*>(data.data()), data.size()));
        EXPECT_TRUE(writer.WriteFile(folder.Path(name).c_str()));
        return folder.Path(name);
    }

    TestFolder folder;
    std::optional<qrwtest::ScopedProgramFolder> program;
    ResourceModule store;
};

TEST_F(ResourceStore, NamesAreTitlePlusCategory)
{
    const struct {
        const char* file;
        const char* name;
        const char* extension;
    } cases[] = {
        {"Bk.PNG", "Bk.imge", ".png"}, {"readme", "readme", ""},           {"notes.xyz", "notes.xyz", ".xyz"},
        {"a.txt", "a.text", ".txt"},   {"tune.MID", "tune.sound", ".mid"},
    };
    for (const auto& c : cases) {
        folder.Write(c.file, "data");
        const ResourceKey id = Add(c.file);
        EXPECT_EQ(id, MakeResourceKey(c.name)) << c.file;
        const ResourceEntry* entry = store.GetEntry(id);
        ASSERT_TRUE(entry) << c.file;
        EXPECT_EQ(entry->dwExtHash, ResourceHashRS(c.extension));
        EXPECT_EQ(entry->dwCategoryHash, LookupCategoryHash(ResourceHashRS(c.extension)));
        EXPECT_EQ(entry->dwKind, RESOURCE_KIND_LOOSE);
    }
    // a.txt keeps its own extension hash as category hash.
    EXPECT_EQ(store.GetEntry(MakeResourceKey("a.text"))->dwCategoryHash, ResourceHashRS(".txt"));
}

TEST_F(ResourceStore, ANewerFileWithTheSameIdReplacesTheOlder)
{
    folder.Write("Bk.PNG", "png");
    folder.Write("Bk.jpg", "jpeg");
    folder.Write("bk.png", "lower");
    const ResourceKey upper = Add("Bk.PNG");
    EXPECT_EQ(Add("Bk.jpg"), upper);
    EXPECT_NE(Add("bk.png"), MakeResourceKey("Bk.imge"));
    EXPECT_EQ(DataOf("Bk.imge"), "jpeg");
    EXPECT_EQ(DataOf("bk.imge"), "lower");
    EXPECT_EQ(store.GetResourceCount(), 2u);
    EXPECT_EQ(store.GetSourceCount(), 2u);

    // An explicit name is taken whole, extension and all.
    EXPECT_EQ(Add("Bk.PNG", "logo.big"), MakeResourceKey("logo.big.imge"));
    EXPECT_TRUE(Add("missing.png").IsZero());
    EXPECT_EQ(store.GetSourceCount(), 3u);
}

TEST_F(ResourceStore, LooseDataIsReadOnDemandAndNulTerminated)
{
    folder.Write("five.txt", "hello");
    const ResourceKey id = Add("five.txt");
    // The file can change until the first read; after that the data stays.
    folder.Write("five.txt", "HELLO");
    const ResourceEntry* entry = store.GetEntry(id);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->dwSize, 5u);
    EXPECT_EQ(std::memcmp(entry->GetData(), "HELLO", 6), 0);
    folder.Write("five.txt", "later");
    EXPECT_EQ(DataOf("five.text"), "HELLO");

    folder.Write("empty.txt", "");
    const ResourceEntry* empty = store.GetEntry(Add("empty.txt"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->dwSize, 0u);
    EXPECT_EQ(empty->GetData()[0], 0);

    EXPECT_EQ(store.GetEntry(MakeResourceKey("nothing.imge")), nullptr);
    EXPECT_EQ(store.GetData(MakeResourceKey("nothing.imge")), nullptr);
}

TEST_F(ResourceStore, AFileGoneBeforeItsFirstReadGivesNoData)
{
    folder.Write("gone.png", "x");
    const ResourceKey id = Add("gone.png");
    std::filesystem::remove(folder.Path("gone.png"));
    EXPECT_EQ(store.GetData(id), nullptr);
    EXPECT_TRUE(store.Exists(id));
}

TEST_F(ResourceStore, BuffersAreOwnedAndReleasable)
{
    std::unique_ptr<BYTE[]> data(new BYTE[3]{'a', 'b', 'c'});
    ResourceKey id;
    store.AddBuffer(&id, "voice.WAV", std::move(data), 3);
    EXPECT_EQ(id, MakeResourceKey("voice.sound"));
    EXPECT_EQ(DataOf("voice.sound"), "abc");
    store.ReleaseByName("share\\voice.wav");
    EXPECT_FALSE(store.Exists(id));
}

TEST_F(ResourceStore, FoldersAddTheirFilesButNotSubFolders)
{
    std::filesystem::create_directories(folder.Path("skin/sub"));
    folder.Write("skin/one.png", "1");
    folder.Write("skin/two.wav", "2");
    folder.Write("skin/sub/three.png", "3");
    // A UTF-8 name on disk is hashed from its GBK form.
    folder.Write("skin/\xe8\x83\x8c\xe6\x99\xaf.png", "4");
    EXPECT_EQ(store.AddDirectory(folder.Path("skin").c_str()), 3);
    EXPECT_EQ(DataOf("one.imge"), "1");
    EXPECT_EQ(DataOf("two.sound"), "2");
    EXPECT_EQ(DataOf("背景.imge"), "4");
    EXPECT_FALSE(store.Exists(MakeResourceKey("three.imge")));
    EXPECT_EQ(store.AddDirectory(folder.Path("no-such-folder").c_str()), 0);
}

TEST_F(ResourceStore, PacksRegisterEveryEntryAndTheFirstRegistrationWins)
{
    folder.Write("a.png", "loose");
    Add("a.png");
    const std::string pack = WritePack("skin.pqr", {{"a.png", "packed a"}, {"b.gif", "packed b"}, {"c.mp3", "c"}});
    EXPECT_EQ(store.LoadPack(pack.c_str()), 3);
    EXPECT_EQ(DataOf("a.imge"), "loose");
    EXPECT_EQ(DataOf("b.imge"), "packed b");
    const ResourceEntry* c = store.GetEntry(MakeResourceKey("c.sound"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->dwKind, RESOURCE_KIND_PACK_MEMBER);
    EXPECT_EQ(c->dwCategoryHash, ResourceHashRS(".sound"));
    EXPECT_EQ(c->GetData()[1], 0);

    // Releasing a member leaves the pack readable for the others.
    store.Release(MakeResourceKey("b.imge"));
    EXPECT_FALSE(store.Exists(MakeResourceKey("b.imge")));
    store.Release(MakeResourceKey("c.sound"));
    const std::string second = WritePack("more.pqr", {{"c.mp3", "again"}});
    EXPECT_EQ(store.LoadPack(second.c_str()), 1);
    EXPECT_EQ(DataOf("c.sound"), "again");

    EXPECT_EQ(store.LoadPack(WritePack("none.pqr", {}).c_str()), 0);
}

TEST_F(ResourceStore, MalformedPacksAreRefusedAndLogged)
{
    const ResourceKey id = MakeResourceKey("x.imge");
    folder.Write("bad.pqr", MakeRawPack(2, 1, {{id, 208, 4, 0}}, "abcd"));
    EXPECT_EQ(store.LoadPack(folder.Path("bad.pqr").c_str()), 0);
    EXPECT_EQ(store.LoadPack(folder.Path("missing.pqr").c_str()), 0);
    EXPECT_EQ(store.GetResourceCount(), 0u);
    EXPECT_EQ(store.GetSourceCount(), 0u);
    const std::string logs = Logs();
    EXPECT_NE(logs.find("资源包" + folder.Path("bad.pqr") + "加载失败!"), std::string::npos) << logs;
    EXPECT_NE(logs.find("资源包" + folder.Path("missing.pqr") + "加载失败!"), std::string::npos);
    EXPECT_EQ(store.LoadMemoryPack(nullptr, 0), 0);
}

TEST_F(ResourceStore, APackCutAfterLoadingGivesNoDataInsteadOfGarbage)
{
    const std::string pack = WritePack("skin.pqr", {{"a.png", "0123456789"}});
    EXPECT_EQ(store.LoadPack(pack.c_str()), 1);
    std::filesystem::resize_file(pack, kPackHeaderSize + kPackEntrySize + 4);
    EXPECT_EQ(store.GetData(MakeResourceKey("a.imge")), nullptr);
}

TEST_F(ResourceStore, APackStaysOpenForItsMembersAndIsOpenedAfreshAfterAFailedRead)
{
    const std::vector<std::pair<std::string, std::string>> members{{"a.png", "0123456789"}, {"b.png", "bee"}};
    const std::string pack = WritePack("skin.pqr", members);
    EXPECT_EQ(store.LoadPack(pack.c_str()), 2);
    EXPECT_EQ(DataOf("b.imge"), "bee");
    std::filesystem::resize_file(pack, kPackHeaderSize + kPackEntrySize + 4);
    EXPECT_EQ(store.GetData(MakeResourceKey("a.imge")), nullptr);
    // The pack made whole again (here: replaced) is read from what it is now.
    std::filesystem::remove(pack);
    WritePack("skin.pqr", members);
    EXPECT_EQ(DataOf("a.imge"), "0123456789");
}

TEST_F(ResourceStore, MemoryPacksAreCopiedAtOnce)
{
    PackWriter writer;
    writer.Add("m.png", reinterpret_cast<const BYTE*>("mem"), 3);
    std::vector<BYTE> image = writer.Build();
    EXPECT_EQ(store.LoadMemoryPack(image.data(), image.size()), 1);
    std::fill(image.begin(), image.end(), 0);
    EXPECT_EQ(DataOf("m.imge"), "mem");
    EXPECT_EQ(store.GetEntry(MakeResourceKey("m.imge"))->GetData()[3], 0);
}

// Freed data is read again from its source; data with no source to read again stays.
TEST_F(ResourceStore, FreeDataKeepsTheEntryAndOnlyDropsWhatCanBeReadAgain)
{
    folder.Write("loose.png", "first");
    Add("loose.png");
    EXPECT_EQ(store.LoadPack(WritePack("skin.pqr", {{"packed.png", "member"}}).c_str()), 1);
    std::unique_ptr<BYTE[]> data(new BYTE[3]{'a', 'b', 'c'});
    ResourceKey id;
    store.AddBuffer(&id, "buffer.png", std::move(data), 3);
    PackWriter writer;
    writer.Add("memory.png", reinterpret_cast<const BYTE*>("mem"), 3);
    std::vector<BYTE> image = writer.Build();
    EXPECT_EQ(store.LoadMemoryPack(image.data(), image.size()), 1);

    const char* const names[] = {"loose.imge", "packed.imge", "buffer.imge", "memory.imge"};
    for (const char* name : names)
        ASSERT_NE(DataOf(name), "<none>") << name;
    folder.Write("loose.png", "later");
    for (const char* name : names)
        store.FreeData(MakeResourceKey(name));
    store.FreeData(MakeResourceKey("nothing.imge"));

    EXPECT_EQ(store.GetResourceCount(), 4u);
    const struct {
        const char* name;
        const char* data;
    } cases[] = {
        {"loose.imge", "later"},   // read again, as it is now
        {"packed.imge", "member"}, // read again from the pack
        {"buffer.imge", "abc"},    // kept: nothing to read it from
        {"memory.imge", "mem"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DataOf(c.name), c.data) << c.name;
}

TEST_F(ResourceStore, UnloadForgetsSourcesButKeepsDataAlreadyRead)
{
    folder.Write("a.png", "A");
    folder.Write("b.png", "B");
    Add("a.png");
    Add("b.png");
    EXPECT_EQ(DataOf("a.imge"), "A");
    store.Unload();
    EXPECT_EQ(store.GetSourceCount(), 0u);
    EXPECT_EQ(DataOf("a.imge"), "A");
    EXPECT_EQ(store.GetData(MakeResourceKey("b.imge")), nullptr);
}

TEST_F(ResourceStore, MessagesThroughTheCore)
{
    GameCore core;
    ASSERT_EQ(core.LoadModule(std::make_unique<ResourceModule>(), TRUE, TRUE), LUMIVANE_RETURN_OK);
    auto* module = static_cast<ResourceModule*>(core.FindModule(MODULE_ID_RESOURCE));
    folder.Write("f.png", "f");
    std::filesystem::create_directories(folder.Path("dir"));
    folder.Write("dir/d.png", "d");
    const std::string pack = WritePack("p.pqr", {{"p.png", "p"}});
    const std::string file = folder.Path("f.png");
    const std::string dir = folder.Path("dir");
    EXPECT_EQ(core.SendMessage(MODULE_ID_RESOURCE, RES_MSG_ADD_FILE, ParamOf(file.c_str()), 0), 0);
    EXPECT_EQ(core.SendMessage(MODULE_ID_RESOURCE, RES_MSG_ADD_DIRECTORY, ParamOf(dir.c_str()), 0), 0);
    EXPECT_EQ(core.SendMessage(MODULE_ID_RESOURCE, RES_MSG_LOAD_PACK, ParamOf(pack.c_str()), 0), 0);
    EXPECT_EQ(core.SendMessage(MODULE_ID_RESOURCE, 1050, 0, 0), 1);
    EXPECT_EQ(module->GetResourceCount(), 3u);
    EXPECT_TRUE(module->Exists(MakeResourceKey("p.imge")));
}
