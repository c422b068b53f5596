/*
 * Checks the path layer between Windows-style GBK paths and the UTF-8 POSIX file system: mapping
 * with a case fallback, the program and working folder names going the other way, and the
 * conversions and caseless comparison underneath. Plain string literals here hold GBK bytes and u8
 * literals hold UTF-8, so the encoding of this source file matters. The mapping tests build a real
 * folder tree, because the result depends on which names exist on disk.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "TempFolder.h"
#include "platform/win/Windows.h"

using wintest::TempFolder;

namespace {

// A u8 literal has its own character type and does not convert to std::string by itself; the bytes
// are kept as they are.
std::string Utf8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// The tree on disk, in UTF-8 as the file system names it.
void MakeTree(const TempFolder& dir)
{
    namespace fs = std::filesystem;
    fs::create_directories(dir / "Skins/Default");
    TempFolder::Write(dir / "Skins/Default/Skin.INI", "");
    fs::create_directories(dir / Utf8(u8"游戏/誠")); // 誠 is D5 5C in GBK: its trail byte is '\'
    TempFolder::Write(dir / Utf8(u8"游戏/誠/数据.txt"), "");
    fs::create_directories(dir / "Mixed");
    // Two names that differ only in case, which needs a case-sensitive file system.
    TempFolder::Write(dir / "Mixed/a.txt", "");
    TempFolder::Write(dir / "Mixed/A.TXT", "");
}

} // namespace

TEST(Path, MapsGbkPathsToPosixWithCaseFallback)
{
    TempFolder dir;
    MakeTree(dir);
    std::string base;
    // MapPath takes GBK, so the temporary folder's UTF-8 name is converted before the cases append
    // to it; the expected results use the UTF-8 form.
    ASSERT_TRUE(Utf8ToGbk(dir.Path(), base));
    const std::string& d = dir.Path();
    // With both Mixed files present, "a.Txt" matches neither exactly but both without case, and
    // A.TXT is chosen because 'A' (0x41) sorts before 'a' (0x61).
    struct Case {
        const char* name;
        std::string gbk;
        std::string expected;
    } cases[] = {
        {"exact with backslashes", base + "\\Skins\\Default\\Skin.INI", d + "/Skins/Default/Skin.INI"},
        {"case differs", base + "/skins/DEFAULT/skin.ini", d + "/Skins/Default/Skin.INI"},
        {"mixed separators", base + "\\skins/default\\SKIN.ini", d + "/Skins/Default/Skin.INI"},
        {"empty and dot components", base + "\\\\skins\\.\\default\\\\skin.ini\\", d + "/Skins/Default/Skin.INI"},
        {"gbk names, 0x5C trail byte", base + "\\游戏\\誠\\数据.txt", d + Utf8(u8"/游戏/誠/数据.txt")},
        {"gbk folder, ascii case", base + "\\游戏\\誠\\数据.TXT", d + Utf8(u8"/游戏/誠/数据.txt")},
        {"new file in a known folder", base + "\\skins\\default\\New.ini", d + "/Skins/Default/New.ini"},
        {"past a missing folder as spelled", base + "\\skins\\NoSuch\\deeper\\x.INI", d + "/Skins/NoSuch/deeper/x.INI"},
        {"exact match wins", base + "\\mixed\\a.txt", d + "/Mixed/a.txt"},
        {"several matches: first in name order", base + "\\mixed\\a.Txt", d + "/Mixed/A.TXT"},
        {"dot-dot kept", base + "\\skins\\..\\SKINS", d + "/Skins/../Skins"},
        {"relative stays relative", "qrw-no-such\\Sub\\f.txt", "qrw-no-such/Sub/f.txt"},
        {"root", "\\", "/"},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_TRUE(MapPath(c.gbk.c_str(), out)) << c.name;
        EXPECT_EQ(out, c.expected) << c.name;
    }
}

TEST(Path, RefusesInvalidGbk)
{
    // A lead byte at the end, a byte that starts nothing, a lead byte with a bad trail.
    const char* bad[] = {"\\dir\\\x81", "\\\xFF\\x", "\\a\\\x81\x20"};
    for (const char* p : bad) {
        // Starts non-empty to show that a refused path clears the output.
        std::string out = "junk";
        EXPECT_FALSE(MapPath(p, out)) << p;
        EXPECT_TRUE(out.empty());
    }
    std::string out;
    EXPECT_FALSE(MapPath(nullptr, out));
}

TEST(Path, ModuleFileNameIsTheProgramWithBackslashes)
{
    char name[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, name, sizeof name);
    ASSERT_GT(n, 0u);
    ASSERT_LT(n, sizeof name);
    EXPECT_EQ(name[0], '\\');
    EXPECT_EQ(std::string(name).find('/'), std::string::npos);
    std::string posix;
    // Mapping the name back must lead to the running program, whatever links lie on the way.
    ASSERT_TRUE(MapPath(name, posix));
    EXPECT_EQ(std::filesystem::canonical(posix), std::filesystem::canonical("/proc/self/exe"));

    std::string folder = GetProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '\\');
    // The folder is the module name up to and including its last backslash, so no other backslash
    // may follow it.
    EXPECT_EQ(std::string(name).substr(0, folder.size()), folder);
    EXPECT_EQ(std::string(name).find('\\', folder.size()), std::string::npos);

    // Five bytes hold four characters and the terminator. A cut name returns the full buffer size,
    // 5, and sets the error.
    char small[5];
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), 5u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::string(small), std::string(name, 4));
}

TEST(Path, TheWorkingFolderIsGbkWithBackslashes)
{
    const TempFolder dir;
    std::filesystem::create_directories(dir / Utf8(u8"游戏"));
    // Made canonical because the system reports the working folder with links resolved.
    const std::string folder = std::filesystem::canonical(dir / Utf8(u8"游戏")).string();
    const std::string before = std::filesystem::current_path().string();
    // The working folder belongs to the whole process, so it is put back before the checks that
    // could end the test early.
    ASSERT_EQ(chdir(folder.c_str()), 0);
    char name[MAX_PATH];
    const DWORD n = GetCurrentDirectoryA(sizeof name, name);
    char small[4];
    const DWORD needed = GetCurrentDirectoryA(sizeof small, small);
    ASSERT_EQ(chdir(before.c_str()), 0);

    std::string gbk;
    ASSERT_TRUE(Utf8ToGbk(folder, gbk));
    // Replacing byte by byte is sound in this direction: '/' is 0x2F, below the GBK trail bytes,
    // which start at 0x40.
    std::replace(gbk.begin(), gbk.end(), '/', '\\');
    EXPECT_EQ(std::string(name, n), gbk);
    // The length returned on success leaves out the terminator, while the needed size includes it.
    EXPECT_EQ(needed, n + 1) << "too small a buffer is told the size it needs";
}

TEST(Gbk, ConvertsBothWays)
{
    struct Case {
        std::string gbk;
        std::string utf8;
    } cases[] = {
        {"我", Utf8(u8"我")},
        {"abc", "abc"},
        {"游戏 ABC 誠", Utf8(u8"游戏 ABC 誠")},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_TRUE(GbkToUtf8(c.gbk, out));
        EXPECT_EQ(out, c.utf8);
        EXPECT_TRUE(Utf8ToGbk(c.utf8, out));
        EXPECT_EQ(out, c.gbk);
    }
    std::string out = "x";
    EXPECT_FALSE(GbkToUtf8("\x81", out)); // a lead byte alone
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(Utf8ToGbk("\xF0\x9F\x98\x80", out)); // no GBK form
    // The literal is split because a hex escape takes every hex digit after it, and 'b' is one.
    EXPECT_EQ(GbkToUtf8Lossy("a\xFF"
                             "b"),
              "a?b");
}

TEST(Gbk, EqualNoCaseFoldsOnlyAsciiLetters)
{
    // 0x41 and 0x61 are 'A' and 'a' on their own, but after the lead byte 0x81 they belong to two
    // different characters. The Z after such a pair is a letter again and folds.
    struct Case {
        std::string a, b;
        bool equal;
    } cases[] = {
        {"Skin.INI", "skin.ini", true},   {"abc", "abd", false},
        {"abc", "abcd", false},           {"\x81\x41", "\x81\x61", false}, // trail bytes are not letters
        {"\x81\x41Z", "\x81\x41z", true}, {"游戏X", "游戏x", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GbkEqualNoCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
}
