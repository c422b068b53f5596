#pragma once
// Where the server's settings files are. Both live in the program's folder and
// take their names from the program's file name: the running program's, or the one
// named with SetModuleFileNameOverride (platform/win/Path.h), so a stand-in server or a
// test can name the game's own program ("<folder>/vkbr") and read "vkbrsvr.ini" and
// "VkBrSvr.ini" there.

#include <string>

// The program file, as GetModuleFileNameA reports it ('\\' or '/' folders), or the one set here.
std::string GetRulesProgramPath();
// Names the program whose folder holds the settings files (empty: the running program again),
// so a server keeps them in its own run folder.
void SetRulesProgramPath(const std::string& path);

// Folder of the program, up to and including its last '\\' or '/'; empty when there is none.
std::string GetRulesProgramFolder();
// Folder + the first four characters of the program's file name + "svr.ini".
std::string GetKickTimeSettingsPath();
// Folder + "VkBrSvr" + ".ini".
std::string GetGameSettingsPath();
