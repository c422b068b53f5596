// The vkbr client in real processes: the stand-in lobby starts it from a program folder of its
// own (the server's packet keys as its key file, the build's skins) against the stand-in game
// server under a headless X display; it connects, enters its seat and shows its frame with the
// table background.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/Gbk.h"
#include "tests/standins/ClientFolder.h"
#include "tests/standins/EndToEndSession.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/ScreenWait.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XServerShot.h"

namespace {

namespace fs = std::filesystem;
using e2etest::Baize;
using e2etest::MakeProgramFolder;
using e2etest::Session;

constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
// How long a client may take to show its table, or a line's colour, under a sanitiser too.
constexpr int kScreenShownMs = 60000;

// The table's baize fills the left of the window, below the title bar.
bool TableBaize(const XScreenshot& shot)
{
    return Baize(shot.Rgb(60, 120)) && Baize(shot.Rgb(60, SCREEN_HEIGHT - 120));
}

TEST(VkbrEndToEndTest, ConnectsEntersAndShowsTheTable)
{
    const std::string xvfb = FindOnPath("Xvfb");
    const std::string xwd = FindOnPath("xwd");
    if (xvfb.empty() || xwd.empty())
        GTEST_SKIP() << "Xvfb or xwd is not installed (Debian packages xvfb, x11-apps)";
    qrwtest::TempFolder folder("e2e-vkbr");
    XServer x;
    ASSERT_TRUE(x.Start(xvfb, SCREEN_WIDTH, SCREEN_HEIGHT)) << "Xvfb did not start";
    const std::string shotFile = folder.File("screen.xwd");
    // SDL's X11 backend leaves allocations of the libraries it unloads: no leak check on X.
    Session s("Major=1\nMinor=0\n",
              {.bStay = true,
               .env = {"DISPLAY=" + x.Display(), "SDL_VIDEODRIVER=x11", "ASAN_OPTIONS=detect_leaks=0",
                       "VKBR_REGISTRY_FILE=" + folder.File("registry.ini")},
               .client = MakeProgramFolder(folder).string()});
    ASSERT_NE(s.lobby->Wait("launch uid=11"), "") << s.Everything();
    EXPECT_NE(s.server->WaitAll({"reply id=201001", "code="}), "") << s.Everything();
    EXPECT_NE(s.server->WaitAll({"entered uid=11", "chair=0 watcher=0"}), "") << s.Everything();
    EXPECT_NE(s.lobby->Wait("ready uid=11 frame="), "") << s.Everything();

    const ScreenSeen seen = WaitForScreen(
        xwd, x.Display(), shotFile, TableBaize,
        {.ms = kScreenShownMs, .what = "the table background", .ended = [&] { return s.lobby->Saw("exit uid=11"); }});
    EXPECT_EQ(seen.failure, "") << s.Everything();
    EXPECT_FALSE(s.lobby->Saw("exit uid=11")) << s.Everything();
}

// One xdotool command on the display; false when it did not run.
bool XDo(const std::string& xdotool, const std::string& display, const std::string& args)
{
    return std::system(("DISPLAY=" + display + " " + xdotool + " " + args).c_str()) == 0;
}

// The clipboard of the display as xclip reads it (UTF-8); empty when nobody holds one. The
// owner answers from its own event loop, so the read is bounded.
std::string Clipboard(const std::string& xclip, const std::string& display)
{
    const std::string command = "DISPLAY=" + display + " timeout 5 " + xclip + " -o -selection clipboard 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return "";
    std::string text;
    char buffer[512];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    pclose(pipe);
    return text;
}

// Where the side column's parts lie in a maximised 1024 x 768 window (below the advert bar
// and the user list): the chat input line,
// and the chat view's text from its top left to the bottom of its visible lines.
constexpr int INPUT_X = 850;
constexpr int INPUT_Y = 745;
constexpr int CHAT_LEFT = 778;
constexpr int CHAT_TOP = 466;
constexpr int CHAT_RIGHT = 1000;
constexpr int CHAT_BOTTOM = 600;

// A line's way to the other client's chat view, a selection's to its screen (under a sanitiser
// both), and a drag's tries.
constexpr int kChatShownMs = 20000;
constexpr int kSelectionShownMs = 5000;
constexpr int kDragAttempts = 3;
// The least a selection of the chat view's lines changes of it.
constexpr int kSelectedPixels = 500;

// How many pixels of the chat view differ between two screenshots of one screen.
int ChatPixelsChanged(const XScreenshot& a, const XScreenshot& b)
{
    int changed = 0;
    for (int y = CHAT_TOP; y < CHAT_BOTTOM; ++y)
        for (int x = CHAT_LEFT; x < CHAT_RIGHT; ++x)
            changed += a.Rgb(x, y) != b.Rgb(x, y) ? 1 : 0;
    return changed;
}

// Whether the lowest line of text in the chat view has red pixels (COLORREF 255) in it.
bool LastChatLineHasRed(const XScreenshot& shot)
{
    const auto ink = [](const std::array<int, 3>& rgb) { return rgb[0] + rgb[1] + rgb[2] < 600; };
    const auto isRed = [](const std::array<int, 3>& rgb) { return rgb[0] > 160 && rgb[1] < 90 && rgb[2] < 90; };
    const auto row = [&](int y, auto test) {
        for (int x = CHAT_LEFT; x < CHAT_RIGHT; ++x)
            if (test(shot.Rgb(x, y)))
                return true;
        return false;
    };
    int y = CHAT_BOTTOM;
    while (y > CHAT_TOP && !row(y, ink))
        --y;
    for (; y > CHAT_TOP && row(y, ink); --y)
        if (row(y, isRed))
            return true;
    return false;
}

// Chat between two people at one table: 甲 (chair 0) types a line into his input bar and
// presses Enter on his X screen, and 乙 (chair 1) sees it in his chat box on his own screen,
// read back by selecting the chat and copying it. The markup in his line is never shown as
// tags: the sanitiser lets its colour through (the line shows red) and drops its size and
// links, so the words arrive as plain text.
TEST(VkbrEndToEndTest, ChatSentByOnePlayerAppearsInTheOthersChatBox)
{
    const std::string xvfb = FindOnPath("Xvfb");
    const std::string xwd = FindOnPath("xwd");
    const std::string xdotool = FindOnPath("xdotool");
    const std::string xclip = FindOnPath("xclip");
    if (xvfb.empty() || xwd.empty() || xdotool.empty() || xclip.empty())
        GTEST_SKIP() << "Xvfb, xwd, xdotool or xclip is not installed (Debian packages xvfb, x11-apps, xdotool, xclip)";
    XServer xa;
    XServer xb;
    ASSERT_TRUE(xa.Start(xvfb, SCREEN_WIDTH, SCREEN_HEIGHT)) << "Xvfb did not start";
    ASSERT_TRUE(xb.Start(xvfb, SCREEN_WIDTH, SCREEN_HEIGHT)) << "Xvfb did not start";
    qrwtest::TempFolder folder("e2e-chat");
    const std::string shotFile = folder.File("screen.xwd");
    // Two clients of one user share the registry, as on one desktop.
    Session s("Major=1\nMinor=0\n",
              {.bStay = true,
               .env = {"DISPLAY=" + xa.Display(), "SDL_VIDEODRIVER=x11", "ASAN_OPTIONS=detect_leaks=0",
                       "VKBR_REGISTRY_FILE=" + folder.File("registry.ini")},
               .client = MakeProgramFolder(folder, "a").string(),
               .second = e2etest::SecondPlayer{MakeProgramFolder(folder, "b").string(), xb.Display()}});
    ASSERT_NE(s.server->WaitAll({"entered uid=11", "chair=0 watcher=0"}), "") << s.Everything();
    ASSERT_NE(s.server->WaitAll({"entered uid=12", "chair=1 watcher=0"}), "") << s.Everything();
    // Both tables on screen.
    for (const XServer* x : {&xa, &xb}) {
        const ScreenSeen seen =
            WaitForScreen(xwd, x->Display(), shotFile, TableBaize,
                          {.ms = kScreenShownMs, .what = "the table on " + x->Display(), .ended = [&] {
                               return s.lobby->Saw("exit uid=");
                           }});
        ASSERT_EQ(seen.failure, "") << s.Everything();
    }

    const std::string line = "hi <c=255>red <s=900>big <e=l>link<> <url=www.example.com>go";
    ASSERT_TRUE(XDo(xdotool, xa.Display(),
                    "mousemove " + std::to_string(INPUT_X) + " " + std::to_string(INPUT_Y) +
                        " click 1 type --delay 10 '" + line + "'"));
    ASSERT_TRUE(XDo(xdotool, xa.Display(), "key Return"));
    ASSERT_NE(s.server->Wait("request id=201211"), "") << s.Everything();

    // The pointer rests on 乙's chat view until the line shows there: the input module finds what
    // lies under the pointer at its own updates, and a press before one goes to what was there.
    const std::string chatTopLeft = std::to_string(CHAT_LEFT) + " " + std::to_string(CHAT_TOP);
    ASSERT_TRUE(XDo(xdotool, xb.Display(), "mousemove " + chatTopLeft));
    const ScreenSeen chat = WaitForScreen(xwd, xb.Display(), shotFile, LastChatLineHasRed,
                                          {.ms = kChatShownMs, .what = "the chat line on " + xb.Display()});
    ASSERT_EQ(chat.failure, "") << s.Everything();
    const XScreenshot& unselected = *chat.shown;
    // Dragged as a person drags: the press, the move, and the release once the selection shows.
    // A press that still came before the pointer was looked at selects nothing: the next try
    // presses where the pointer has rested since.
    const std::string expected = GbkToUtf8Lossy("甲说: hi red big link go");
    std::string copied, selection;
    for (int attempt = 0; attempt < kDragAttempts && copied.find(expected) == std::string::npos; ++attempt) {
        ASSERT_TRUE(XDo(xdotool, xb.Display(), "mousemove " + chatTopLeft + " mousedown 1"));
        ASSERT_TRUE(
            XDo(xdotool, xb.Display(), "mousemove " + std::to_string(CHAT_RIGHT) + " " + std::to_string(CHAT_BOTTOM)));
        selection = WaitForScreen(
                        xwd, xb.Display(), shotFile,
                        [&](const XScreenshot& shot) { return ChatPixelsChanged(unselected, shot) >= kSelectedPixels; },
                        {.ms = kSelectionShownMs, .what = "the selection on " + xb.Display()})
                        .failure;
        ASSERT_TRUE(XDo(xdotool, xb.Display(), "mouseup 1"));
        if (!selection.empty())
            continue;
        ASSERT_TRUE(XDo(xdotool, xb.Display(), "key ctrl+c"));
        (void)qrwtest::WaitFor("the copied line", [&] {
            copied = Clipboard(xclip, xb.Display());
            return copied.find(expected) != std::string::npos;
        }); // what came instead is checked below
    }
    EXPECT_EQ(selection, "");
    EXPECT_NE(copied.find(expected), std::string::npos) << copied << "\n" << s.Everything();
    EXPECT_EQ(copied.find('<'), std::string::npos) << copied;
    EXPECT_EQ(copied.find("url"), std::string::npos) << copied;

    // With the selection gone (the focus in the input line), the line's colour tag shows: the
    // last line of the chat holds red text.
    ASSERT_TRUE(XDo(xdotool, xb.Display(),
                    "mousemove " + std::to_string(INPUT_X) + " " + std::to_string(INPUT_Y) + " click 1"));
    EXPECT_EQ(WaitForScreen(xwd, xb.Display(), shotFile, LastChatLineHasRed,
                            {.ms = kScreenShownMs,
                             .what = "the red chat line on " + xb.Display(),
                             .ended = [&] { return s.lobby->Saw("exit uid="); }})
                  .failure,
              "");
    EXPECT_FALSE(s.lobby->Saw("exit uid=")) << s.Everything();
}

} // namespace

