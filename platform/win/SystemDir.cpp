/*
 * Picks the folder from the first environment variable that is set and not empty, creates it, and
 * returns its path in GBK.
 */
#include "platform/win/SystemDir.h"

#include "platform/win/Gbk.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

UINT GetSystemDirectoryA(LPSTR lpBuffer, UINT uSize)
{
    std::string dir;
    if (const char* set = std::getenv("VKBR_SYSTEM_DIR"); set && *set) {
        dir = set;
    } else if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
        dir = std::string(data) + "/vkbr/system";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        dir = std::string(home) + "/.local/share/vkbr/system";
    } else {
        return 0;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::string gbk;
    if (!Utf8ToGbk(dir, gbk))
        return 0;
    // For a 5-byte path, uSize 5 writes nothing and returns 6, while uSize 6 writes it and returns
    // 5; success is thus a non-zero result below uSize.
    if (gbk.size() + 1 > uSize)
        return static_cast<UINT>(gbk.size() + 1);
    std::memcpy(lpBuffer, gbk.c_str(), gbk.size() + 1);
    return static_cast<UINT>(gbk.size());
}
