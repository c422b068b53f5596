// Sending the player's own chat: the cuts, the throttle and the chat commands, from the
// input bar's edit line to the connection.

#include <string>

#include "engine/richtext/RichEditBox.h"
#include "tests/framework/panels/SideColumnScene.h"

namespace {

// Fields 6 to 8 repeat the scene's own user 1001, table 12 and chair 2, so they have to change
// together with OWN_USER and OWN_TABLE.
constexpr const char* kLine = "22378|127.0.0.1|7|4660|3|1001|12|2|0";

// The line the edit box holds, as plain text.
std::string EditText(CInputBar* bar)
{
    // The caller owns the returned array and frees it with delete[] once it is copied; a null
    // result reads as an empty line.
    char* text = bar->GetEditLine()->GetPlainText();
    std::string result = text ? text : "";
    delete[] text;
    return result;
}

class SendChatTest : public AppFixture {
protected:
    // Runs body on a seated column whose clock has passed the throttle's first 2000 ms.
    void Run(DWORD dwOwnFlags, BOOL bOffline, const std::function<void(SideColumnApp&, SideColumn&)>& body)
    {
        const std::string name = m_name;
        EXPECT_EQ(0, RunEngineUi([&] {
                      SideColumnApp app(name.c_str(), 22378, 1, 2);
                      // Has to come before SeatPlayers, which parses the process's command line
                      // before it imports the startup block.
                      SetCommandLineA(kLine);
                      SeatPlayers(app, dwOwnFlags);
                      app.SetReplayMode(bOffline);
                      SideColumn scene = MakeSideColumn(app);
                      EngineUiClock().Advance(5000);
                      body(app, scene);
                  }));
    }
};

} // namespace

TEST_F(SendChatTest, LinesAreCutToTheirBytesWithoutSplittingACharacter)
{
    // Ten bytes over the ordinary user's limit of 60, yet well under the member's 250, so the same
    // text is cut in one case and whole in the other.
    const std::string ascii70(70, 'a');
    const std::string chinese = std::string(59, 'b') + "好" + "cc"; // the character at bytes 59 and 60
    const struct {
        const char* what;
        DWORD flags;
        std::string typed;
        std::string sent;
    } cases[] = {
        {"an ordinary user's 70 bytes", 0, ascii70, std::string(60, 'a')},
        {"a character across the 60th byte", 0, chinese, std::string(59, 'b')},
        {"a member's 70 bytes stay whole", PLAYER_FLAG_MEMBER, ascii70, ascii70},
        {"a member's 300 bytes", PLAYER_FLAG_MEMBER, std::string(300, 'm'), std::string(250, 'm')},
        {"a lone lead byte at the end", 0, std::string(10, 'x') + "\xb0", std::string(10, 'x')},
    };
    // Each case gets its own application and so an empty sent list. A failing ASSERT leaves only
    // the lambda, and the next case still runs; it also guards the sent[0] that follows.
    for (const auto& c : cases) {
        Run(c.flags, FALSE, [&](SideColumnApp& app, SideColumn& scene) {
            scene.layer->SendChat(c.typed.c_str());
            ASSERT_EQ(1u, app.connection.sent.size()) << c.what;
            EXPECT_EQ(c.sent, app.connection.sent[0]) << c.what;
        });
    }
}

// The limit is inclusive: a gap of 1999 ms drops the second line, 2000 ms lets it through. The
// privileged and offline cases use 1500 ms, which an ordinary user's line does not survive.
TEST_F(SendChatTest, ASecondLineWithinTwoSecondsIsDroppedUnlessPrivilegedOrOffline)
{
    const struct {
        const char* what;
        DWORD flags;
        BOOL offline;
        DWORD gap;
        size_t sent;
    } cases[] = {
        {"1500 ms apart", 0, FALSE, 1500, 1},   {"1999 ms apart", 0, FALSE, 1999, 1},
        {"2000 ms apart", 0, FALSE, 2000, 2},   {"a privileged user", PLAYER_FLAG_UNTHROTTLED, FALSE, 1500, 2},
        {"the offline test", 0, TRUE, 1500, 2},
    };
    for (const auto& c : cases) {
        Run(c.flags, c.offline, [&](SideColumnApp& app, SideColumn& scene) {
            CInputBar* bar = scene.InputBar();
            ASSERT_NE(nullptr, bar);
            scene.layer->SendChat("一");
            // Typed only after the first line went out, because a sent line clears the edit line
            // and would take this text with it.
            bar->AppendInputText("二");
            EngineUiClock().Advance(c.gap);
            scene.layer->SendChat("二");
            EXPECT_EQ(c.sent, app.connection.sent.size()) << c.what;
            // A dropped line leaves what was typed; a sent one clears the edit line.
            EXPECT_EQ(c.sent == 1 ? "二" : "", EditText(bar)) << c.what;
        });
    }
}

TEST_F(SendChatTest, ACommandIsNeitherSentNorEchoedButClearsTheLineAndTheThrottle)
{
    Run(0, FALSE, [&](SideColumnApp& app, SideColumn& scene) {
        std::vector<std::string> commands;
        // Stands in for the game's command handler through OnChatCommand: true means the line was
        // a command and goes no further, false lets it be sent as chat.
        app.commands = [&](const std::string& line) {
            commands.push_back(line);
            return line == "/cmd";
        };
        CInputBar* bar = scene.InputBar();
        bar->AppendInputText("/cmd");
        scene.layer->SendChat("/cmd");
        EXPECT_TRUE(app.connection.sent.empty());
        EXPECT_EQ("", EditText(bar));
        EXPECT_EQ(std::vector<std::string>{"/cmd"}, commands);
        // The command took the throttle's tick.
        EngineUiClock().Advance(1000);
        // Dropped, as only 1000 ms have passed since the command. It never reaches the handler
        // either, which is why the final list holds this text once: the throttle is checked before
        // the commands.
        scene.layer->SendChat("你好");
        EXPECT_TRUE(app.connection.sent.empty());
        // Makes 2000 ms since the command but only 1000 ms since the dropped line, so the next
        // send passes only if a dropped line leaves the throttle's tick alone.
        EngineUiClock().Advance(1000);
        scene.layer->SendChat("你好");
        EXPECT_EQ(std::vector<std::string>{"你好"}, app.connection.sent);
        // An empty line goes nowhere and takes nothing.
        scene.layer->SendChat("");
        EXPECT_EQ((std::vector<std::string>{"/cmd", "你好"}), commands);
    });
}
