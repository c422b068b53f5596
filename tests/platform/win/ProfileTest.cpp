/*
 * Pins down how the profile calls read, list, write and delete entries in INI files, and how they
 * find the file from its name. Tables of cases drive much of it: a file is written raw, one call
 * is made, and the return value, the text or the resulting bytes are compared. Line ends, GBK
 * bytes and lines the call should not touch therefore count. The tests work in a TempFolder,
 * except the last, which writes beside the program.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "TempFolder.h"
#include "platform/win/Windows.h"

using wintest::TempFolder;

namespace {

// One read: file is the whole content of the INI file, size the buffer length told to the call,
// and returned the number of characters copied without the final NUL.
struct ReadCase {
    const char* name;
    std::string file;
    const char* section;
    const char* key;
    const char* def;
    DWORD size;
    std::string expected;
    DWORD returned;
};

} // namespace

TEST(Profile, ReadsWithWindowsSemantics)
{
    const std::string basic = "[Game]\r\nName=Cards\r\nSpaced =   two words  \r\nEmpty=\r\n"
                              "Quoted=\" kept \"\r\nSingle='one'\r\nHalf=\"open\r\n;Hidden=1\r\nNoEquals\r\n"
                              "Twice=first\r\nTwice=second\r\n\r\n[Other]\r\nName=Else\r\n";
    // Names are matched without regard to ASCII case or outer blanks, while a found but empty
    // value still beats the default. Cutting leaves room for the NUL: "Cards" with size 4 gives
    // "Car" and 3, and "fallback" with size 3 gives "fa" and 2. Lengths are in bytes, so the two
    // GBK characters of 张三 return 4.
    const ReadCase cases[] = {
        {"exact", basic, "Game", "Name", "", 64, "Cards", 5},
        {"section and key case", basic, "gAME", "NAME", "", 64, "Cards", 5},
        {"names trimmed", basic, "  Game ", " Name ", "", 64, "Cards", 5},
        {"value trimmed", basic, "Game", "Spaced", "", 64, "two words", 9},
        {"empty value is not the default", basic, "Game", "Empty", "def", 64, "", 0},
        {"double quotes removed", basic, "Game", "Quoted", "", 64, " kept ", 6},
        {"single quotes removed", basic, "Game", "Single", "", 64, "one", 3},
        {"lone quote kept", basic, "Game", "Half", "", 64, "\"open", 5},
        {"comment line is no key", basic, "Game", ";Hidden", "def", 64, "def", 3},
        {"line without = is no key", basic, "Game", "NoEquals", "def", 64, "def", 3},
        {"first of duplicates", basic, "Game", "Twice", "", 64, "first", 5},
        {"key of the other section", basic, "Other", "Name", "", 64, "Else", 4},
        {"missing key gives default", basic, "Game", "Nope", "fallback", 64, "fallback", 8},
        {"missing section gives default", basic, "Nope", "Name", "fallback", 64, "fallback", 8},
        {"null default is empty", basic, "Game", "Nope", nullptr, 64, "", 0},
        {"default loses trailing blanks", basic, "Game", "Nope", "abc   ", 64, "abc", 3},
        {"value cut to the buffer", basic, "Game", "Name", "", 4, "Car", 3},
        {"default cut to the buffer", basic, "Game", "Nope", "fallback", 3, "fa", 2},
        {"lf line ends", "[A]\nk=v\n", "a", "K", "", 64, "v", 1},
        {"no final line end", "[A]\r\nk=last", "A", "k", "", 64, "last", 4},
        {"key before any section is ignored", "k=v\r\n[A]\r\n", "A", "k", "d", 64, "d", 1},
        {"gbk bytes unchanged", "[游戏]\r\n名字=张三 \r\n", "游戏", "名字", "", 64, "张三", 4},
        // 0x81 0x41 and 0x81 0x61 are two characters: the trail byte is not a letter to fold.
        {"gbk trail byte not case-folded", "[A]\r\n\x81\x41=1\r\n", "A", "\x81\x61", "d", 64, "d", 1},
        {"ascii case folded next to gbk", "[A]\r\n\x81\x41x=1\r\n", "A", "\x81\x41X", "d", 64, "1", 1},
        // 0x5D (']') can be a trail byte: the section name goes on to the real ']'.
        {"] as trail byte",
         "[\x81\x5D"
         "b]\r\nk=v\r\n",
         "\x81\x5D"
         "B",
         "k", "d", 64, "v", 1},
    };
    for (const ReadCase& c : cases) {
        TempFolder dir;
        TempFolder::Write(dir / "t.ini", c.file);
        char out[64];
        // The fill leaves no stray NUL in the buffer, so the string compared below ends where the
        // call itself ended it.
        std::memset(out, 'X', sizeof out);
        DWORD n = GetPrivateProfileStringA(c.section, c.key, c.def, out, c.size, (dir / "t.ini").c_str());
        EXPECT_EQ(n, c.returned) << c.name;
        EXPECT_EQ(std::string(out), c.expected) << c.name;
    }
}

TEST(Profile, MissingFileGivesDefault)
{
    TempFolder dir;
    char out[16];
    EXPECT_EQ(GetPrivateProfileStringA("A", "k", "dflt", out, sizeof out, (dir / "none.ini").c_str()), 4u);
    EXPECT_STREQ(out, "dflt");
    EXPECT_EQ(GetPrivateProfileIntA("A", "k", 17, (dir / "none.ini").c_str()), 17u);
    // A FIFO under the name reads as missing at once instead of waiting for a writer.
    ASSERT_EQ(mkfifo((dir / "fifo.ini").c_str(), 0600), 0);
    EXPECT_EQ(GetPrivateProfileStringA("A", "k", "dflt", out, sizeof out, (dir / "fifo.ini").c_str()), 4u);
}

// A file larger than any profile (here 500 MB, sparse) is neither read for each key nor replaced
// by a write: it reads as empty at once and stays as it was.
TEST(Profile, AFileOverTheCapIsNotReadNorReplaced)
{
    TempFolder dir;
    const std::string file = dir / "big.ini";
    // The limit is inclusive: 1048576 bytes are still read and rewritten, one byte more is
    // refused.
    const struct {
        uint64_t size;
        bool read;
    } cases[] = {{1u << 20, true}, {(1u << 20) + 1, false}, {uint64_t{500} << 20, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // Written afresh for each size, since the round before has stretched the file and may have
        // added a key to it.
        TempFolder::Write(file, "[A]\r\nk=v\r\n");
        std::filesystem::resize_file(file, c.size); // zero bytes after the key
        char out[16];
        EXPECT_EQ(GetPrivateProfileStringA("A", "k", "dflt", out, sizeof out, file.c_str()), c.read ? 1u : 4u);
        EXPECT_STREQ(out, c.read ? "v" : "dflt");
        // A refused write must report FALSE; the size check after it shows that the big file was
        // not swapped for a short one holding just the new key.
        EXPECT_EQ(WritePrivateProfileStringA("A", "n", "1", file.c_str()), c.read ? TRUE : FALSE);
        if (!c.read) {
            EXPECT_EQ(std::filesystem::file_size(file), c.size);
        }
    }
}

TEST(Profile, ListsSectionsAndKeysAsDoubleNulLists)
{
    TempFolder dir;
    const std::string file = dir / "t.ini";
    TempFolder::Write(file, "[One]\r\na=1\r\nbb=2\r\n[Two]\r\n");
    // A null section lists the sections, and a section with a null key lists its keys. Each name
    // ends in a NUL and one more NUL closes the list; the return value leaves out that last one,
    // so "One" and "Two" fill 9 bytes and return 8. With size 7 the first 5 bytes, "One", NUL and
    // "T", are kept, two NULs follow and 5 is returned.
    struct Case {
        const char* section;
        DWORD size;
        std::string expected; // including the final NULs
        DWORD returned;
    } cases[] = {
        {nullptr, 64, std::string("One\0Two\0\0", 9), 8},
        {"one", 64, std::string("a\0bb\0\0", 6), 5},
        {"Two", 64, std::string("\0", 1), 0},
        {nullptr, 7, std::string("One\0T\0\0", 7), 5}, // cut to size - 2, then two NULs
        {nullptr, 1, std::string("\0", 1), 0},
    };
    for (const Case& c : cases) {
        char out[64];
        std::memset(out, 'X', sizeof out);
        DWORD n = GetPrivateProfileStringA(c.section, nullptr, "", out, c.size, file.c_str());
        EXPECT_EQ(n, c.returned) << (c.section ? c.section : "sections") << " size " << c.size;
        // The list holds NULs inside, so the bytes are compared by length; a plain string would
        // stop after the first name.
        EXPECT_EQ(std::string(out, std::min<size_t>(c.expected.size(), c.size)), c.expected.substr(0, c.size))
            << (c.section ? c.section : "sections") << " size " << c.size;
    }
}

TEST(Profile, IntegersAsWindowsReadsThem)
{
    TempFolder dir;
    const std::string file = dir / "t.ini";
    TempFolder::Write(file,
                      "[N]\r\nplain=42\r\nneg=-5\r\nplus=+8\r\ntail=7x\r\nword=abc\r\nempty=\r\nbig=4294967297\r\n");
    // Reading takes an optional sign and then digits up to the first other character, so "7x" is 7
    // and "abc" is 0. The default 99 is for a missing key or an empty value. Large numbers wrap at
    // 32 bits: 4294967297 is 2^32 + 1 and gives 1.
    struct Case {
        const char* key;
        UINT expected;
    } cases[] = {
        {"plain", 42},   {"neg", static_cast<UINT>(-5)},
        {"plus", 8},     {"tail", 7},
        {"word", 0},     {"empty", 99},
        {"missing", 99}, {"big", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPrivateProfileIntA("n", c.key, 99, file.c_str()), c.expected) << c.key;
}

TEST(Profile, WritesCreateEditAndDelete)
{
    // An edit changes its own lines and leaves the rest byte for byte. A new key goes after the
    // last key of its section, ahead of the blank line before the next one, and its line ends in
    // CRLF even in an LF file. A replaced line keeps the spelling of the key in the file but loses
    // the blanks around the equals sign.
    struct Case {
        const char* name;
        std::string before; // "-" for no file
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    } cases[] = {
        {"creates file and section", "-", "S", "K", "V", "[S]\r\nK=V\r\n"},
        {"appends a section", "[A]\r\nx=1\r\n", "B", "y", "2", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n"},
        {"appends after last line without end", "[A]\r\nx=1", "B", "y", "2", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n"},
        {"adds a key at the end of its section", "[A]\nx=1\n\n[B]\nz=3\n", "a", "y", "2",
         "[A]\nx=1\ny=2\r\n\n[B]\nz=3\n"},
        {"replaces in place keeping the file's key", "; note\r\n[A]\r\nKey = old\r\nz=1\r\n", "a", "KEY", "new",
         "; note\r\n[A]\r\nKey=new\r\nz=1\r\n"},
        {"null value deletes the key", "[A]\r\nx=1\r\ny=2\r\n", "A", "x", nullptr, "[A]\r\ny=2\r\n"},
        {"null key deletes the section", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n", "a", nullptr, nullptr, "[B]\r\ny=2\r\n"},
        {"deleting what is missing changes nothing", "[A]\nx=1\n", "A", "nope", nullptr, "[A]\nx=1\n"},
        {"gbk passes unchanged", "-", "游戏", "名字", "张三", "[游戏]\r\n名字=张三\r\n"},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        const std::string file = dir / "w.ini";
        if (c.before != "-")
            TempFolder::Write(file, c.before);
        // TRUE is expected for the whole table, also where the key to delete does not exist.
        EXPECT_TRUE(WritePrivateProfileStringA(c.section, c.key, c.value, file.c_str())) << c.name;
        EXPECT_EQ(TempFolder::Read(file), c.after) << c.name;
    }
}

TEST(Profile, WriteThenReadBack)
{
    TempFolder dir;
    const std::string file = dir / "rw.ini";
    ASSERT_TRUE(WritePrivateProfileStringA("FIXDEPOSIT", "Fix0", "1000", file.c_str()));
    // The other spelling must land in the section already there; a second section of the same name
    // would hide Fix1 from the read below.
    ASSERT_TRUE(WritePrivateProfileStringA("fixdeposit", "Fix1", "2000", file.c_str()));
    EXPECT_EQ(GetPrivateProfileIntA("FixDeposit", "fix1", 0, file.c_str()), 2000u);
    char out[32];
    GetPrivateProfileStringA("FIXDEPOSIT", "Fix0", "", out, sizeof out, file.c_str());
    EXPECT_STREQ(out, "1000");
}

TEST(Profile, RefusedWrites)
{
    TempFolder dir;
    const std::string file = dir / "w.ini";
    TempFolder::Write(file, "[A]\r\nx=1\r\n");
    // Section, key and value go into the file as plain lines. A line break would let the value in
    // the second row add a section [B] with a key of its own, and an equals sign in a key would
    // move the point where the value starts on reading.
    struct Case {
        const char* name;
        const char* section;
        const char* key;
        const char* value;
        std::string path;
    } cases[] = {
        {"folder missing", "A", "x", "2", dir / "no/such/w.ini"},
        {"line break in value", "A", "x", "2\r\n[B]\r\ny=3", file},
        {"line break in key", "A", "x\ny", "2", file},
        {"= in key", "A", "x=y", "2", file},
        {"null section", nullptr, "x", "2", file},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(WritePrivateProfileStringA(c.section, c.key, c.value, c.path.c_str())) << c.name;
    // One look after all rows is enough, as a single write that got through would have changed the
    // text.
    EXPECT_EQ(TempFolder::Read(file), "[A]\r\nx=1\r\n");
}

TEST(Profile, FileNamesAreGbkPathsWithBackslashesAndCaseFallback)
{
    TempFolder dir;
    std::filesystem::create_directory(dir / "Data");
    TempFolder::Write(dir / "Data/Game.INI", "[A]\r\nk=v\r\n");
    std::string gbkDir;
    // The calls take file names in GBK, so the folder's UTF-8 path is converted before the
    // backslash part is added. That part differs in case from Data/Game.INI on disk and must still
    // find it.
    ASSERT_TRUE(Utf8ToGbk(dir.Path(), gbkDir));
    char out[8];
    EXPECT_EQ(GetPrivateProfileStringA("A", "k", "", out, sizeof out, (gbkDir + "\\data\\game.ini").c_str()), 1u);
    EXPECT_STREQ(out, "v");
}

TEST(Profile, RelativeNamesLiveInTheProgramFolder)
{
    // This file lies outside any temporary folder, so the process id keeps test runs at the same
    // time apart and the test removes the file itself.
    const std::string name = "profile-test-" + std::to_string(getpid()) + ".ini";
    ASSERT_TRUE(WritePrivateProfileStringA("A", "k", "v", name.c_str()));
    std::string programFolder;
    // GetProgramFolder gives a path in the form the Windows calls use; MapPath turns it into the
    // host path that TempFolder::Read and std::filesystem need.
    ASSERT_TRUE(MapPath(GetProgramFolder().c_str(), programFolder));
    const std::string path = programFolder + "/" + name;
    EXPECT_EQ(TempFolder::Read(path), "[A]\r\nk=v\r\n");
    std::filesystem::remove(path);
}
