#include "net/PacketKeys.h"

#include "net/Log.h"
#include "net/Support.h"
#include "platform/win/Path.h"
#include "platform/win/SecretFile.h"

#include <cstring>
#include <mutex>
#include <string>

const char PACKET_KEY_FILE[] = "netkeys.dat";

namespace {

std::mutex g_lock;
bool g_bLoaded = false;
bool g_bTried = false;
// Written only under the lock and before g_bLoaded; rows handed out stay where they are.
uint8_t g_table[PACKET_KEY_TABLE_SIZE];

bool LoadLocked(const char* pszPath)
{
    std::string strPath;
    if (pszPath) {
        strPath = pszPath;
    } else {
        char szDir[SUPPORT_MAX_PATH];
        GetModuleDir(szDir);
        strPath = std::string(szDir) + PACKET_KEY_FILE;
    }
    std::string strPosix, bytes;
    unsigned mode = 0;
    const SecretFileResult result = MapPath(strPath.c_str(), strPosix)
                                        ? ReadSecretFile(strPosix, PACKET_KEY_TABLE_SIZE, bytes, &mode)
                                        : SecretFileResult::Missing;
    if (result == SecretFileResult::Exposed) {
        LogPrintf("packet key file %s: refused, group or others may use it (mode %03o); it must be mode 600",
                  strPath.c_str(), mode);
        return false;
    }
    if (result == SecretFileResult::NotRegular) {
        LogPrintf("packet key file %s: refused, not a regular file", strPath.c_str());
        return false;
    }
    if (result != SecretFileResult::Read || bytes.size() != PACKET_KEY_TABLE_SIZE) {
        LogPrintf("packet key file %s: missing or not %u bytes", strPath.c_str(),
                  static_cast<unsigned>(PACKET_KEY_TABLE_SIZE));
        return false;
    }
    std::memcpy(g_table, bytes.data(), PACKET_KEY_TABLE_SIZE);
    g_bLoaded = true;
    return true;
}

} // namespace

bool LoadPacketKeyTable(const char* pszPath)
{
    std::lock_guard lock(g_lock);
    g_bTried = true;
    return LoadLocked(pszPath);
}

void SetPacketKeyTable(const uint8_t* pTable)
{
    std::lock_guard lock(g_lock);
    std::memcpy(g_table, pTable, PACKET_KEY_TABLE_SIZE);
    g_bLoaded = true;
    g_bTried = true;
}

const uint8_t* GetPacketKeyRow(int nRow)
{
    if (nRow < 0 || static_cast<size_t>(nRow) >= PACKET_KEY_ROWS)
        return nullptr;
    std::lock_guard lock(g_lock);
    if (!g_bLoaded && !g_bTried) {
        g_bTried = true;
        LoadLocked(nullptr);
    }
    return g_bLoaded ? g_table + nRow * PACKET_KEY_ROW_SIZE : nullptr;
}
