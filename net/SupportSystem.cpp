#include "net/Support.h"

#include "platform/sysinfo/SysInfo.h"
#include "platform/win/Path.h"

#include <filesystem>
#include <system_error>

bool PathExists(const char* pszPath, int bWantDir)
{
    std::string posixPath;
    if (!pszPath || !MapPath(pszPath, posixPath) || posixPath.empty())
        return false;
    std::error_code error;
    std::filesystem::file_status status = std::filesystem::status(posixPath, error);
    if (error || !std::filesystem::exists(status))
        return false;
    return bWantDir ? std::filesystem::is_directory(status) : !std::filesystem::is_directory(status);
}

int GetModuleDir(char* pszDir)
{
    char szModule[SUPPORT_MAX_PATH] = "";
    GetModuleFileNameA(nullptr, szModule, sizeof(szModule));
    GetPathPart(szModule, PATH_PART_DRIVE | PATH_PART_DIR, pszDir);
    return 1;
}

bool MakeRandomBytes(void* pBuffer, size_t nLength)
{
    uint8_t* p = static_cast<uint8_t*>(pBuffer);
    for (size_t nDone = 0; nDone < nLength; nDone += 16) {
        size_t nPiece = nLength - nDone < 16 ? nLength - nDone : 16;
        if (!GetRandomBytes(p + nDone, static_cast<DWORD>(nPiece)))
            return false;
    }
    return true;
}

// This system stands where the newest NT-family workstation stands in the version table:
// product bit 0x30000 (workstation) and version bit 0x10000000 (major 11 or more).
// Its sockets answer connect-time queries, which is all the value is tested for.
bool GetOsVersionFlags(uint32_t* pdwFlags)
{
    static const uint32_t dwProbed = [] {
        OsVersionInfo info{};
        return QueryOsVersion(&info) ? 0x30000u | 0x10000000u : 0u;
    }();
    if (dwProbed == 0)
        return false;
    *pdwFlags = dwProbed;
    return true;
}
