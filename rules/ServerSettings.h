#pragma once
// Where the server's settings files are. Both live in the program's folder and
// take their names from the program's file name, which is a setting: by default
// the running program's, so a stand-in server or a test can name the game's
// own program ("<folder>/vkbr") and read "vkbrsvr.ini" and "VkBrSvr.ini" there.

#include <string>

// path: a program file path with '\\' or '/' folders; empty restores the running program.
void SetRulesProgramPath(const std::string& path);
std::string GetRulesProgramPath();

// Folder of the program, up to and including its last '\\' or '/'; empty when there is none.
std::string GetRulesProgramFolder();
// Folder + the first four characters of the program's file name + "svr.ini".
std::string GetKickTimeSettingsPath();
// Folder + "VkBrSvr" + ".ini".
std::string GetGameSettingsPath();
