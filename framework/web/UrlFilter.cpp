/*
 * Decides whether an address may be opened by cutting out its host and comparing it with names
 * deciphered from the whitelist file. IsUrlAllowed does the cutting and matching; LoadWhitelist
 * reads the records, fetches the key from beside them and appends the decoded hosts. Both sides
 * are lower-cased first, because the comparison itself is exact. A file or key that cannot be read
 * gives a count of 0, which refuses the host.
 */
#include "framework/web/UrlFilter.h"

#include <algorithm>
#include <cstring>

#include "framework/protocol/HallRecords.h"
#include "net/KeyFile.h"
#include "net/Log.h"
#include "net/PacketCipher.h"
#include "net/PacketFlags.h"
#include "platform/win/Path.h"
#include "platform/win/SecretFile.h"

namespace {

constexpr size_t KEY_SIZE = 16;
// Far more hosts than a hall lists; a longer file is refused unread.
constexpr size_t WHITELIST_FILE_MAX = 4096 * WHITELIST_RECORD_SIZE;

void LowerAscii(std::string& s)
{
    // Bytes outside A to Z stay as they are, whatever the locale, so other text still compares
    // byte for byte.
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
}

// The key file sits beside the whitelist file (either separator).
std::string KeyPathBeside(const std::string& strWhitelistPath)
{
    const size_t slash = strWhitelistPath.find_last_of("\\/");
    // The separator is kept, so "dir\list" gives "dir\" and the key file's name; a path without
    // one gives the bare name.
    std::string path = slash == std::string::npos ? std::string() : strWhitelistPath.substr(0, slash + 1);
    path += WHITELIST_KEY_FILE;
    return path;
}

bool Listed(const std::vector<std::string>& list, const std::string& host)
{
    return std::find(list.begin(), list.end(), host) != list.end();
}

} // namespace

std::string AppendQuery(const std::string& strAddress, const std::string& strQuery)
{
    if (strQuery.empty())
        return strAddress;
    return strAddress + (strAddress.find('?') != std::string::npos ? "&" : "?") + strQuery;
}

int LoadWhitelist(const std::string& strWhitelistPath, std::vector<std::string>& list)
{
    std::string strPosix, bytes;
    if (!MapPath(strWhitelistPath.c_str(), strPosix))
        return 0;
    const SecretFileResult result = ReadRegularFile(strPosix, WHITELIST_FILE_MAX, bytes);
    if (result != SecretFileResult::Read || bytes.size() > WHITELIST_FILE_MAX) {
        // A missing file gives 0 without a log line; other refusals are logged.
        if (result != SecretFileResult::Missing)
            LogPrintf("whitelist %s: refused, not a regular file or over %u bytes", strWhitelistPath.c_str(),
                      static_cast<unsigned>(WHITELIST_FILE_MAX));
        return 0;
    }
    uint8_t key[KEY_SIZE];
    if (!ReadKeyFile(KeyPathBeside(strWhitelistPath).c_str(), key, sizeof key))
        return 0;
    uint8_t record[WHITELIST_RECORD_SIZE];
    // Runs over whole records only: 130 bytes give records at 0 and 64, and the last 2 bytes are
    // left.
    for (size_t at = 0; at + sizeof record <= bytes.size(); at += sizeof record) {
        std::memcpy(record, bytes.data() + at, sizeof record);
        uint32_t nLength = sizeof record;
        // A record that fails to decipher is skipped, and the ones after it still count.
        if (!CPacketCipher::Crypt(key, 128, record, sizeof record, record, &nLength, PACKET_CIPHER_AES | PACKET_DECODE))
            continue;
        // A record without a zero byte is 64 bytes of text.
        std::string host(reinterpret_cast<const char*>(record),
                         strnlen(reinterpret_cast<const char*>(record), sizeof record));
        LowerAscii(host);
        list.push_back(host);
    }
    std::memset(key, 0, sizeof key);
    // Entries the list held before the call count too; IsUrlAllowed passes an empty list, so 0
    // there means that no host was read.
    return static_cast<int>(list.size());
}

int IsUrlAllowed(LPCSTR lpszAddress, const std::string& strWhitelistPath)
{
    std::string h = lpszAddress != nullptr ? lpszAddress : "";
    // An https address keeps its scheme, is cut at the first slash to "https:" and so equals no
    // host name.
    if (StartsWithNoCase(h, "http://"))
        h.erase(0, 7);
    // The host ends at the path, the query, the fragment or a backslash (which
    // browsers read as a slash): a listed name after any of them is not the host.
    const size_t end = h.find_first_of("/?#\\");
    if (end != std::string::npos)
        h.erase(end);
    if (h.empty())
        return 0;
    if (StartsWithNoCase(h, "javascript:"))
        return 1;
    // "user@host": the browser would go to what follows the '@'.
    if (h.find('@') != std::string::npos)
        return 0;
    std::vector<std::string> list;
    if (LoadWhitelist(strWhitelistPath, list) == 0)
        return 0;
    LowerAscii(h);
    // Up to three forms of the host are looked up: for "x.y.example.com" the whole, then
    // "y.example.com", then "example.com".
    if (Listed(list, h))
        return 1;
    const size_t firstDot = h.find('.');
    if (firstDot == std::string::npos)
        return 0;
    if (Listed(list, h.substr(firstDot + 1)))
        return 1;
    const size_t lastDot = h.rfind('.');
    // With the only dot in front, as in ".com", lastDot - 1 would wrap around and the search would
    // start from the end.
    if (lastDot == 0 || lastDot == std::string::npos)
        return 0;
    const size_t secondLast = h.rfind('.', lastDot - 1);
    if (secondLast == std::string::npos)
        return 0;
    return Listed(list, h.substr(secondLast + 1)) ? 1 : 0;
}

bool StartsWithNoCase(const std::string& s, const char* prefix)
{
    const size_t n = std::strlen(prefix);
    if (s.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        // Only the text's letters are folded, so a capital in the prefix would match nothing.
        if (c != prefix[i])
            return false;
    }
    return true;
}
