// The player's GAMESET options of the game's settings file.

#include "cardtable/game/VkBrApp.h"

#include <cstdio>

#include "platform/win/Profile.h"

namespace {

constexpr const char* kSection = "GAMESET";

struct Option {
    const char* pszKey;
    int32_t CVkBrApp::*pMember;
    int nDefault;
};

// Read and written in this order.
constexpr Option kOptions[] = {
    {"SoundEffect", &CVkBrApp::nSoundEffect, 0},
    {"Music", &CVkBrApp::nMusic, 0},
    {"RejectKanPaiAsk", &CVkBrApp::nRejectKanPaiAsk, 0},
    {"RejectPassSound", &CVkBrApp::nRejectPassSound, 0},
    {"SortType", &CVkBrApp::nSortType, 1},
    {"CardSelect", &CVkBrApp::nCardSelect, 0},
};

} // namespace

void CVkBrApp::LoadGameSettings()
{
    const std::string path = GetGameIniPath();
    for (const Option& option : kOptions)
        this->*option.pMember =
            static_cast<int32_t>(GetPrivateProfileIntA(kSection, option.pszKey, option.nDefault, path.c_str()));
}

void CVkBrApp::SaveGameSettings()
{
    const std::string path = GetGameIniPath();
    for (const Option& option : kOptions) {
        char value[16];
        std::snprintf(value, sizeof value, "%d", this->*option.pMember);
        WritePrivateProfileStringA(kSection, option.pszKey, value, path.c_str());
    }
}
