#pragma once
// The vkbr client of the end-to-end tests: a program folder of its own for each client (the
// program, the server's packet keys as its key file, the build's skins), so each writes its
// own daily log, and the table as its screenshots show it.

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "tests/standins/GameServerRun.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XServerShot.h"

namespace e2etest {

// vkbr and its folder (named `name`) beside it: key file, skins and the game settings file
// (with `settings` when given). Every server folder holds the same test key table, so the keys
// are taken from a folder of their own.
inline std::filesystem::path MakeProgramFolder(const qrwtest::TempFolder& folder, const std::string& name = "program",
                                               const std::string& settings = {})
{
    namespace fs = std::filesystem;
    const fs::path program = fs::path(folder.File(name));
    fs::create_directories(program);
    fs::copy_file(QRW_VKBR, program / "vkbr");
    const gstest::ServerFolder keys;
    fs::copy_file(keys.root / "keys.dat", program / "netkeys.dat");
    fs::create_directory_symlink(fs::path(QRW_VKBR).parent_path() / "skins", program / "skins");
    if (!settings.empty())
        std::ofstream(program / "vkbr.ini") << settings;
    return program / "vkbr";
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

// The players' result box in the middle of the view: its gold frame around a dark inside.
inline bool ResultBoxShown(const XScreenshot& shot)
{
    const std::array<int, 3> inside = shot.Rgb(300, 553);
    return Gold(shot.Rgb(124, 400)) && Gold(shot.Rgb(383, 230)) && Gold(shot.Rgb(383, 557)) &&
           inside[0] + inside[1] + inside[2] < 150;
}

} // namespace e2etest
