/*
 * Checks the paths, colours, addresses and flags that the application works out from its command
 * line, the hall's folder, the settings files and the start-up block. A test writes its files
 * first and makes the application afterwards, so the values are read from files already in place.
 * Where the start-up block matters, the command line is parsed before the block is imported, and
 * the block's player carries the same user number and chair as the line (1001 and 2).
 */
#include "tests/framework/app/AppFixture.h"
#include "tests/framework/app/StartupBlockBuilder.h"

#include "net/Support.h"
#include "platform/win/Profile.h"

namespace {

class PathsTest : public AppFixture {};

} // namespace

TEST_F(PathsTest, HallPathsAreBuiltFromTheHallFolder)
{
    // The hall program lives in a folder with a GBK name.
    const std::string hallDir = InstallHall(u8"游戏大厅");
    // The u8 literal names the folder on disk, while the plain literal holds GBK bytes. Finding it
    // shows that the hall folder reaches the application's strings in GBK.
    EXPECT_NE(hallDir.find("游戏大厅"), std::string::npos);
    TestGameApp& app = MakeApp("22378|h|7|0|0|1001|12|2|0");
    ASSERT_TRUE(app.ParseHallCommandLine());
    EXPECT_EQ(app.GetHallIniPath(), hallDir + "ZeveZiva.ini");
    EXPECT_EQ(app.GetPortraitDir(), hallDir + "Share\\Image\\portrait\\");
    EXPECT_EQ(app.GetCharacterDir(7), hallDir + "Share\\Image\\Character\\7\\");
    // The user number is the sixth field of the command line, 1001.
    EXPECT_EQ(app.GetUserDataPath(), hallDir + "users\\1001.dat");
    // The game's own settings lie in the program's folder, even when a hall is installed.
    EXPECT_EQ(app.GetGameIniPath(), GetProgramFolder() + m_name + ".ini");
}

TEST_F(PathsTest, WithoutAHallTheHallPathsHaveNoFolder)
{
    TestGameApp& app = MakeApp();
    // The folder part is empty, so the paths become relative ones instead of the calls failing.
    EXPECT_EQ(app.GetHallIniPath(), "ZeveZiva.ini");
    EXPECT_EQ(app.GetPortraitDir(), "Share\\Image\\portrait\\");
}

TEST_F(PathsTest, TempFolderIsMadeOnEveryCall)
{
    TestGameApp& app = MakeApp();
    const std::string first = app.GetTempDir();
    EXPECT_EQ(first, GetProgramFolder() + "temp\\");
    EXPECT_TRUE(PathExists(first.c_str(), 1));
    // The folder exists by now; a second call must accept that and give the same path.
    EXPECT_EQ(app.GetTempDir(), first);
}

TEST_F(PathsTest, MatchFlagComesFromTheGameSettingsFile)
{
    EXPECT_FALSE(MakeApp().IsMatch());
    WriteFile(GameIniFile(), "[Test]\r\nIsMatch=1\r\n");
    // A new application is made after the file is written, so the check does not depend on when
    // the first one read its flag.
    EXPECT_TRUE(MakeApp().IsMatch());
}

TEST_F(PathsTest, CommonColoursFromTheSkinSettingsFile)
{
    // A configured skin file that is missing falls back to skins\skin.ini, which is missing
    // here too: every colour takes its default.
    WriteFile(GameIniFile(), "[SKIN]\r\nPath=" + GbkPath(m_dir / "none.ini") + "\r\n");
    TestGameApp& defaults = MakeApp();
    EXPECT_EQ(defaults.GetSkinIniPath(), "");
    EXPECT_EQ(defaults.GetAdvHeaderColor(), 0x355808u);
    EXPECT_EQ(defaults.GetAdvTextColor(), 0u);
    EXPECT_EQ(defaults.GetAdvBkColor(), 0xe5f1e1u);
    EXPECT_EQ(defaults.GetAdvGridColor(), 0xd9e6d8u);
    EXPECT_EQ(defaults.GetTitleTextColor(), 0u);

    const std::filesystem::path skin = m_dir / u8"皮肤" / "skin.ini";
    // Covers the forms a colour may take. Three numbers are red, green and blue, with red in the
    // low byte, so "255 0 0" is 255. A single number serves for all three parts, so 7 becomes
    // RGB(7, 7, 7). AdvGrid is left out and keeps its default. An empty TitleText gives 0, which
    // is that colour's default too.
    WriteFile(skin, "[CommColors]\r\nAdvHeader=255 0 0\r\nAdvBk=7\r\nPlayerViewText=1 2 3\r\nTitleText=\r\n");
    WriteFile(GameIniFile(), "[SKIN]\r\nPath=" + GbkPath(skin) + "\r\n");
    TestGameApp& app = MakeApp();
    EXPECT_EQ(app.GetSkinIniPath(), GbkPath(skin));
    EXPECT_EQ(app.GetAdvHeaderColor(), 255u);
    EXPECT_EQ(app.GetAdvBkColor(), RGB(7, 7, 7));
    EXPECT_EQ(app.GetAdvGridColor(), 0xd9e6d8u);
    EXPECT_EQ(app.GetPlayerViewTextColor(), RGB(1, 2, 3));
    EXPECT_EQ(app.GetTitleTextColor(), 0u);
}

