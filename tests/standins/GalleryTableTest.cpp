// The gallery's table: the real client against the stand-in server and lobby on a private
// Xvfb, a whole round with short clocks (the server plays the player's turns as his trustee),
// a picture of each phase as the server announces it (before the round, the deal, buying
// three, the call, open or dark play, the throwing, the settlement, its result box and the table
// between rounds once the box's 确定 is clicked)
// and of the window restored by its title-bar button and maximised again by a double click on
// the title bar, then the tribute that opens the series' second bout. The restored window must
// be laid out again: its close button is on screen.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/standins/ClientFolder.h"
#include "tests/standins/EndToEndSession.h"
#include "tests/support/PngFile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XTestScreen.h"

namespace {

namespace fs = std::filesystem;
using e2etest::MakeProgramFolder;
using e2etest::Session;

class GalleryTable : public ::testing::TestWithParam<std::pair<int, int>> {};

bool Orange(const std::array<int, 3>& c) { return c[0] > 200 && c[1] > 110 && c[1] < 175 && c[2] < 90; }
bool Red(const std::array<int, 3>& c) { return c[0] > 170 && c[1] < 90 && c[2] < 90; }
bool IsButtonBlue(const std::array<int, 3>& c) { return c[2] > 120 && c[2] > c[0] + 50 && c[2] > c[1] + 20; }

// The start button: the top of the orange in the lower middle of the table.
std::optional<std::pair<int, int>> FindStartButton(const XScreenshot& shot)
{
    for (int y = shot.Height() / 2; y < shot.Height() - 60; ++y) {
        int n = 0, sum = 0;
        for (int x = 0; x < shot.Width() - 300; ++x)
            if (Orange(shot.Rgb(x, y))) {
                ++n;
                sum += x;
            }
        if (n > 40)
            return std::pair{sum / n, y + 12};
    }
    return std::nullopt;
}

bool Felt(const std::array<int, 3>& c) { return c[1] > c[0] + 20 && c[1] > c[2] + 10; }

bool Gold(const std::array<int, 3>& c) { return c[0] > 150 && c[1] > 110 && c[2] < 100 && c[0] > c[1]; }

// The result box's 确定: 30 pixels above the middle of the box's gold bottom border, the lowest
// gold line crossing the table's left third above its own name plate.
std::optional<std::pair<int, int>> FindResultBoxOk(const XScreenshot& shot)
{
    const int x = shot.Width() * 3 / 10;
    for (int y = shot.Height() * 85 / 100; y > shot.Height() / 3; --y) {
        if (!Gold(shot.Rgb(x, y)))
            continue;
        int left = x, right = x;
        while (left > 0 && Gold(shot.Rgb(left - 1, y)))
            --left;
        while (right + 1 < shot.Width() && Gold(shot.Rgb(right + 1, y)))
            ++right;
        if (right - left < 300)
            return std::nullopt;
        return std::pair{(left + right) / 2, y - 30};
    }
    return std::nullopt;
}

// The X window with the keyboard focus: "x y width height", or empty.
std::string FocusedGeometry()
{
    FILE* pipe = popen("xdotool getwindowfocus getwindowgeometry --shell 2>/dev/null", "r");
    if (!pipe)
        return {};
    std::string text, line;
    char buffer[128];
    while (fgets(buffer, sizeof buffer, pipe))
        text += buffer;
    pclose(pipe);
    int x = -1, y = -1, w = -1, h = -1;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        std::sscanf(line.c_str(), "X=%d", &x);
        std::sscanf(line.c_str(), "Y=%d", &y);
        std::sscanf(line.c_str(), "WIDTH=%d", &w);
        std::sscanf(line.c_str(), "HEIGHT=%d", &h);
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return w < 0 ? std::string()
                 : std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " + std::to_string(h);
}

TEST_P(GalleryTable, EveryPhaseOfARoundAndTheRestoredWindow)
{
    const auto [width, height] = GetParam();
    XTestScreen screen({.screenshots = true, .pointer = true});
    if (!screen.Missing().empty())
        GTEST_SKIP() << screen.Missing();
    ASSERT_TRUE(screen.Start(width, height)) << "Xvfb did not start";
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const fs::path dir = fs::path(QRW_BIN_DIR).parent_path() / "gallery";
    fs::create_directories(dir);
    qrwtest::TempFolder folder("gallery-table");
    // Silver at stake as in the default room: the robots hold silver and the rounds play for it.
    Session s("Major=1\nMinor=0\nSilverMultiplier=1\n",
              {.bStay = true,
               .env = {"DISPLAY=" + screen.Display(), "SDL_VIDEODRIVER=x11", "ASAN_OPTIONS=detect_leaks=0",
                       "VKBR_REGISTRY_FILE=" + folder.File("registry.ini")},
               .kind = {.robotSilver = 5000},
               .client = MakeProgramFolder(folder).string(),
               .serverArgs = {"--fast", "--seed", "7"}});
    ASSERT_NE(s.lobby->Wait("ready uid=11 frame="), "") << s.Everything();

    // Each picture once the screen has changed from the one before: the client draws what the
    // server announced in its own time.
    std::optional<XScreenshot> last;
    auto picture = [&](const std::string& what) {
        SCOPED_TRACE(what);
        const std::optional<XScreenshot> shot = screen.WaitForShot(
            [&](const XScreenshot& shown) {
                if (!last)
                    return true;
                for (int y = 40; y < shown.Height(); y += 7)
                    for (int x = 0; x < shown.Width(); x += 7)
                        if (shown.Rgb(x, y) != last->Rgb(x, y))
                            return true;
                return false;
            },
            {.seconds = 5});
        ASSERT_TRUE(shot);
        EXPECT_TRUE(WritePng(*shot, (dir / (size + "-table-" + what + ".png")).string(), 0, 0, width, height));
        last = shot;
    };

    // The start button, found on the screen (then its picture is taken, when named) and clicked,
    // the pointer then off the table.
    auto startRound = [&](const std::string& what) {
        std::optional<std::pair<int, int>> start;
        const std::optional<XScreenshot> shot = screen.WaitForShot(
            [&](const XScreenshot& shown) { return (start = FindStartButton(shown)).has_value(); }, {.seconds = 60});
        if (!start || !shot)
            return false;
        if (!what.empty()) {
            EXPECT_TRUE(WritePng(*shot, (dir / (size + "-table-" + what + ".png")).string(), 0, 0, width, height));
        }
        last = shot;
        return screen.Xdotool("mousemove " + std::to_string(start->first) + " " + std::to_string(start->second) +
                              " click 1 mousemove 5 " + std::to_string(height / 2));
    };
    ASSERT_TRUE(startRound("before-the-round")) << "no start button on the table";
    const struct {
        const char* marker;
        const char* what;
    } phases[] = {
        {"round starts banker=", "deal"},
        {"buy three exchanges=", "buy-three"},
        {"call asked chair=", "call"},
        {"open play choice=", "open-or-dark"},
        {"throwing starts landlord=", "throwing"},
        {"throw chair=", "first-throw"},
        {"round over places=", "settlement"},
    };
    for (const auto& phase : phases) {
        ASSERT_NE(s.server->Wait(phase.marker, 150000), "") << phase.what << "\n" << s.Everything();
        picture(phase.what);
    }
    picture("result-box");

    // Its 确定 closes the result box: the table between rounds.
    const std::optional<std::pair<int, int>> ok = FindResultBoxOk(*last);
    ASSERT_TRUE(ok) << "no result box";
    ASSERT_TRUE(screen.Xdotool("mousemove " + std::to_string(ok->first) + " " + std::to_string(ok->second) +
                               " click 1 mousemove 5 " + std::to_string(height / 2)));
    picture("between-rounds");

    // Restore: the window takes its restored size and lays its scene out again, so its close
    // button (red) is on screen at its top right; a double click on the title bar maximises it.
    ASSERT_TRUE(screen.Xdotool("mousemove " + std::to_string(width - 44) + " 14 click 1 mousemove 5 300"));
    std::string geometry;
    const std::optional<XScreenshot> restored = screen.WaitForShot(
        [&](const XScreenshot& shown) {
            geometry = FocusedGeometry();
            int x = 0, y = 0, w = 0, h = 0;
            if (std::sscanf(geometry.c_str(), "%d %d %d %d", &x, &y, &w, &h) != 4 || w >= width)
                return false;
            for (int dy = 2; dy < 26; ++dy)
                for (int dx = 4; dx < 30; ++dx)
                    if (x + w - dx >= 0 && x + w - dx < shown.Width() && Red(shown.Rgb(x + w - dx, y + dy)))
                        return true;
            return false;
        },
        {.seconds = 10});
    ASSERT_TRUE(restored) << "the restored window " << geometry << " shows no close button";
    EXPECT_TRUE(WritePng(*restored, (dir / (size + "-table-restored.png")).string(), 0, 0, width, height));
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(std::sscanf(geometry.c_str(), "%d %d %d %d", &x, &y, &w, &h), 4);
    last = restored;
    ASSERT_TRUE(screen.Xdotool("mousemove " + std::to_string(x + w / 3) + " " + std::to_string(y + 10) +
                               " click --repeat 2 1 mousemove 5 300"));
    picture("maximised-again");
    EXPECT_EQ(FocusedGeometry(), "0 0 " + std::to_string(width) + " " + std::to_string(height));

    // The series' second bout opens with a tribute: the last place's card to the first, or the
    // landlord's held-in one when he came last.
    ASSERT_TRUE(startRound("")) << "no start button for the second bout";
    const std::string tribute = s.server->Wait("tribute kind=", 150000);
    ASSERT_NE(tribute, "") << s.Everything();
    EXPECT_EQ(tribute.find("giver=-1"), std::string::npos) << tribute;
    // Once the client takes it up, its waiting text stands in the middle of the felt.
    const std::optional<XScreenshot> tributeShot = screen.WaitForShot(
        [&](const XScreenshot& shown) {
            int drawn = 0;
            for (int y = height * 2 / 5; y < height * 3 / 5; y += 2)
                for (int x = width / 5; x < width * 11 / 20; x += 2)
                    drawn += !Felt(shown.Rgb(x, y));
            return drawn > 100;
        },
        {.seconds = 10});
    ASSERT_TRUE(tributeShot) << "no tribute on the table";
    EXPECT_TRUE(WritePng(*tributeShot, (dir / (size + "-table-tribute.png")).string(), 0, 0, width, height));
}

// A watcher's table while the cards are thrown: the ask-to-see button stands at the lower left
// of the table, drawn over it.
TEST_P(GalleryTable, TheWatchersAskToSeeButtonWhileCardsAreThrown)
{
    const auto [width, height] = GetParam();
    XTestScreen screen({.screenshots = true});
    if (!screen.Missing().empty())
        GTEST_SKIP() << screen.Missing();
    ASSERT_TRUE(screen.Start(width, height)) << "Xvfb did not start";
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const fs::path dir = fs::path(QRW_BIN_DIR).parent_path() / "gallery";
    fs::create_directories(dir);
    qrwtest::TempFolder folder("gallery-watcher");
    Session s("Major=1\nMinor=0\n",
              {.bStay = true,
               .env = {"DISPLAY=" + screen.Display(), "SDL_VIDEODRIVER=x11", "ASAN_OPTIONS=detect_leaks=0",
                       "VKBR_REGISTRY_FILE=" + folder.File("registry.ini")},
               .kind = {.watcher = true},
               .client = MakeProgramFolder(folder).string(),
               .serverArgs = {"--fast", "--seed", "7"}});
    ASSERT_NE(s.lobby->Wait("ready uid=31 frame="), "") << s.Everything();
    ASSERT_NE(s.server->Wait("throw chair=", 150000), "") << s.Everything();
    // The blue button in the lower left corner of the table, once the watcher's table takes up
    // the throwing.
    std::optional<XScreenshot> last;
    const std::optional<XScreenshot> shot = screen.WaitForShot(
        [&](const XScreenshot& shown) {
            last = shown;
            int blue = 0;
            for (int y = height - 70; y < height; ++y)
                for (int x = 0; x < 150; ++x)
                    blue += IsButtonBlue(shown.Rgb(x, y));
            return blue > 400;
        },
        {.seconds = 60});
    if (last) {
        EXPECT_TRUE(WritePng(*last, (dir / (size + "-table-watcher-throwing.png")).string(), 0, 0, width, height));
    }
    ASSERT_TRUE(shot) << "no ask-to-see button";
}

INSTANTIATE_TEST_SUITE_P(Sizes, GalleryTable, ::testing::Values(std::pair{1280, 1024}, std::pair{1024, 768}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

} // namespace
