#pragma once
// Browser whitelist files for tests: each host zero-filled to 64 bytes and enciphered block
// by block with the test's own key, which lies beside the list as the hall's key file.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "framework/protocol/HallRecords.h"
#include "framework/web/UrlFilter.h"
#include "net/PacketCipher.h"
#include "net/PacketFlags.h"

// The key file in the folder, owner-only as the filter asks.
inline void WriteWhitelistKey(const std::string& strFolder, const uint8_t* key, size_t size = 16)
{
    const std::string path = strFolder + "/" + std::string(WHITELIST_KEY_FILE);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(key), static_cast<std::streamsize>(size));
    chmod(path.c_str(), 0600);
}

// The list at the path; extra bytes appended as they are.
inline void WriteWhitelistHosts(const std::string& strPath, const uint8_t (&key)[16],
                                const std::vector<std::string>& hosts, const std::string& tail = "")
{
    std::ofstream out(strPath, std::ios::binary);
    for (const std::string& host : hosts) {
        uint8_t plain[WHITELIST_RECORD_SIZE] = {};
        std::memcpy(plain, host.data(), std::min(host.size(), sizeof plain));
        uint8_t coded[WHITELIST_RECORD_SIZE + 16];
        uint32_t n = sizeof coded;
        ASSERT_TRUE(CPacketCipher::Crypt(key, 128, plain, sizeof plain, coded, &n, PACKET_CIPHER_AES | PACKET_ENCODE));
        out.write(reinterpret_cast<const char*>(coded), WHITELIST_RECORD_SIZE);
    }
    out << tail;
}