namespace {

bool Dark(const std::array<int, 3>& rgb) { return rgb[0] + rgb[1] + rgb[2] < 150; }
bool Light(const std::array<int, 3>& rgb) { return rgb[0] + rgb[1] + rgb[2] > 600; }

// A round's bound when the server plays every turn of the idle player after its clock.
constexpr int kWholeRoundMs = 240000;

// The own hand of 43 cards: many rows of light card faces in the lower part of the table
// (left of the chat column), where nothing else is light.
bool ShowsOwnHand(const XScreenshot& shot)
{
    constexpr int kTableRight = 760, kHandTop = 500, kRowLight = 400, kHandRows = 30;
    int rows = 0;
    for (int y = kHandTop; y < shot.Height(); ++y) {
        int light = 0;
        for (int x = 0; x < kTableRight && x < shot.Width(); ++x)
            light += Light(shot.Rgb(x, y)) ? 1 : 0;
        rows += light >= kRowLight ? 1 : 0;
    }
    return rows >= kHandRows;
}

// Screenshots until the test holds; false when none shows it within the bound.
bool ShowsSoon(const std::string& xwd, const XServer& x, const std::string& file,
               const std::function<bool(const XScreenshot&)>& test)
{
    return WaitForScreen(xwd, x.Display(), file, test, {.ms = kScreenShownMs}).shown.has_value();
}

} // namespace

