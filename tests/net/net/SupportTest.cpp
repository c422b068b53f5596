/*
 * Checks the small helpers for numbers, paths, strings, random data and the system, mostly with
 * tables of inputs and expected results. Many rows stand at a limit: zero, an empty or null
 * string, the longest path, a full field list. The string helpers work in the caller's buffer, so
 * the tests copy their literals into arrays first and often fill outputs with junk to show what
 * was written.
 */
#include "net/Support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

TEST(Support, PowersOfTwo)
{
    struct Case {
        uint32_t n;
        uint32_t log2;
    };
    // The result is rounded down, so 1025 gives 10 like 1024. Zero has no logarithm and gives 0.
    for (const Case& c :
         {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{3, 1}, Case{1024, 10}, Case{1025, 10}, Case{0xFFFFFFFFu, 31}})
        EXPECT_EQ(IntLog2(c.n), c.log2) << c.n;

    struct PowCase {
        int n;
        uint32_t pow;
    };
    // Exponents below zero give 1. For 32 the result is 0 by rule, since shifting a 32-bit value
    // by 32 is undefined.
    for (const PowCase& c :
         {PowCase{-5, 1}, PowCase{0, 1}, PowCase{1, 2}, PowCase{10, 1024}, PowCase{31, 0x80000000u}, PowCase{32, 0}})
        EXPECT_EQ(IntPow2(c.n), c.pow) << c.n;
}

TEST(Support, GetPathPartSplitsLikeSplitpath)
{
    struct Case {
        const char* path;
        uint32_t parts;
        const char* expected;
    };
    // The parts are bits: 1 for the drive, 2 for the folder with its last separator, 4 for the
    // name and 8 for the extension with its dot. So 5 = 1 + 4 joins "C:" and "client". Only the
    // last dot after the last separator starts an extension, hence none in "dir.d/name".
    const Case cases[] = {
        {"C:\\Games\\Card\\client.exe", 3, "C:\\Games\\Card\\"},
        {"C:\\Games\\Card\\client.exe", 12, "client.exe"},
        {"C:\\Games\\Card\\client.exe", 1, "C:"},
        {"C:\\Games\\Card\\client.exe", 8, ".exe"},
        {"C:\\Games\\Card\\client.exe", 5, "C:client"},
        {"/srv/game/bin/vkbr", 3, "/srv/game/bin/"},
        {"/srv/game/bin/vkbr", 8, ""},
        {"dir.d/name", 12, "name"},
        {"a.b.c", 4, "a.b"},
        {"a.b.c", 8, ".c"},
        {"file", 15, "file"},
        {"", 15, ""},
        // A GBK character whose trail byte is '\' (0x5C) is no separator.
        {"C:\\\xB1\x5C\\x.txt", 2, "\\\xB1\x5C\\"},
        {"\xB1\x5C.txt", 4, "\xB1\x5C"},
    };
    for (const Case& c : cases) {
        // The junk shows that an empty result is really written.
        char out[SUPPORT_MAX_PATH] = "junk";
        GetPathPart(c.path, c.parts, out);
        EXPECT_STREQ(out, c.expected) << c.path << " parts " << c.parts;
    }
}

TEST(Support, GetPathPartRefusesOverlongPath)
{
    // A path of this length leaves no room for the terminator; one character less is the longest
    // accepted.
    std::string path(SUPPORT_MAX_PATH, 'a');
    char out[SUPPORT_MAX_PATH] = "junk";
    GetPathPart(path.c_str(), 15, out);
    EXPECT_STREQ(out, "");
    path.resize(SUPPORT_MAX_PATH - 1);
    GetPathPart(path.c_str(), 15, out);
    EXPECT_EQ(std::strlen(out), SUPPORT_MAX_PATH - 1);
}

TEST(Support, SafeStrCopy)
{
    // The filling shows which bytes a copy has touched. A null on either side touches none, and -1
    // copies the whole string.
    char dest[8] = "zzzzzzz";
    SafeStrCopy(dest, nullptr, -1);
    SafeStrCopy(nullptr, "abc", -1);
    EXPECT_STREQ(dest, "zzzzzzz");
    SafeStrCopy(dest, "abc", -1);
    EXPECT_STREQ(dest, "abc");
    char part[8] = "zzzzzzz";
    SafeStrCopy(part, "abcdef", 3);
    EXPECT_EQ(std::string(part, 7), "abczzzz"); // strncpy: no terminator added
}

TEST(Support, BytesToHexAppendsLowerCase)
{
    const uint8_t bytes[] = {0x00, 0x0F, 0xA0, 0xFF};
    std::string text = "id:";
    BytesToHex(bytes, sizeof(bytes), text);
    EXPECT_EQ(text, "id:000fa0ff");
}

TEST(Support, TrimSpaces)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    for (const Case& c : {Case{"  ab c  ", "ab c"}, Case{"    ", ""}, Case{"", ""}, Case{"\tx ", "\tx"}}) {
        char buffer[32];
        std::strcpy(buffer, c.text);
        // The result is the buffer itself, so after leading spaces the text must have moved to the
        // front.
        EXPECT_EQ(TrimSpaces(buffer), buffer);
        EXPECT_STREQ(buffer, c.expected) << '"' << c.text << '"';
    }
    EXPECT_EQ(TrimSpaces(nullptr), nullptr);
}

