/*
 * Checks the two helpers that name a screenshot's file: one builds the base name from a prefix, a
 * number and a local time, the other finds a path not yet taken in a folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/panels/ScreenshotName.h"
#include "tests/support/TempFolder.h"

TEST(ScreenshotNameTest, NumbersAreNotPadded)
{
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 0;
    local.tm_mday = 5;
    local.tm_hour = 9;
    local.tm_min = 3;
    local.tm_sec = 7;
    // Month 1 (tm_mon 0) and hour 9 get no leading zero, but day 5, minute 3 and second 7 become
    // 05, 03 and 07.
    EXPECT_EQ("vkbr_7_2026105_90307", ScreenshotBaseName("vkbr", 7, local));
    local.tm_mon = 11;
    local.tm_mday = 18;
    local.tm_hour = 23;
    local.tm_min = 59;
    local.tm_sec = 58;
    EXPECT_EQ("vkbr_1001_20261218_235958", ScreenshotBaseName("vkbr", 1001, local));
}

TEST(ScreenshotNameTest, ASecondPictureOfTheSameSecondGetsASuffix)
{
    qrwtest::TempFolder folder;
    const std::string dir = folder.Path() + "/";
    EXPECT_EQ(dir + "shot.jpg", FreeScreenshotPath(dir, "shot"));
    // The temporary stream closes at the end of the statement, so the file exists before the next
    // search.
    std::ofstream(dir + "shot.jpg") << "x";
    EXPECT_EQ(dir + "shot_2.jpg", FreeScreenshotPath(dir, "shot"));
    std::ofstream(dir + "shot_2.jpg") << "x";
    EXPECT_EQ(dir + "shot_3.jpg", FreeScreenshotPath(dir, "shot"));
}