TEST(MatchEndToEndTest, AMatchPlaysFromTheSignUpToTheResultAndTheClosingLink)
{
    const std::string xvfb = FindOnPath("Xvfb");
    const std::string xwd = FindOnPath("xwd");
    const std::string xdotool = FindOnPath("xdotool");
    if (xvfb.empty() || xwd.empty() || xdotool.empty())
        GTEST_SKIP() << "Xvfb, xwd or xdotool is not installed (Debian packages xvfb, x11-apps, xdotool)";
    qrwtest::TempFolder folder("e2e-vkbr-match");
    XServer x;
    ASSERT_TRUE(x.Start(xvfb, SCREEN_WIDTH, SCREEN_HEIGHT)) << "Xvfb did not start";
    const std::string shotFile = folder.File("screen.xwd");
    Session s("Major=1\nMinor=0\n",
              {.bStay = true,
               .env = {"DISPLAY=" + x.Display(), "SDL_VIDEODRIVER=x11", "ASAN_OPTIONS=detect_leaks=0",
                       "VKBR_REGISTRY_FILE=" + folder.File("registry.ini")},
               .kind = {.match = "Seconds=2\nPlace=1\nAward=3\nAwardName=金杯\n"
                                 "Over=比赛结束|http://127.0.0.1:1/result\n"},
               .client = MakeProgramFolder(folder, "program", "[Test]\nIsMatch=1\n").string()});
    ASSERT_NE(s.lobby->Wait("ready uid=11 frame="), "") << s.Everything();
    EXPECT_TRUE(s.lobby->Saw("message=match")) << s.Everything();
    // Not signed up: the sign-up prompt and its button, which the player presses.
    ASSERT_NE(s.server->WaitAll({"reply id=201220", "code=210521"}), "") << s.Everything();
    std::optional<std::pair<int, int>> button;
    EXPECT_TRUE(ShowsSoon(xwd, x, shotFile,
                          [&](const XScreenshot& shot) {
                              button = e2etest::FindSignUpButton(shot);
                              return Baize(shot.Rgb(60, 120)) && button;
                          }))
        << "no sign-up button on screen\n"
        << s.Everything();
    ASSERT_TRUE(button);
    const std::string click = "DISPLAY=" + x.Display() + " " + xdotool + " mousemove " + std::to_string(button->first) +
                              " " + std::to_string(button->second) + " click 1";
    ASSERT_EQ(0, std::system(click.c_str()));
    ASSERT_NE(s.server->Wait("match signed up"), "") << s.Everything();
    // The confirmation logs in again: now signed up.
    ASSERT_NE(s.server->WaitAll({"reply id=201220", "code=210500 size=328"}), "") << s.Everything();
    ASSERT_NE(s.server->Wait("match begins"), "") << s.Everything();
    // The begin animation has played and faded: the client asks for its table.
    ASSERT_NE(s.server->Wait("request id=201221"), "") << s.Everything();
    // The round at the assigned table: the deal shows the own hand.
    ASSERT_NE(s.server->Wait("match round starts round=1"), "") << s.Everything();
    EXPECT_TRUE(ShowsSoon(xwd, x, shotFile, ShowsOwnHand)) << "no hand dealt on screen\n" << s.Everything();
    // Nobody clicks: the server plays the idle chair's turns to the round's end. The client
    // clears the result and asks for the next step, the last one of this match.
    ASSERT_NE(s.server->Wait("match round over round=1", kWholeRoundMs), "") << s.Everything();
    ASSERT_NE(s.server->Wait("request id=201221"), "") << s.Everything();
    ASSERT_NE(s.server->Wait("match over"), "") << s.Everything();
    // The closing link closes the connection, and its box keeps the window.
    ASSERT_NE(s.server->WaitAll({"left uid=11", "why=closed"}), "") << s.Everything();
    EXPECT_TRUE(s.lobby->Wait("exit uid=11", 1000).empty()) << s.Everything();

    // The result board's shade lies over the table, the link box's title in the middle.
    EXPECT_TRUE(ShowsSoon(xwd, x, shotFile, [](const XScreenshot& shot) {
        return Dark(shot.Rgb(60, 120)) && Dark(shot.Rgb(60, SCREEN_HEIGHT - 120)) &&
               Light(shot.Rgb(SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2 - 68));
    })) << s.Everything();
}
