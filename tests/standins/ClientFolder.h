#pragma once
// The vkbr client of the end-to-end tests: a program folder of its own for each client (the
// program, the server's packet keys as its key file, the build's skins), so each writes its
// own daily log, and the table as its screenshots show it.

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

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

} // namespace e2etest
