#pragma once
// Names of the screenshot files: the game, the user and the local time, unpadded as the
// platform's other clients write them ("vkbr_7_20261051_90307"), and a suffix "_2", "_3" ...
// for a second picture within the same second, so that none overwrites another.

#include <ctime>
#include <string>

// "<code name>_<user>_<year><month*100+day>_<hour*10000+minute*100+second>".
std::string ScreenshotBaseName(const std::string& codeName, int nUserID, const std::tm& local);
// The folder, the name and ".jpg", with the first free suffix; empty when every one is taken.
std::string FreeScreenshotPath(const std::string& folder, const std::string& baseName);
