// A replay has no hall: the start-up reads no hall key for it, while a hall start without the key stops.

#include <filesystem>

#include "platform/win/MessageBox.h"
#include "tests/framework/app/AppFixture.h"

namespace {

class ReplayStartupTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // A hall folder without hallkey.dat.
        std::filesystem::create_directories(m_dir / "hall");
        WriteFile(m_dir / "system" / "wzhd.ini", "[SYSTEM]\nExePath=" + GbkPath(m_dir / "hall" / "lobby.exe") + "\n");
        TakeRecordedMessageBoxes();
    }
};

TEST_F(ReplayStartupTest, StartsWithoutAHallKeyInReplayModeOnly)
{
    struct Case {
        const char* line;
        bool replay;
        bool starts;
    } const cases[] = {
        {"game.lxrep", true, true},
        {"\"7|h|33|0|0|555|4|2|0\"", false, false},
    };
    for (const Case& c : cases) {
        TestGameApp& app = MakeApp(c.line);
        app.SetReplayMode(c.replay);
        EXPECT_EQ(app.InitInstance() != FALSE, c.starts) << c.line;
        const auto boxes = TakeRecordedMessageBoxes();
        if (c.starts) {
            EXPECT_TRUE(boxes.empty()) << boxes.front().text;
        } else {
            ASSERT_EQ(boxes.size(), 1u) << c.line;
            EXPECT_NE(boxes.front().text.find("hallkey.dat"), std::string::npos);
        }
        app.ExitInstance();
    }
}

} // namespace
