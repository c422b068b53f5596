#include "net/PacketKeys.h"

#include "net/Log.h"
#include "net/Support.h"
#include "platform/win/Path.h"

#include <cstring>
#include <fstream>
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
    std::string strPosix;
    uint8_t table[PACKET_KEY_TABLE_SIZE + 1];
    size_t nRead = 0;
    if (MapPath(strPath.c_str(), strPosix)) {
        std::ifstream file(strPosix, std::ios::binary);
        file.read(reinterpret_cast<char*>(table), sizeof(table));
        nRead = static_cast<size_t>(file.gcount());
    }
    if (nRead != PACKET_KEY_TABLE_SIZE) {
        LogPrintf("packet key file %s: missing or not %u bytes", strPath.c_str(),
                  static_cast<unsigned>(PACKET_KEY_TABLE_SIZE));
        return false;
    }
    std::memcpy(g_table, table, PACKET_KEY_TABLE_SIZE);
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
