#include "framework/app/GameApp.h"

#include <cstdio>

#include "framework/protocol/TextField.h"
#include "net/HallHelpers.h"
#include "net/Support.h"
#include "platform/inet/FtpPut.h"
#include "platform/win/Path.h"
#include "platform/win/Profile.h"

namespace {

constexpr DWORD SETTING_TEXT_SIZE = 260;

std::string ReadSetting(LPCSTR lpszSection, LPCSTR lpszKey, const std::string& file, DWORD nSize = SETTING_TEXT_SIZE)
{
    std::string text(nSize, '\0');
    const DWORD n = GetPrivateProfileStringA(lpszSection, lpszKey, "", text.data(), nSize, file.c_str());
    text.resize(n);
    return text;
}

std::string Trimmed(std::string text) { return TrimSpaces(text.data()); }

} // namespace

std::string CGameApp::GetModuleDir() const
{
    char dir[SUPPORT_MAX_PATH] = {};
    ::GetModuleDir(dir);
    return dir;
}

std::string CGameApp::GetTempDir() const
{
    const std::string dir = GetModuleDir() + "temp\\";
    CreateDirectoryA(dir.c_str(), nullptr);
    return dir;
}

std::string CGameApp::GetGameIniPath() const { return GetModuleDir() + m_strGameCodeName + ".ini"; }

std::string CGameApp::GetSkinIniPath() const
{
    const std::string configured = ReadSetting("SKIN", "Path", GetGameIniPath());
    if (PathExists(configured.c_str(), 0))
        return configured;
    const std::string standard = GetModuleDir() + "skins\\skin.ini";
    if (PathExists(standard.c_str(), 0))
        return standard;
    return {};
}

std::string CGameApp::GetHallIniPath() const { return GetHallDir() + "ZeveZiva.ini"; }

std::string CGameApp::GetPortraitDir() { return GetHallDir() + "Share\\Image\\portrait\\"; }

std::string CGameApp::GetCharacterDir(int nCharacterID)
{
    return GetHallDir() + "Share\\Image\\Character\\" + std::to_string(nCharacterID) + "\\";
}

std::string CGameApp::GetUserDataPath() const { return GetHallDir() + "users\\" + std::to_string(m_nUserID) + ".dat"; }

std::string CGameApp::GetAdvertUrl() const
{
    const std::string configured = Trimmed(ReadSetting("ADVERT", "WWW3", GetGameIniPath()));
    if (!configured.empty())
        return configured;
    // The host comes from the hall's block: it goes into an address only as a plain host.
    const std::string host = FieldText(m_RoomInfo.szAdvertHost);
    if (!InetIsPlainHost(host.c_str()))
        return {};
    char url[SETTING_TEXT_SIZE + 64];
    std::snprintf(url, sizeof url, "http://%s/advert/window/%d/pq.htm", host.c_str(), m_nHallGameID);
    return url;
}

std::string CGameApp::GetPayUrl() const { return Trimmed(ReadSetting("ADVERT", "Pay", GetGameIniPath())); }

std::string CGameApp::GetShopHost() const
{
    // It names the hall's page as a bare host and goes into the shop's address.
    const std::string host = Trimmed(ReadSetting("ADVERT", "Shop", GetGameIniPath()));
    return InetIsPlainHost(host.c_str()) ? host : std::string();
}

std::string CGameApp::GetOfflineShopUrl() const
{
    return Trimmed(ReadSetting("ADVERT", "OfflineShop", GetGameIniPath()));
}

std::string CGameApp::GetAdviceUrl() const { return Trimmed(ReadSetting("ADVERT", "Advice", GetGameIniPath())); }

void CGameApp::ReadCommonColors()
{
    static const struct {
        const char* key;
        COLORREF crDefault;
    } kColors[COMMON_COLOR_COUNT] = {
        {"AdvHeader", 0x355808}, {"AdvText", 0},        {"AdvBk", 0xe5f1e1}, {"AdvGrid", 0xd9e6d8},
        {"PlayerViewHeader", 0}, {"PlayerViewText", 0}, {"TitleText", 0},
    };
    for (int i = 0; i < COMMON_COLOR_COUNT; ++i) {
        const std::string text =
            m_strSkinIniPath.empty() ? std::string() : ReadSetting("CommColors", kColors[i].key, m_strSkinIniPath, 258);
        m_crCommon[i] = ParseRgbColor(text.c_str(), kColors[i].crDefault);
    }
}
