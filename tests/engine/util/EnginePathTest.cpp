/*
 * Checks how a path is split into a lower-case extension, a title and a name, each in a buffer of
 * kEnginePathMax bytes. In GBK the second byte of a character can equal a backslash or a capital
 * letter, so some cases make sure that such bytes are neither separators nor letters.
 */
#include "engine/util/EnginePath.h"

#include <gtest/gtest.h>

#include <string>

// "\x95\x5c" is one GBK character whose second byte is a backslash.
TEST(EnginePath, SplitsNamesWithoutBreakingDoubleByteCharacters)
{
    // Only the last dot after the last separator starts the extension, so the folder "a.b" gives
    // none. The name is the title with the lowered extension.
    const struct {
        const char* path;
        const char* extension;
        const char* title;
        const char* name;
    } cases[] = {
        {"C:\\skins\\Bk.PNG", ".png", "Bk", "Bk.png"},
        {"skins/sub/readme", "", "readme", "readme"},
        {"a.b\\c", "", "c", "c"},
        {"x\\arc.tar.GZ", ".gz", "arc.tar", "arc.tar.gz"},
        {"d\\\x95\x5c.PNG", ".png", "\x95\x5c", "\x95\x5c.png"},
        {"\x95\x5c\\Name.Txt", ".txt", "Name", "Name.txt"},
    };
    for (const auto& c : cases) {
        char extension[kEnginePathMax];
        char title[kEnginePathMax];
        char name[kEnginePathMax];
        EXPECT_STREQ(GetLowerExtension(c.path, extension), c.extension) << c.path;
        GetFileTitlePart(c.path, title);
        EXPECT_STREQ(title, c.title) << c.path;
        GetFileNamePart(c.path, name);
        EXPECT_STREQ(name, c.name) << c.path;
    }
}

TEST(EnginePath, LowersAsciiButNotTrailBytes)
{
    // 0xB0 0x41 is one GBK character: its trail 'A' must stay.
    char text[] = "AbC\xb0\x41Z";
    LowerAsciiInPlace(text);
    EXPECT_STREQ(text, "abc\xb0\x41z");
}

TEST(EnginePath, CutsLongNamesToTheBuffer)
{
    const std::string path = "dir\\" + std::string(400, 'n') + ".PNG";
    char title[kEnginePathMax];
    char name[kEnginePathMax];
    GetFileTitlePart(path.c_str(), title);
    GetFileNamePart(path.c_str(), name);
    // One byte of the buffer is kept for the terminating zero.
    EXPECT_EQ(std::string(title), std::string(kEnginePathMax - 1, 'n'));
    EXPECT_EQ(std::string(name).size(), kEnginePathMax - 1);
}
