/*
 * Covers robot loss relief, the disguised player profiles and the paths of the settings files. The
 * first two draw random values inside CGameTable, so the tests repeat the calls and check the
 * allowed outcomes instead of a fixed one. The path tests steer shared overrides for the program's
 * file name, on which the settings paths and the kick time depend, and they must drop those
 * overrides again before later tests run.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>

#include "RulesTestUtil.h"
#include "net/Support.h"
#include "platform/win/Path.h"
#include "rules/GameTable.h"
#include "rules/ServerSettings.h"
#include "tests/support/ProgramFolder.h"

namespace {

// Draws the random generator would give after a reseed are not under the test's
// control, so these tests check the set of possible outcomes.
TEST(RobotRelief, ReduceRobotLossOutcomes)
{
    // A loss of 30 may stay, shrink by a tenth to -27, by half to -15, or vanish. For a loss of 5
    // a tenth would round to nothing, so 1 comes off and gives -4, and half is cut to 2 and gives
    // -3.
    CGameTable table(-1, -1, 1, 5, 0, 0, 3);
    std::set<int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        int32_t r = table.ReduceRobotLoss(-30);
        EXPECT_TRUE(r == -30 || r == -27 || r == -15 || r == 0) << r;
        seen.insert(r);
        int32_t small = table.ReduceRobotLoss(-5);
        EXPECT_TRUE(small == -5 || small == -4 || small == -3 || small == 0) << small; // at least 1 off
    }
    // Asks for three of the four outcomes, which leaves room for a rare one that 2000 draws miss.
    EXPECT_GE(seen.size(), 3u);
    // Zero and gains pass through unchanged; only losses are eased.
    EXPECT_EQ(table.ReduceRobotLoss(0), 0);
    EXPECT_EQ(table.ReduceRobotLoss(12), 12);
}

TEST(RobotRelief, OffOutsideRobotMode)
{
    CGameTable table(-1, -1, 1, 5, 0, 0, 3);
    GameResult result{};
    int32_t diffs[8] = {-10, -10, 20};
    int32_t deposits[8] = {};
    EXPECT_EQ(table.ApplyRobotAdjust(&result, 0, diffs, deposits), 0);
    EXPECT_EQ(diffs[0], -10);
    int32_t ids[8] = {}, amounts[8] = {};
    EXPECT_FALSE(table.ListRobotAdjustments(ids, amounts));
    // Prefilled with 1 so that an unwanted write would show. The percentage is delivered even when
    // the arrays are too short.
    int32_t percent = 0, thresholds[4] = {1, 1, 1, 1}, values[4] = {1, 1, 1, 1};
    table.GetRobotLossTable(&percent, thresholds, values, 3);
    EXPECT_EQ(percent, 55);
    EXPECT_EQ(thresholds[0], 1); // not written with fewer than four entries
}

TEST(AnonymousProfiles, Names)
{
    CGameTable table(-1, -1, 1, 5, 0, 0, 3);
    char name[32];
    table.GetAnonymousName(3, name);
    EXPECT_STREQ(name, "游戏玩家【丁】");
    // The suffix follows the chair, with chair 3 taking the fourth sign. A chair outside the list
    // gets the bare name instead of an error.
    table.GetAnonymousName(8, name);
    EXPECT_STREQ(name, "游戏玩家");
    table.GetAnonymousName(-1, name);
    EXPECT_STREQ(name, "游戏玩家");
}

TEST(AnonymousProfiles, ProfilesKeepTheirRulesAndLooks)
{
    CGameTable table(-1, -1, 1, 5, 0, 0, 3);
    for (int32_t c = 0; c < 5; ++c) {
        auto* p = new CGamePlayer;
        p->nUserID = 10 + c;
        p->nChairNO = c;
        p->nSeedA = c;
        table.AddPlayer(p);
    }
    auto record = std::make_unique<ProfileRecord>();
    memset(record.get(), 0, sizeof(*record));
    record->nEntryCount = 5;
    for (int32_t i = 0; i < 5; ++i) {
        record->bPresent[i] = 1;
        record->entries[i].nChairNO = i;
        strcpy(record->entries[i].szName, "real");
    }
    // Repeated because the looks are drawn at random; one pass could miss a forbidden combination.
    for (int round = 0; round < 50; ++round) {
        table.MakeAnonymousProfiles(1, record.get());
        for (int32_t i = 0; i < 5; ++i) {
            const ProfileEntry& e = record->entries[i];
            if (i == 1) {
                EXPECT_STREQ(e.szName, "real"); // the viewer's own entry stays
                continue;
            }
            // Looks A and C have to fit together: A 0 never goes with C 1, nor A 1 with C 0.
            EXPECT_FALSE(e.nLookA == 0 && e.nLookC == 1);
            EXPECT_FALSE(e.nLookA == 1 && e.nLookC == 0);
            EXPECT_LT(e.nLookB, 107);
            EXPECT_GE(e.nValue, 10);
            EXPECT_LE(e.nValue, 100);
            EXPECT_EQ(e.nLevel, 4);
            EXPECT_EQ(e.nThousand, 1000);
            EXPECT_EQ(e.nHundred, 100);
            char name[32];
            table.GetAnonymousName(i, name);
            EXPECT_STREQ(e.szName, name);
        }
    }
    // The looks stored for viewer 1 come back for entry 3.
    ProfileEntry again = record->entries[3];
    // Has to return the looks of the last of the 50 rounds rather than draw new ones, so a viewer
    // keeps seeing the same disguise.
    table.MakeAnonymousProfileKeepLook(1, &again);
    EXPECT_EQ(again.nLookA, record->entries[3].nLookA);
    EXPECT_EQ(again.nLookB, record->entries[3].nLookB);
    EXPECT_EQ(again.nLookC, record->entries[3].nLookC);

    record->nEntryCount = 99; // more entries than chairs: only the chairs' worth is used
    table.MakeAnonymousProfiles(0, record.get());
    table.StoreAnonymousNames(record.get());
}

TEST(ServerSettings, PathsFollowTheProgramName)
{
    SetModuleFileNameOverride("C:\\Games\\Card\\vkbr.exe");
    EXPECT_EQ(GetRulesProgramFolder(), "C:\\Games\\Card\\");
    // The extension is dropped and svr.ini is added to the start of the program name; in the cases
    // here that is at most its first four letters, so gameserver gives gamesvr.ini. The game
    // settings name stays VkBrSvr.ini whatever the program is called.
    EXPECT_EQ(GetKickTimeSettingsPath(), "C:\\Games\\Card\\vkbrsvr.ini");
    EXPECT_EQ(GetGameSettingsPath(), "C:\\Games\\Card\\VkBrSvr.ini");
    SetModuleFileNameOverride("/opt/game/vkbr");
    EXPECT_EQ(GetKickTimeSettingsPath(), "/opt/game/vkbrsvr.ini");
    // Without a folder in the program path the results are bare file names, relative to the
    // working folder.
    SetModuleFileNameOverride("vk");
    EXPECT_EQ(GetKickTimeSettingsPath(), "vksvr.ini");
    EXPECT_EQ(GetGameSettingsPath(), "VkBrSvr.ini");
    // A GBK trail byte of 0x5C is part of its character, not a folder.
    SetModuleFileNameOverride("\x81\x5C"
                              "abcde");
    // The literal above is split in two because a to e are hex digits and would otherwise be read
    // as part of the escape before them.
    EXPECT_EQ(GetRulesProgramFolder(), "");
    // A server names its own run folder; the module path no longer counts.
    SetRulesProgramPath("/srv/run1/gameserver");
    EXPECT_EQ(GetGameSettingsPath(), "/srv/run1/VkBrSvr.ini");
    EXPECT_EQ(GetKickTimeSettingsPath(), "/srv/run1/gamesvr.ini");
    SetRulesProgramPath("");
    EXPECT_EQ(GetRulesProgramFolder(), "");
    // The override outlives this test unless it is dropped here.
    SetModuleFileNameOverride(nullptr);
    EXPECT_FALSE(GetRulesProgramPath().empty()); // the running program
}

// One override names the program file for every layer that asks for the program's folder.
TEST(ServerSettings, EveryLayerFollowsTheProgramFolderOverride)
{
    TempFolder folder;
    const std::string expected = folder.Path() + "/";
    {
        // Scoped to the block, so the override is gone when the second half asks again and expects
        // other folders.
        qrwtest::ScopedProgramFolder program(folder.Path());
        char szDir[SUPPORT_MAX_PATH] = {};
        GetModuleDir(szDir);
        EXPECT_EQ(GetProgramFolder(), expected);
        EXPECT_EQ(std::string(szDir), expected);
        EXPECT_EQ(GetRulesProgramFolder(), expected);
        EXPECT_EQ(GetKickTimeSettingsPath(), expected + "vkbrsvr.ini");
    }
    char szDir[SUPPORT_MAX_PATH] = {};
    GetModuleDir(szDir);
    EXPECT_NE(GetProgramFolder(), expected);
    EXPECT_NE(std::string(szDir), expected);
    EXPECT_NE(GetRulesProgramFolder(), expected);
}

TEST(ServerSettings, KickTimeFromTheSettingsFile)
{
    TempFolder folder;
    SetModuleFileNameOverride((folder.Path() + "/vkbr").c_str());
    CGameTable table(-1, -1, 1, 5, 0, 0, 3);
    // No settings file exists yet, so this is the default.
    EXPECT_EQ(table.GetKickTime(), 120);
    {
        // The inner block closes the stream, which puts the text on disk before the table reads
        // it.
        std::ofstream ini(folder.Path() + "/vkbrsvr.ini");
        ini << "[SoloAlone]\r\nKickTime=45\r\n";
    }
    // The same table object now answers 45, so the file is read again after the first call and the
    // default is not kept.
    EXPECT_EQ(table.GetKickTime(), 45);
    SetModuleFileNameOverride(nullptr);
}

} // namespace
