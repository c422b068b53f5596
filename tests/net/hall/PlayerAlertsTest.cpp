/*
 * Tests the hall helpers: wealth titles, colour parsing, cutting of double-byte text, the folder
 * and machine id read through the settings file, and resource sounds. The pure helpers run on
 * tables of edge cases, and the text cutter also on random input. The settings tests share a
 * fixture that points the system folder at a temporary one before any helper looks there. The
 * sound test installs a silent output first and then counts what reaches it.
 */
#include "net/hall/PlayerAlerts.h"

#include "net/Support.h"
#include "platform/audio/Mmsystem.h"
#include "platform/audio/NullAudioOutput.h"
#include "platform/win/Windows.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

namespace {

// Every test process gets its own system folder for the hall settings file.
class HallSettings : public ::testing::Test {
protected:
    void SetUp() override { setenv("VKBR_SYSTEM_DIR", folder.Path().c_str(), 1); }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the next helper reads it; a second call replaces the first text.
    void WriteSettings(const std::string& text) { std::ofstream(folder.File("wzhd.ini")) << text; }
    qrwtest::TempFolder folder{"hall"};
};

// A GBK text is well formed when no double-byte character is cut.
bool EndsOnCharacter(const char* text)
{
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        // A byte above 128 takes the next one with it. In "a\xD6" the lead byte D6 is followed by
        // the terminator, so the text was cut; returning there also keeps p from running past the
        // end.
        if (*p > 128 && *++p == 0)
            return false;
    }
    return true;
}

} // namespace

TEST(HallHelpers, WealthTitles)
{
    struct Case {
        int32_t amount;
        const char* title;
    };
    // The pairs sit on both sides of a limit: 799 and 800, 99 and 100, 26214399 and 26214400. Any
    // debt gives the same title, down to INT_MIN.
    const Case cases[] = {
        {99, "待业"},           {100, "临时工"},          {-1, "负债"},          {INT_MIN, "负债"}, {0, "待业"},
        {26214400, "世界首富"}, {26214399, "超级大富豪"}, {INT_MAX, "世界首富"}, {800, "副主管"},   {799, "正式工"},
    };
    for (const Case& c : cases) {
        char out[128] = "garbage";
        EXPECT_STREQ(GetWealthTitle(c.amount, out), c.title) << c.amount;
    }
}

TEST(HallHelpers, ParseRgbColor)
{
    struct Case {
        const char* text;
        COLORREF expected;
    };
    // Red is the lowest byte of a COLORREF, so "255 128 0" gives 0x0080FF. Missing numbers repeat
    // the last one given: "10 20" has blue 20 as well. Numbers keep their low byte: 300 becomes
    // 0x2C, -1 0xFF and 256 0. An empty text yields the default.
    const Case cases[] = {
        {"255 128 0", 0x0080FF}, {"", 0x123456},           {"200", 0xC8C8C8},
        {"1  2   3", 0x030201},  {"300 -1 256", 0x00FF2C}, {"10 20", 0x14140A},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseRgbColor(c.text, 0x123456), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(ParseRgbColor(nullptr, 7u), 7u);
}

TEST(HallHelpers, TruncateDbcsStringTable)
{
    std::string chinese40;
    for (int i = 0; i < 20; ++i)
        chinese40 += "中";
    struct Case {
        std::string source;
        int n;
        std::string expected;
    };
    // n counts the terminator, and a text cut with dots fills n - 1 bytes. For n = 10, three
    // characters take 6 bytes, the character at n - 4 reaches 8, and one dot makes 9. For n = 8,
    // "abcd" is followed by the single byte "e", which leaves room for two dots.
    const Case cases[] = {
        {chinese40, 10, "中中中中."}, // three characters, one more and "."
        {"short", 10, "short"},
        {"abcdefghijkl", 8, "abcde.."}, // single byte at n - 4
        {"ab中文字", 8, "ab中文."},     // double-byte character at n - 4
        {"a中文字xx", 8, "a中文.."},    // last character ran to n - 3
        {"abcdefg\xB0", 8, "abcde.."},  // a lone lead byte at the end is never read past
        {"中文", 3, "中"},              // too small for an ellipsis: whole characters only
        {"中文", 2, ""},
        {"abc", 4, "abc"},
    };
    for (const Case& c : cases) {
        char out[64];
        std::memset(out, 'Z', sizeof out);
        TruncateDbcsString(c.source.c_str(), out, c.n);
        EXPECT_EQ(std::string(out), c.expected) << c.source << " into " << c.n;
        // The first byte behind the n allowed ones must still hold the fill.
        EXPECT_EQ(out[c.n], 'Z') << "wrote past the destination";
    }
}

TEST(HallHelpers, TruncateDbcsStringNeverSplitsOrOverflows)
{
    std::mt19937 rng(1234);
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        int len = static_cast<int>(rng() % 50);
        while (static_cast<int>(text.size()) < len) {
            if (rng() % 2)
                text += static_cast<char>('a' + rng() % 26);
            else {
                // Lead bytes run from B0 to EF and trail bytes from A1 to FE. The ranges overlap,
                // so a cut can be judged only by walking from the start of the text, not by
                // looking at the last byte.
                text += static_cast<char>(0xB0 + rng() % 0x40);
                text += static_cast<char>(0xA1 + rng() % 0x5E);
            }
        }
        int n = 1 + static_cast<int>(rng() % 40);
        char out[64];
        std::memset(out, 'Z', sizeof out);
        TruncateDbcsString(text.c_str(), out, n);
        size_t got = std::strlen(out);
        ASSERT_LT(got, static_cast<size_t>(n)) << text << " into " << n;
        ASSERT_EQ(out[n], 'Z');
        ASSERT_TRUE(EndsOnCharacter(out)) << text << " into " << n;
        if (text.size() < static_cast<size_t>(n)) {
            ASSERT_EQ(text, out);
        }
    }
}

