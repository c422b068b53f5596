/*
 * Loads a fixed-size key from a file, logs the reason when the file is refused, and writes to the
 * caller's buffer only after the checks have passed.
 */
#include "net/KeyFile.h"

#include "net/Log.h"
#include "platform/win/Path.h"
#include "platform/win/SecretFile.h"

#include <cstring>
#include <string>

bool ReadKeyFile(const char* pszPath, uint8_t* pKey, size_t nSize)
{
    const char* pszName = pszPath != nullptr ? pszPath : "(none)";
    std::string strPosix, bytes;
    unsigned mode = 0;
    // A null path, or one that MapPath cannot convert, counts as Missing without a read, so both
    // end in the last of the log lines below.
    const SecretFileResult result = pszPath != nullptr && MapPath(pszPath, strPosix)
                                        ? ReadSecretFile(strPosix, nSize, bytes, &mode)
                                        : SecretFileResult::Missing;
    if (result == SecretFileResult::Exposed) {
        LogPrintf("key file %s: refused, group or others may use it (mode %03o); it must be mode 600", pszName, mode);
        return false;
    }
    if (result == SecretFileResult::NotRegular) {
        LogPrintf("key file %s: refused, not a regular file", pszName);
        return false;
    }
    if (result != SecretFileResult::Read || bytes.size() != nSize) {
        LogPrintf("key file %s: missing or not %u bytes", pszName, static_cast<unsigned>(nSize));
        return false;
    }
    std::memcpy(pKey, bytes.data(), nSize);
    return true;
}