TEST(Support, SplitString)
{
    struct Case {
        const char* text;
        int max;
        std::vector<std::string> fields;
        const char* rest; // null: no rest
    };
    // At most max fields are taken, and the rest starts after the last separator used. "a|" with
    // max 1 leaves an empty rest, but with max 30 the same end becomes a second, empty field and
    // no rest remains.
    const Case cases[] = {
        {"a|b|c", 2, {"a", "b"}, "c"},
        {"a|b|c", 3, {"a", "b", "c"}, nullptr},
        {"a|b|c", 30, {"a", "b", "c"}, nullptr},
        {"a|", 30, {"a", ""}, nullptr},
        {"a|", 1, {"a"}, ""},
        {"||", 30, {"", "", ""}, nullptr},
        {"abc", 0, {}, nullptr},
    };
    for (const Case& c : cases) {
        char buffer[32];
        std::strcpy(buffer, c.text);
        char* fields[30] = {};
        // Starts out non-null, so a null afterwards must come from the call.
        char* rest = buffer;
        int n = SplitString(buffer, fields, c.max, &rest);
        ASSERT_EQ(n, static_cast<int>(c.fields.size())) << c.text << " max " << c.max;
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(fields[i], c.fields[i]) << c.text << " field " << i;
        if (c.rest) {
            ASSERT_NE(rest, nullptr) << c.text;
        }
        // Two nulls count as equal here, which covers the rows without a rest.
        EXPECT_STREQ(rest, c.rest) << c.text << " max " << c.max;
    }
    char* fields[2];
    char* rest = fields[0];
    EXPECT_EQ(SplitString(nullptr, fields, 2, &rest), 0);
    EXPECT_EQ(rest, nullptr);
}

TEST(Support, MakeRandomIdFillsOnlyAnEmptyBuffer)
{
    char id[32] = "x";
    EXPECT_FALSE(MakeRandomId(id));
    EXPECT_STREQ(id, "x");

    char first[32] = "";
    char second[32] = "";
    ASSERT_TRUE(MakeRandomId(first));
    ASSERT_TRUE(MakeRandomId(second));
    // 30 digits and the terminator fit the 32-byte arrays used by the callers.
    EXPECT_EQ(std::strlen(first), 30u);
    EXPECT_EQ(std::strspn(first, "0123456789abcdef"), 30u);
    EXPECT_STRNE(first, second);
}

TEST(Support, GetNowTimeIsUnixSeconds)
{
    int64_t now = GetNowTime();
    EXPECT_GT(now, 1700000000); // after November 2023
}

TEST(Support, PathExistsTellsFilesFromFolders)
{
    char szId[32] = "";
    ASSERT_TRUE(MakeRandomId(szId));
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / (std::string("support_") + szId);
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the file exists before the
    // checks.
    std::ofstream(dir / "Client.EXE") << "x";
    std::string strDir = dir.string();
    std::string strFile = (dir / "Client.EXE").string();
    // Differs from the created file only in case, and PathExists must still find it.
    std::string strOtherCase = (dir / "client.exe").string();

    struct Case {
        std::string path;
        int bWantDir;
        bool exists;
    };
    const Case cases[] = {
        {strDir, 1, true},
        {strDir, 0, false},
        {strFile, 0, true},
        {strFile, 1, false},
        {strOtherCase, 0, true},
        {strDir + "/missing", 0, false},
        {strDir + "/missing", 1, false},
        {"", 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PathExists(c.path.c_str(), c.bWantDir), c.exists) << c.path << " " << c.bWantDir;
    EXPECT_FALSE(PathExists(nullptr, 0));
    std::filesystem::remove_all(dir);
}

TEST(Support, ProgramFolderAndSystemProbes)
{
    char szDir[SUPPORT_MAX_PATH];
    EXPECT_EQ(GetModuleDir(szDir), 1);
    size_t nLen = std::strlen(szDir);
    // Guards the index nLen - 1 below.
    ASSERT_GT(nLen, 1u);
    EXPECT_TRUE(szDir[nLen - 1] == '\\' || szDir[nLen - 1] == '/') << szDir;
    EXPECT_TRUE(PathExists(szDir, 1)) << szDir;

    uint32_t dwFlags = 0;
    ASSERT_TRUE(GetOsVersionFlags(&dwFlags));
    EXPECT_GE(dwFlags, OS_VERSION_NT_FAMILY);
    uint32_t dwAgain = 0;
    ASSERT_TRUE(GetOsVersionFlags(&dwAgain));
    EXPECT_EQ(dwAgain, dwFlags);

    // An odd length, so that the bytes can't be filled in equal larger pieces alone.
    uint8_t bytes[37] = {};
    ASSERT_TRUE(MakeRandomBytes(bytes, sizeof(bytes)));
    int nZero = 0;
    for (uint8_t b : bytes)
        nZero += b == 0;
    // Chance gives about 37 / 256 zeros, far less than one, while an untouched array would count
    // 37.
    EXPECT_LT(nZero, 8); // the last, shorter piece is filled as well
}
