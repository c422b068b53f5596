// The game's application: its identity, its records for the framework and the GAMESET
// options of vkbr.ini in the program folder.

#include "cardtable/game/VkBrApp.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

// These tests check the application's fixed identity, the buffers it lends to the framework, and
// the saving and loading of its options. The record getters return an address and write the size
// through a pointer, while the options pass through vkbr.ini from one application object to
// another.
TEST(VkBrApp, GivesTheFrameworkTheGamesRecords)
{
    CVkBrApp app;
    EXPECT_EQ(app.GetGameCodeName(), "vkbr");
    EXPECT_EQ(app.GetGameID(), 22378);
    EXPECT_EQ(app.GetMajorVersion(), 1);
    EXPECT_EQ(app.GetMinorVersion(), 0);
    EXPECT_EQ(app.GetChairCount(), 5);
    EXPECT_FALSE(app.CanRecordReplay());
    EXPECT_EQ(app.GetLevelRank(), 1);
    EXPECT_EQ(app.GetMaxCardCount(), 64);
    DWORD nSize = 0;
    EXPECT_EQ(app.GetGameDataBuffer(&nSize), reinterpret_cast<BYTE*>(app.GetVkBrGameData().GetEnterReply()));
    EXPECT_EQ(nSize, 1096u);
    // The size variable is reused; as the two sizes differ, the next check also proves that this
    // call wrote it.
    EXPECT_EQ(app.GetTableInfo(&nSize), app.GetVkBrGameData().GetTableInfo());
    EXPECT_EQ(nSize, 8936u);
    EXPECT_EQ(app.GetGameData(), &app.GetVkBrGameData());
    EXPECT_EQ(app.GetConnection()->GetApp(), &app);
}

TEST(VkBrApp, GameSettingsDefaultThenRoundTrip)
{
    // Declared before the program folder object and therefore destroyed after it.
    qrwtest::TempFolder folder("vkbrset");
    qrwtest::ScopedProgramFolder program(folder.Path());
    {
        CVkBrApp app;
        app.LoadGameSettings();
        EXPECT_EQ(app.nSortType, 1);
        EXPECT_EQ(app.nSoundEffect + app.nMusic + app.nRejectKanPaiAsk + app.nRejectPassSound + app.nCardSelect, 0);
        // The three new values differ from the defaults, so a load that merely restored defaults
        // would fail below.
        app.nMusic = 1;
        app.nRejectKanPaiAsk = 1;
        app.nSortType = 3;
        app.SaveGameSettings();
    }
    const std::string ini = qrwtest::TempFolder::Read(folder.File("vkbr.ini"));
    for (const char* pszLine :
         {"SoundEffect=0", "Music=1", "RejectKanPaiAsk=1", "RejectPassSound=0", "SortType=3", "CardSelect=0"})
        EXPECT_NE(ini.find(pszLine), std::string::npos) << pszLine;
    // A second object has to get the changed values from the file.
    CVkBrApp app;
    app.LoadGameSettings();
    EXPECT_EQ(app.nMusic, 1);
    EXPECT_TRUE(app.IsRejectKanPaiAsk());
    EXPECT_EQ(app.nSortType, 3);
}
