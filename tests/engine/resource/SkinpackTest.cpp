#include "engine/modules/resource/PackFileReader.h"
#include "engine/modules/resource/ResourceModule.h"
#include "engine/util/EngineFiles.h"
#include "tests/engine/util/TestFolder.h"
#include "tests/support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

class Skinpack : public ::testing::Test {
protected:
    void SetUp() override
    {
        program.emplace(folder.Path());
        std::filesystem::create_directories(folder.Path("skin/sub"));
    }

    // Runs the tool; its output goes to out.txt.
    int Run(const std::string& arguments)
    {
        const std::string command =
            std::string("'") + QRW_BIN_DIR + "/skinpack' " + arguments + " >'" + folder.Path("out.txt") + "' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    TestFolder folder;
    std::optional<qrwtest::ScopedProgramFolder> program;
};

TEST_F(Skinpack, PacksAFolderThatTheStoreReadsBack)
{
    folder.Write("skin/Back.PNG", std::string("\x89PNG\0\1\2", 7));
    folder.Write("skin/click.wav", "RIFF....");
    folder.Write("skin/empty.txt", "");
    folder.Write("skin/sub/deep.png", "deep");
    ASSERT_EQ(Run("pack '" + folder.Path("skin") + "' '" + folder.Path("out.pqr") + "'"), 0) << folder.Read("out.txt");
    EXPECT_NE(folder.Read("out.txt").find("empty.txt: empty, left out"), std::string::npos);

    ResourceModule store;
    EXPECT_EQ(store.LoadPack(folder.Path("out.pqr").c_str()), 2);
    const ResourceEntry* back = store.GetEntry(MakeResourceKey("Back.imge"));
    ASSERT_TRUE(back);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(back->GetData()), back->dwSize),
              std::string("\x89PNG\0\1\2", 7));
    EXPECT_EQ(back->dwExtHash, ResourceHashRS(".png"));
    EXPECT_TRUE(store.GetData(MakeResourceKey("click.sound")));
    EXPECT_FALSE(store.Exists(MakeResourceKey("empty.text")));
    EXPECT_FALSE(store.Exists(MakeResourceKey("deep.imge")));

    // Every entry has data of its own.
    PackFileReader reader(folder.Path("out.pqr").c_str());
    PackEntry entry;
    for (bool more = reader.GetEntry(&entry); more; more = reader.NextEntry(0) && reader.GetEntry(&entry))
        EXPECT_GT(entry.dwSize, 0u);

    ASSERT_EQ(Run("list '" + folder.Path("out.pqr") + "'"), 0);
    const std::string listing = folder.Read("out.txt");
    EXPECT_EQ(std::count(listing.begin(), listing.end(), '\n'), 2);
    char id[16];
    std::snprintf(id, sizeof id, "%08x", MakeResourceKey("Back.imge").dwHash[0]);
    EXPECT_NE(listing.find(id), std::string::npos) << listing;
}

TEST_F(Skinpack, RefusesCollidingNamesBadPacksAndBadArguments)
{
    folder.Write("skin/logo.png", "a");
    folder.Write("skin/logo.gif", "b");
    EXPECT_EQ(Run("pack '" + folder.Path("skin") + "' '" + folder.Path("out.pqr") + "'"), 1);
    EXPECT_FALSE(folder.Exists("out.pqr"));

    folder.Write("bad.pqr", "not a pack");
    EXPECT_EQ(Run("list '" + folder.Path("bad.pqr") + "'"), 1);
    // A FIFO is no pack: refused at once, not waited on.
    ASSERT_EQ(mkfifo(folder.Path("fifo.pqr").c_str(), 0600), 0);
    EXPECT_EQ(Run("list '" + folder.Path("fifo.pqr") + "'"), 1);
    EXPECT_EQ(Run("list"), 2);
}
