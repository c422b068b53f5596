// Replay mode in the whole client: the framework's recorder writes a replay of vkbr's table
// (its players, the deal a while after the table, the round's result later), and `vkbr <file>`,
// from a program folder of its own on a headless X display with no lobby or server anywhere,
// plays it: the full-screen table without any network connection, the deal, the replay board's
// play button pressed with the mouse, the result box; ended by its close button.

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/win/Gbk.h"
#include "tests/framework/replay/ReplayFixture.h"
#include "tests/standins/ClientFolder.h"
#include "tests/standins/LobbyRun.h"
#include "tests/standins/TableReplay.h"
#include "tests/support/ChildRun.h"
#include "tests/support/XServerShot.h"

namespace {

namespace fs = std::filesystem;

constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;

// The socket inodes a process holds.
std::set<std::string> SocketsOf(int pid)
{
    std::set<std::string> sockets;
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    std::error_code error;
    for (const fs::directory_entry& fd : fs::directory_iterator(fds, error)) {
        const std::string target = fs::read_symlink(fd.path(), error).string();
        if (target.rfind("socket:[", 0) == 0)
            sockets.insert(target.substr(8, target.size() - 9));
    }
    return sockets;
}

// Whether any of the inodes is an IPv4 or IPv6 socket of the machine (the X connection is a
// local socket and does not count).
bool AnyInetSocket(const std::set<std::string>& inodes)
{
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6", "/proc/net/udp", "/proc/net/udp6"}) {
        const std::string text = lobbytest::ReadFile(table);
        for (const std::string& inode : inodes)
            if (text.find(" " + inode + " ") != std::string::npos)
                return true;
    }
    return false;
}

// The daily logs in the program's folder.
std::string Logs(const fs::path& program)
{
    std::string text;
    for (const fs::directory_entry& entry : fs::directory_iterator(program.parent_path()))
        if (entry.path().extension() == ".log")
            text += "== " + entry.path().string() + "\n" + lobbytest::ReadFile(entry.path()) + "\n";
    return text;
}

// The replay board's play button where the table of the test screen places it: its green
// face around a light arrow.
constexpr int PLAY_X = 103;
constexpr int PLAY_Y = 248;

bool PlayButtonShown(const XScreenshot& shot)
{
    const std::array<int, 3> face = shot.Rgb(PLAY_X - 7, PLAY_Y);
    const std::array<int, 3> arrow = shot.Rgb(PLAY_X + 1, PLAY_Y);
    return face[1] > face[0] + 20 && arrow[0] > 200 && arrow[1] > 200 && arrow[2] > 200;
}

// The names of the display's named windows, one a line.
std::string WindowNames(const std::string& xdotool, const std::string& display)
{
    std::string names;
    if (FILE* pipe = popen(("DISPLAY=" + display + " " + xdotool + " search --name . getwindowname %@").c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            names += buffer;
        pclose(pipe);
    }
    return names;
}

class ReplayEndToEndTest : public ReplayFixture {};

TEST_F(ReplayEndToEndTest, VkbrPlaysAReplayFileToItsEndWithoutHallServerOrConnection)
{
    const std::string xvfb = FindOnPath("Xvfb");
    const std::string xwd = FindOnPath("xwd");
    const std::string xdotool = FindOnPath("xdotool");
    if (xvfb.empty() || xwd.empty() || xdotool.empty())
        GTEST_SKIP() << "Xvfb, xwd or xdotool is not installed (Debian packages xvfb, x11-apps, xdotool)";
    qrwtest::TempFolder folder("e2e-replay");
    const fs::path replay = folder.File("round.lxrep");
    Run(
        [&](ReplayApp& app, RecordingScene&, ObjectModule& objects) {
            e2etest::RecordTableReplay(
                app, objects, {e2etest::DealEvent(1500, app.GetChairNO()), e2etest::ResultEvent(4000)}, replay);
        },
        "22378|h|7|0|0|1001|12|2|0|0|Title", "vkbr", 0);
    ASSERT_TRUE(fs::exists(replay));

    XServer x;
    ASSERT_TRUE(x.Start(xvfb, SCREEN_WIDTH, SCREEN_HEIGHT)) << "Xvfb did not start";
    const fs::path program = e2etest::MakeProgramFolder(folder, "player");
    qrwtest::ChildRun vkbr({program.string(), replay.string()}, e2etest::OfflineClientOptions(folder, x.Display()));
    const std::string shotFile = folder.File("screen.xwd");
    const auto ShotShowing = [&](const auto& shown) {
        return e2etest::ShotShowing(xwd, x.Display(), shotFile, vkbr, shown);
    };
    const auto Click = [&](int nX, int nY) {
        ASSERT_EQ(std::system(("DISPLAY=" + x.Display() + " " + xdotool + " mousemove " + std::to_string(nX) + " " +
                               std::to_string(nY) + " click 1")
                                  .c_str()),
                  0);
    };

    // The offline table, full-screen.
    const bool shown = ShotShowing(
        [](const XScreenshot& shot) { return e2etest::FullScreenTable(shot, SCREEN_WIDTH, SCREEN_HEIGHT); });
    ASSERT_TRUE(shown) << "no full-screen table\n" << Logs(program);
    // The window carries the replay's own title.
    EXPECT_EQ(WindowNames(xdotool, x.Display()), GbkToUtf8Lossy("RV出品 必属精品") + "\n");
    EXPECT_FALSE(AnyInetSocket(SocketsOf(vkbr.Pid()))) << "a network socket is open";

    // Loaded, the replay has played its first event, the deal, and waits on its board; the
    // play button plays on, to the round's result.
    ASSERT_TRUE(ShotShowing([](const XScreenshot& shot) {
        return e2etest::OwnHandFaces(shot) && e2etest::OthersBacks(shot) && PlayButtonShown(shot) &&
               !e2etest::ResultBoxShown(shot);
    })) << "no deal under the replay board";
    Click(PLAY_X, PLAY_Y);
    EXPECT_TRUE(ShotShowing(e2etest::ResultBoxShown)) << "the replay did not play to its result\n" << Logs(program);
    EXPECT_FALSE(AnyInetSocket(SocketsOf(vkbr.Pid()))) << "a network socket is open";

    // Its close button ends it.
    Click(SCREEN_WIDTH - 17, 14);
    EXPECT_EQ(vkbr.WaitExit(30000), 0) << vkbr.All() << Logs(program);
}

} // namespace
