#include "net/KeyFile.h"

#include "net/Log.h"
#include "platform/win/Path.h"

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

bool ReadKeyFile(const char* pszPath, uint8_t* pKey, size_t nSize)
{
    std::string strPosix;
    std::vector<char> bytes(nSize + 1);
    size_t nRead = 0;
    if (pszPath != nullptr && MapPath(pszPath, strPosix)) {
        std::ifstream file(strPosix, std::ios::binary);
        file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        nRead = static_cast<size_t>(file.gcount());
    }
    if (nRead != nSize) {
        LogPrintf("key file %s: missing or not %u bytes", pszPath != nullptr ? pszPath : "(none)",
                  static_cast<unsigned>(nSize));
        return false;
    }
    std::memcpy(pKey, bytes.data(), nSize);
    return true;
}
