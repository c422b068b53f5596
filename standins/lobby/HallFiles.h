#pragma once
// The files the lobby keeps for the client: the launcher settings (wzhd.ini in the system
// folder), the hall settings file with its proxy section, the hall's key files and the
// browser's host whitelist. Paths are GBK; hall is the hall folder with its trailing '\'.

#include <cstdint>
#include <string>

#include "framework/protocol/HallRecords.h"

struct ProxySetting {
    int nType = 0; // 0 none, 1 SOCKS4, 2 SOCKS4A, 3 SOCKS5, 4 HTTP CONNECT
    std::string strHost;
    int nPort = 1080;
    std::string strUser;
    std::string strPassword; // a secret: never logged
};

struct HallKey {
    uint8_t bytes[HALL_KEY_SIZE] = {};
};

// users\, replays\, Share\ and Share\advert\ under the hall folder.
bool MakeHallFolders(const std::string& hall, std::string& error);
// ExePath = the lobby's own path; a UniqueID when there is none yet.
bool WriteLauncherSettings(const std::string& exePath, std::string& error);
// Section "PROXY" of ZeveZiva.ini, a file only its owner may read (it holds the password).
bool WriteProxySettings(const std::string& hall, const ProxySetting& proxy, std::string& error);
// Reads a key file under the hall folder, making one from random bytes when it is missing.
// created tells which happened. A file of another size is an error and is left alone.
bool LoadOrCreateKey(const std::string& path, HallKey& key, bool& created, std::string& error);
// Share\advert\domain.dat: the one host (lower-cased; none when empty), enciphered.
bool WriteWhitelist(const std::string& hall, const std::string& host, const HallKey& key, std::string& error);
