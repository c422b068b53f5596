#include "standins/lobby/HallFiles.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "net/HallHelpers.h"
#include "net/KeyFile.h"
#include "net/PacketCipher.h"
#include "net/PacketFlags.h"
#include "net/Support.h"
#include "platform/win/Path.h"
#include "platform/win/PrivateFile.h"
#include "platform/win/Profile.h"

namespace {

bool Posix(const std::string& gbk, std::string& posix, std::string& error)
{
    if (MapPath(gbk.c_str(), posix))
        return true;
    error = "not a usable path: " + GbkToUtf8Lossy(gbk);
    return false;
}

} // namespace

bool MakeHallFolders(const std::string& hall, std::string& error)
{
    for (const char* folder : {"users", "replays", "Share", "Share\\advert"}) {
        const std::string path = hall + folder;
        if (!CreateDirectoryA(path.c_str(), nullptr) && !PathExists(path.c_str(), 1)) {
            error = "cannot make the folder " + GbkToUtf8Lossy(path);
            return false;
        }
    }
    return true;
}

bool WriteLauncherSettings(const std::string& exePath, std::string& error)
{
    const std::string settings = GetHallSettingsPath();
    char id[64] = {};
    GetPrivateProfileStringA("SYSTEM", "UniqueID", "", id, sizeof id, settings.c_str());
    if (!WritePrivateProfileStringA("SYSTEM", "ExePath", exePath.c_str(), settings.c_str()) ||
        (!id[0] && MakeRandomId(id) && !WritePrivateProfileStringA("SYSTEM", "UniqueID", id, settings.c_str()))) {
        error = "cannot write " + GbkToUtf8Lossy(settings);
        return false;
    }
    return true;
}

bool WriteProxySettings(const std::string& hall, const ProxySetting& proxy, std::string& error)
{
    const std::string path = hall + "ZeveZiva.ini";
    const char* file = path.c_str();
    // Private before the password goes in; later writes keep the file's mode.
    bool ok = MakePrivateFile(file);
    const std::string need = proxy.nType ? "1" : "0";
    const std::string type = std::to_string(proxy.nType ? proxy.nType : 3);
    const std::string port = std::to_string(proxy.nPort);
    ok = ok && WritePrivateProfileStringA("PROXY", "Need", need.c_str(), file) &&
         WritePrivateProfileStringA("PROXY", "Sock", type.c_str(), file) &&
         WritePrivateProfileStringA("PROXY", "Host", proxy.strHost.c_str(), file) &&
         WritePrivateProfileStringA("PROXY", "Port", port.c_str(), file) &&
         WritePrivateProfileStringA("PROXY", "User", proxy.strUser.c_str(), file) &&
         WritePrivateProfileStringA("PROXY", "pwd", proxy.strPassword.c_str(), file);
    if (!ok)
        error = "cannot write " + GbkToUtf8Lossy(path);
    return ok;
}

bool LoadOrCreateKey(const std::string& path, HallKey& key, bool& created, std::string& error)
{
    created = false;
    if (!PathExists(path.c_str(), 0)) {
        HallKey fresh;
        if (!MakeRandomBytes(fresh.bytes, HALL_KEY_SIZE)) {
            error = "no random bytes for " + GbkToUtf8Lossy(path);
            return false;
        }
        // Another lobby may have made it meanwhile: then its key is the one read below.
        created = CreatePrivateFile(path.c_str(), fresh.bytes, HALL_KEY_SIZE) != FALSE;
    }
    if (ReadKeyFile(path.c_str(), key.bytes, HALL_KEY_SIZE))
        return true;
    error = "key file " + GbkToUtf8Lossy(path) + " is unreadable or not " + std::to_string(HALL_KEY_SIZE) + " bytes";
    return false;
}

bool WriteWhitelist(const std::string& hall, const std::string& host, const HallKey& key, std::string& error)
{
    std::string records;
    if (!host.empty()) {
        uint8_t plain[HALL_WHITELIST_RECORD_SIZE] = {};
        for (size_t i = 0; i < host.size() && i + 1 < sizeof plain; ++i)
            plain[i] = static_cast<uint8_t>(std::tolower(static_cast<unsigned char>(host[i])));
        uint8_t coded[HALL_WHITELIST_RECORD_SIZE + 16];
        uint32_t length = sizeof coded;
        if (!CPacketCipher::Crypt(key.bytes, 128, plain, sizeof plain, coded, &length,
                                  PACKET_CIPHER_AES | PACKET_ENCODE)) {
            error = "cannot encipher the whitelist";
            return false;
        }
        // ECB: the first four blocks are the record's; the cipher's extra block is dropped.
        records.assign(reinterpret_cast<const char*>(coded), HALL_WHITELIST_RECORD_SIZE);
    }
    std::string posix;
    if (!Posix(hall + HALL_WHITELIST_FILE, posix, error))
        return false;
    const std::string temp = posix + ".new";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file.write(records.data(), static_cast<std::streamsize>(records.size()));
        if (!file.flush()) {
            error = "cannot write " + temp;
            return false;
        }
    }
    if (std::rename(temp.c_str(), posix.c_str()) != 0) {
        std::remove(temp.c_str());
        error = "cannot write " + posix;
        return false;
    }
    return true;
}