TEST_F(HallSettings, HallFolderComesFromTheSettingsFile)
{
    // Asked before the file exists, then again after it is written: an answer remembered from the
    // first calls would fail below.
    EXPECT_EQ(GetHallExePath(), "");
    EXPECT_EQ(GetHallDir(), "");
    WriteSettings("[SYSTEM]\r\nExePath=C:\\Games\\Hall\\ZeveZiva.exe\r\n");
    EXPECT_EQ(GetHallExePath(), "C:\\Games\\Hall\\ZeveZiva.exe");
    EXPECT_EQ(GetHallDir(), "C:\\Games\\Hall\\");
    EXPECT_EQ(GetAdvertDomainFilePath(), "C:\\Games\\Hall\\Share\\advert\\domain.dat");
}

TEST_F(HallSettings, MachineIdIsStable)
{
    uint8_t block[128];
    bool hasEthernet = CollectEthernetMacs(block) > 0;
    char first[32];
    char second[32];
    GetMachineUniqueID(first);
    GetMachineUniqueID(second);
    EXPECT_STREQ(first, second);
    size_t len = std::strlen(first);
    EXPECT_EQ(len, hasEthernet ? 31u : 30u);
    // The span of lowercase hex digits covers the whole id. At 31 digits the id and its terminator
    // fill the 32-byte buffer exactly.
    EXPECT_EQ(std::strspn(first, "0123456789abcdef"), len);

    if (!hasEthernet) {
        // Without an Ethernet adapter the stored id is used, trimmed.
        WriteSettings("[SYSTEM]\r\nUniqueID=  stored-id  \r\n");
        GetMachineUniqueID(first);
        EXPECT_STREQ(first, "stored-id");
    }
}

namespace {

// A PCM wave of n silent 16-bit mono samples; cut removes bytes from its end.
std::string MakeWave(uint32_t samples, size_t cut)
{
    // Little-endian, as RIFF wants. The brace form keeps zero bytes, which a C string would end
    // at.
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    std::string data(samples * 2, '\0');
    std::string wave = "RIFF" + u32(36 + static_cast<uint32_t>(data.size())) + "WAVE" + "fmt " + u32(16) + u16(1) +
                       u16(1) + u32(22050) + u32(44100) + u16(2) + u16(16) + "data" +
                       u32(static_cast<uint32_t>(data.size())) + data;
    // The sizes in the header are already written, so a cut wave still claims all its data: 2205
    // samples declare 4410 bytes, and a cut of 100 leaves 4310. The minimum keeps the subtraction
    // from wrapping when cut exceeds the wave.
    wave.erase(wave.size() - std::min(cut, wave.size()));
    return wave;
}

} // namespace

TEST(HallHelpers, PlayResourceSoundPlaysOnlyWholeWaves)
{
    NullAudioOutput& output = NullAudioOutput::Install();
    qrwtest::TempFolder folder{"hall-sound"};
    // Declared after folder, so it is destroyed before the folder it refers to.
    qrwtest::ScopedProgramFolder program(folder.Path());
    char dir[SUPPORT_MAX_PATH] = {};
    GetModuleDir(dir);
    std::string posixDir;
    ASSERT_TRUE(MapPath((std::string(dir) + "res\\sound").c_str(), posixDir));
    std::filesystem::create_directories(posixDir);

    // Ids of this process only: tests run side by side.
    UINT whole = 700000 + static_cast<UINT>(getpid() % 100000) * 2;
    // Ids go in pairs, so neighbouring processes don't collide: process 5 uses 700010 and 700011,
    // process 6 starts at 700012.
    UINT cut = whole + 1;
    std::ofstream(posixDir + "/" + std::to_string(whole) + ".wav", std::ios::binary) << MakeWave(2205, 0);
    std::ofstream(posixDir + "/" + std::to_string(cut) + ".wav", std::ios::binary) << MakeWave(2205, 100);

    // The cut wave goes first, while the count is still 0, so a wrongly played one can't be
    // mistaken for the whole wave.
    PlayResourceSound(cut, SND_ASYNC);
    EXPECT_EQ(output.SoundCount(), 0u) << "a wave shorter than its header says was played";
    PlayResourceSound(whole, SND_ASYNC);
    EXPECT_EQ(output.SoundCount(), 1u);
    PlayResourceSound(whole + 999999, SND_ASYNC); // no such resource: nothing happens
    std::filesystem::remove(posixDir + "/" + std::to_string(whole) + ".wav");
    std::filesystem::remove(posixDir + "/" + std::to_string(cut) + ".wav");
}
