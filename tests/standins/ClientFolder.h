#pragma once
// The vkbr client of the end-to-end tests: a program folder of its own for each client (the
// program, the server's packet keys as its key file, the build's skins), so each writes its
// own daily log, and the table as its screenshots show it.

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/standins/GameServerRun.h"
#include "tests/support/ChildRun.h"
#include "tests/support/LinkOrCopy.h"
#include "tests/support/ScreenWait.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XServerShot.h"

namespace e2etest {

// vkbr and its folder (named `name`) beside it: its page program, key file, skins and the game
// settings file (with `settings` when given). Every server folder holds the same test key table, so the keys
// are taken from a folder of their own.
inline std::filesystem::path MakeProgramFolder(const qrwtest::TempFolder& folder, const std::string& name = "program",
                                               const std::string& settings = {})
{
    namespace fs = std::filesystem;
    const fs::path program = fs::path(folder.File(name));
    fs::create_directories(program);
    qrwtest::LinkOrCopy(QRW_VKBR, program / "vkbr");
    fs::create_symlink(fs::path(QRW_VKBR).parent_path() / "webpage", program / "webpage");
    const gstest::ServerFolder keys;
    fs::copy_file(keys.root / "keys.dat", program / "netkeys.dat");
    fs::create_directory_symlink(fs::path(QRW_VKBR).parent_path() / "skins", program / "skins");
    if (!settings.empty())
        std::ofstream(program / "vkbr.ini") << settings;
    return program / "vkbr";
}

// A vkbr started without a lobby, on the X display: its system folder, runtime folder and
// registry store in `folder`; no leak check on X's libraries, which SDL unloads.
inline qrwtest::ChildRun::Options OfflineClientOptions(const qrwtest::TempFolder& folder, const std::string& display)
{
    std::filesystem::create_directories(folder.File("sys"));
    std::filesystem::create_directories(folder.File("run"));
    qrwtest::ChildRun::Options options;
    options.environment = {"DISPLAY=" + display,
                           "SDL_VIDEODRIVER=x11",
                           "ASAN_OPTIONS=detect_leaks=0",
                           "VKBR_SYSTEM_DIR=" + folder.File("sys"),
                           "XDG_RUNTIME_DIR=" + folder.File("run"),
                           "VKBR_REGISTRY_FILE=" + folder.File("registry.ini")};
    options.bInput = false;
    return options;
}

// Screenshots of the display into `file` every 100 ms, for at most 60 s and while the client
// runs, until one shows what `shown` looks for; when none does, says why on the output.
template <class Test>
bool ShotShowing(const std::string& xwd, const std::string& display, const std::string& file, qrwtest::ChildRun& client,
                 const Test& shown)
{
    const ScreenSeen seen = WaitForScreen(xwd, display, file, shown,
                                          {.ms = 60000, .what = "the screen waited for on " + display, .ended = [&] {
                                               return client.WaitExit(0) != -1;
                                           }});
    if (!seen.shown)
        std::printf("%s\n", seen.failure.c_str());
    return seen.shown.has_value();
}

inline bool Baize(const std::array<int, 3>& rgb) { return rgb[1] > rgb[0] + 20 && rgb[1] > rgb[2] + 20; }

// The window covers the screen (the root is black) and the table's baize fills its left.
inline bool FullScreenTable(const XScreenshot& shot, int width, int height)
{
    const auto black = [](const std::array<int, 3>& rgb) { return rgb[0] + rgb[1] + rgb[2] == 0; };
    for (const int x : {0, width - 1})
        for (const int y : {0, height - 1})
            if (black(shot.Rgb(x, y)))
                return false;
    return Baize(shot.Rgb(60, 120)) && Baize(shot.Rgb(60, height - 120));
}

// The table of a 1024 x 768 screen.
inline bool Blue(const std::array<int, 3>& rgb) { return rgb[2] > rgb[0] + 60 && rgb[2] > rgb[1] + 40; }
inline bool Gold(const std::array<int, 3>& rgb) { return rgb[0] > 190 && rgb[1] > 150 && rgb[2] < 110; }

// The own hand's faces: most of a row across the hand's lower half is ivory.
inline bool OwnHandFaces(const XScreenshot& shot)
{
    int light = 0;
    for (int x = 100; x < 670; ++x) {
        const std::array<int, 3> rgb = shot.Rgb(x, 700);
        light += rgb[0] > 200 && rgb[1] > 200 && rgb[2] > 200;
    }
    return light * 4 > 670 - 100;
}

// The four other seats' card backs, blue beside their diamonds.
inline bool OthersBacks(const XScreenshot& shot)
{
    for (const auto& [x, y] : {std::pair{246, 110}, std::pair{498, 110}, std::pair{75, 380}, std::pair{695, 405}})
        if (!Blue(shot.Rgb(x, y)))
            return false;
    return true;
}

// The centre of a match room's sign-up button: the middle of the rows that hold a run of its
// gold as long as the button is wide (the status board's gold frame runs much longer).
inline std::optional<std::pair<int, int>> FindSignUpButton(const XScreenshot& shot)
{
    const auto gold = [](const std::array<int, 3>& rgb) {
        return rgb[0] > 180 && rgb[1] > 100 && rgb[1] < 200 && rgb[2] < 110;
    };
    std::vector<std::pair<int, int>> hits; // (row, run centre)
    for (int y = 30; y < shot.Height() - 30; ++y) {
        int run = 0;
        for (int x = 0; x <= shot.Width(); ++x) {
            if (x < shot.Width() && gold(shot.Rgb(x, y))) {
                ++run;
                continue;
            }
            if (run >= 70 && run <= 110)
                hits.emplace_back(y, x - run / 2);
            run = 0;
        }
    }
    if (hits.size() < 4)
        return std::nullopt;
    return std::make_pair(hits[hits.size() / 2].second, hits[hits.size() / 2].first);
}

// The players' result box in the middle of the view: its gold frame around a dark inside.
inline bool ResultBoxShown(const XScreenshot& shot)
{
    const std::array<int, 3> inside = shot.Rgb(300, 553);
    return Gold(shot.Rgb(124, 400)) && Gold(shot.Rgb(383, 230)) && Gold(shot.Rgb(383, 557)) &&
           inside[0] + inside[1] + inside[2] < 150;
}

} // namespace e2etest