// The advert address is the setting when there is one, else built from the hall's host,
// which goes into an address only when it is a plain host name.
TEST_F(PathsTest, AdvertAndPayAddresses)
{
    // The setting is trimmed, and one of blanks alone counts as none, so the second case falls
    // back to the host. A port is accepted in the host, but a '/' or '@' leaves the whole address
    // empty. The 22378 in the built address is the first field of the command line.
    const struct {
        const char* setting;
        const char* host;
        const char* url;
    } cases[] = {
        {"  http://ads.example/a.htm  ", "hall.example", "http://ads.example/a.htm"},
        {"   ", "ads.example", "http://ads.example/advert/window/22378/pq.htm"},
        {nullptr, "10.0.0.2:8080", "http://10.0.0.2:8080/advert/window/22378/pq.htm"},
        {nullptr, "evil.example/x?y=", ""},
        {nullptr, "user@evil.example", ""},
        {nullptr, "", ""},
    };
    for (const auto& c : cases) {
        // The quotes keep the blanks around WWW3 in the value, so the trimming is really tested.
        // Without a setting the file is emptied, or the previous case's address would still be
        // read.
        WriteFile(GameIniFile(),
                  c.setting ? std::string("[ADVERT]\r\nWWW3=\"") + c.setting + "\"\r\nPay= pay.htm \r\n" : "");
        TestGameApp& app = MakeApp("22378|h|7|0|0|1001|12|2|0");
        ASSERT_TRUE(app.ParseHallCommandLine());
        StartupBlockBuilder b;
        b.players = {MakePlayer(1001, 2, "乙")};
        SetFieldText(b.room.szAdvertHost, c.host);
        const auto block = b.Build();
        ASSERT_TRUE(app.ImportStartupBlock(block.data(), static_cast<int>(block.size())));
        EXPECT_EQ(app.GetAdvertUrl(), c.url) << c.host;
        EXPECT_EQ(app.GetPayUrl(), c.setting ? "pay.htm" : "");
    }
}

TEST_F(PathsTest, NoticeHostOnlyWhenPlain)
{
    const struct {
        std::string host;
        std::string kept;
    } cases[] = {
        {"notice.example", "notice.example"},
        {"notice.example/../x", ""},
        {"a b", ""},
        {std::string(64, 'n'), std::string(64, 'n')}, // fills its field: read no further
    };
    for (const auto& c : cases) {
        TestGameApp& app = MakeApp("22378|h|7|0|0|1001|12|2|0");
        ASSERT_TRUE(app.ParseHallCommandLine());
        StartupBlockBuilder b;
        b.players = {MakePlayer(1001, 2, "乙")};
        // A raw copy lets the 64-character host fill the field with no ending zero, which is a
        // form the reader has to cope with.
        std::memcpy(b.room.szNoticeHost, c.host.data(), std::min<size_t>(c.host.size(), 64));
        // A reader that ran on into this field would bring the 'w' into the host and fail the last
        // case.
        b.room.szWelcomeName[0] = 'w';
        const auto block = b.Build();
        ASSERT_TRUE(app.ImportStartupBlock(block.data(), static_cast<int>(block.size())));
        EXPECT_EQ(app.GetNoticeHost(), c.kept);
    }
}
