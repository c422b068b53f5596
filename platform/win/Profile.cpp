/*
 * Reads and edits ini files by parsing the whole file into an IniDocument on each call, with
 * nothing cached between calls. Reads resolve the name, parse under the process-wide mutex, then
 * copy the answer out after releasing it. Writes hold the mutex from the read through the
 * replacement, so two threads cannot lose each other's changes. The integer reader is built on the
 * string reader.
 */
#include "platform/win/Profile.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/win/IniDocument.h"
#include "platform/win/Path.h"
#include "platform/win/Sync.h"
#include "platform/win/internal/WholeFile.h"

using namespace winimpl;

namespace {

// Allocated once and never deleted, so calls made during static destruction at exit still find a
// live mutex.
std::mutex& ProfileMutex()
{
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

// A drive prefix such as "C:" makes a name non-relative even with no separator after it.
bool IsRelative(std::string_view name)
{
    bool drive = name.size() >= 2 && name[1] == ':';
    return !drive && (name.empty() || (name[0] != '\\' && name[0] != '/'));
}

bool ResolveProfile(LPCSTR fileName, std::string& path)
{
    if (fileName == nullptr || fileName[0] == '\0')
        return false;
    if (IsRelative(fileName))
        return MapPath((GetProgramFolder() + fileName).c_str(), path);
    return MapPath(fileName, path);
}

// A list of NUL-ended names with a final NUL, cut the way Windows cuts it.
DWORD CopyNameList(const std::vector<std::string>& names, LPSTR out, DWORD size)
{
    std::string list;
    for (const std::string& n : names) {
        list += n;
        list += '\0';
    }
    // Names "a" and "bc" make 5 bytes. A size of 6 holds them and returns 5; a size of 5 keeps 3
    // bytes, adds two NULs and returns 3.
    if (list.size() + 1 <= size) {
        std::memcpy(out, list.data(), list.size());
        out[list.size()] = '\0';
        return static_cast<DWORD>(list.size());
    }
    if (size < 2) {
        out[0] = '\0';
        return 0;
    }
    std::memcpy(out, list.data(), size - 2);
    out[size - 2] = '\0';
    out[size - 1] = '\0';
    return size - 2;
}

DWORD CopyValue(std::string_view value, LPSTR out, DWORD size)
{
    // Needs size >= 1, or size - 1 would wrap; the caller has already turned zero away.
    size_t n = std::min<size_t>(value.size(), size - 1);
    std::memcpy(out, value.data(), n);
    out[n] = '\0';
    return static_cast<DWORD>(n);
}

bool HasLineBreak(LPCSTR s) { return s != nullptr && std::strpbrk(s, "\r\n") != nullptr; }

} // namespace

DWORD GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString,
                               DWORD nSize, LPCSTR lpFileName)
{
    if (lpReturnedString == nullptr || nSize == 0)
        return 0;
    std::string path;
    // Stays empty when the file name cannot be resolved, so the lookups below find nothing and the
    // default is returned.
    IniDocument doc;
    if (ResolveProfile(lpFileName, path)) {
        std::lock_guard lock(ProfileMutex());
        doc = IniDocument::Parse(ReadWholeFile(path));
    }
    if (lpAppName == nullptr)
        return CopyNameList(doc.SectionNames(), lpReturnedString, nSize);
    if (lpKeyName == nullptr)
        return CopyNameList(doc.KeyNames(lpAppName), lpReturnedString, nSize);
    // A key that is present but empty returns "" here, not the default.
    if (std::optional<std::string> value = doc.Value(lpAppName, lpKeyName))
        return CopyValue(*value, lpReturnedString, nSize);
    std::string_view def = lpDefault != nullptr ? lpDefault : "";
    while (!def.empty() && def.back() == ' ')
        def.remove_suffix(1);
    return CopyValue(def, lpReturnedString, nSize);
}

UINT GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName)
{
    char text[64];
    // A length of 0 covers both a missing key and an empty value.
    if (lpAppName == nullptr || lpKeyName == nullptr ||
        GetPrivateProfileStringA(lpAppName, lpKeyName, "", text, sizeof text, lpFileName) == 0)
        return static_cast<UINT>(nDefault);
    const char* p = text;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    UINT value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        value = value * 10 + static_cast<UINT>(*p - '0'); // wraps like a 32-bit register
    // Negation is modulo 2^32: "-12abc" stops at 'a' and returns 0xFFFFFFF4, which is -12 when
    // cast to INT.
    return negative ? 0u - value : value;
}

BOOL WritePrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString, LPCSTR lpFileName)
{
    std::string path;
    // Line breaks would let a value write lines of its own; '=' in a key could not be read back.
    if (lpAppName == nullptr || HasLineBreak(lpAppName) || HasLineBreak(lpKeyName) || HasLineBreak(lpString) ||
        (lpKeyName != nullptr && std::strchr(lpKeyName, '=') != nullptr) || !ResolveProfile(lpFileName, path)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Held until return, because the edit is based on the text read just below.
    std::lock_guard lock(ProfileMutex());
    bool tooLarge = false;
    IniDocument doc = IniDocument::Parse(ReadWholeFile(path, &tooLarge));
    if (tooLarge) { // kept as it is, not replaced by one key
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    bool changed;
    if (lpKeyName == nullptr)
        changed = doc.RemoveSection(lpAppName);
    else if (lpString == nullptr)
        changed = doc.RemoveKey(lpAppName, lpKeyName);
    else
        changed = doc.SetValue(lpAppName, lpKeyName, lpString);
    // With no change reported the file is not rewritten, and the call still succeeds.
    if (!changed)
        return TRUE;
    if (!ReplaceWholeFile(path, doc.Serialize(), 0644)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}
