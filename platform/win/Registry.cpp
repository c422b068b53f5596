#include "platform/win/Registry.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/win/Gbk.h"
#include "platform/win/IniDocument.h"
#include "platform/win/internal/WholeFile.h"

using namespace winimpl;

namespace {

// Key paths become section names and value names keys of the store's ini text,
// in printable ASCII: bytes that the ini syntax would take for its own, and every
// byte of a double-byte character (whose trail could be a letter or ']'), are
// written as %XX with upper-case digits, so the store's case folding still
// folds exactly the ASCII letters of the name.
std::string EncodeName(std::string_view name)
{
    static const char kHex[] = "0123456789ABCDEF";
    auto escape = [&](std::string& out, unsigned char b) {
        out += '%';
        out += kHex[b >> 4];
        out += kHex[b & 15];
    };
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        const auto b = static_cast<unsigned char>(name[i]);
        if (IsDBCSLeadByte(b) && i + 1 < name.size()) {
            escape(out, b);
            escape(out, static_cast<unsigned char>(name[++i]));
        } else if (b < 0x20 || b >= 0x7F || std::strchr("%[]=;@ \t\"'", static_cast<char>(b)) != nullptr) {
            escape(out, b);
        } else {
            out += static_cast<char>(b);
        }
    }
    return out;
}

const char* const kDefaultValueName = "@"; // never an encoded name: '@' is encoded

std::string EncodeData(DWORD type, const BYTE* data, DWORD size)
{
    static const char kHex[] = "0123456789abcdef";
    std::string out = std::to_string(type) + ",";
    for (DWORD i = 0; i < size; ++i) {
        out += kHex[data[i] >> 4];
        out += kHex[data[i] & 15];
    }
    return out;
}

bool DecodeData(const std::string& text, DWORD& type, std::string& bytes)
{
    size_t comma = text.find(',');
    if (comma == 0 || comma == std::string::npos || comma > 10 || (text.size() - comma - 1) % 2 != 0)
        return false;
    type = 0;
    for (size_t i = 0; i < comma; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        type = type * 10 + static_cast<DWORD>(text[i] - '0');
    }
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    bytes.clear();
    for (size_t i = comma + 1; i < text.size(); i += 2) {
        int hi = nibble(text[i]), lo = nibble(text[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        bytes.push_back(static_cast<char>(hi * 16 + lo));
    }
    return true;
}

struct Store {
    std::mutex mutex;
    std::string file;                          // empty: the default
    std::map<uintptr_t, std::string> openKeys; // handle -> encoded key path
    uintptr_t nextHandle = 0x1000;             // below the predefined roots
};

Store& TheStore()
{
    static Store* store = new Store;
    return *store;
}

std::string StoreFile(const Store& s)
{
    if (!s.file.empty())
        return s.file;
    if (const char* set = std::getenv("VKBR_REGISTRY_FILE"); set && *set)
        return set;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::string(config) + "/vkbr/registry.ini";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.config/vkbr/registry.ini";
    return "";
}

// Store mutex held. The encoded path of an open or predefined key, or false.
bool KeyPath(const Store& s, HKEY hKey, std::string& path)
{
    static const std::pair<HKEY, const char*> kRoots[] = {
        {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT"},
        {HKEY_CURRENT_USER, "HKEY_CURRENT_USER"},
        {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"},
        {HKEY_USERS, "HKEY_USERS"},
    };
    for (const auto& [root, name] : kRoots) {
        if (hKey == root) {
            path = name;
            return true;
        }
    }
    auto it = s.openKeys.find(reinterpret_cast<uintptr_t>(hKey));
    if (it == s.openKeys.end())
        return false;
    path = it->second;
    return true;
}

// The encoded paths of every level from the first below base down to subKey.
std::vector<std::string> LevelPaths(const std::string& base, LPCSTR subKey)
{
    std::vector<std::string> levels;
    std::string path = base;
    for (const std::string& part : SplitGbk(subKey != nullptr ? subKey : "", "\\")) {
        if (part.empty())
            continue;
        path += '\\';
        path += EncodeName(part);
        levels.push_back(path);
    }
    return levels;
}

HKEY OpenHandle(Store& s, const std::string& path)
{
    uintptr_t value = s.nextHandle++;
    s.openKeys.emplace(value, path);
    return reinterpret_cast<HKEY>(value);
}

bool IsRoot(const std::string& path) { return path.find('\\') == std::string::npos; }

std::string ValueName(LPCSTR name) { return (name == nullptr || *name == '\0') ? kDefaultValueName : EncodeName(name); }

// Writes the store's text, owner-only; the caller holds the store's lock, which made the
// folder.
bool SaveStore(const std::string& file, const IniDocument& doc)
{
    return ReplaceWholeFile(file, doc.Serialize(), 0600);
}

// Reads the store under its file lock, as another process (a player and a watcher) may change
// it between our read and write; `change(doc)` edits it and says whether it changed anything,
// which is then written back. The caller holds the store's lock.
template <typename Change> LSTATUS ChangeStore(const Store& s, Change change)
{
    const std::string file = StoreFile(s);
    if (file.empty())
        return ERROR_PATH_NOT_FOUND;
    const StoreLock storeLock(file);
    if (!storeLock.Held())
        return ERROR_ACCESS_DENIED;
    bool tooLarge = false;
    IniDocument doc = IniDocument::Parse(ReadWholeFile(file, &tooLarge));
    if (tooLarge || (change(doc) && !SaveStore(file, doc)))
        return ERROR_ACCESS_DENIED;
    return ERROR_SUCCESS;
}

// The store, held for one call, and the path of the key a handle names (bValid false for a
// handle that names none).
struct HeldKey {
    explicit HeldKey(HKEY hKey) : s(TheStore()), lock(s.mutex), bValid(KeyPath(s, hKey, path)) {}
    Store& s;
    std::lock_guard<std::mutex> lock;
    std::string path;
    bool bValid;
};

} // namespace

void SetRegistryFile(const std::string& posixPath)
{
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.file = posixPath;
}

LSTATUS RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM, PHKEY phkResult)
{
    if (phkResult == nullptr)
        return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    HeldKey key(hKey);
    if (!key.bValid)
        return ERROR_INVALID_HANDLE;
    std::vector<std::string> levels = LevelPaths(key.path, lpSubKey);
    const std::string path = levels.empty() ? key.path : levels.back();
    if (!IsRoot(path) && !IniDocument::Parse(ReadWholeFile(StoreFile(key.s))).HasSection(path))
        return ERROR_FILE_NOT_FOUND;
    *phkResult = OpenHandle(key.s, path);
    return ERROR_SUCCESS;
}

LSTATUS RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, LPSTR, DWORD, REGSAM, const LPSECURITY_ATTRIBUTES,
                        PHKEY phkResult, LPDWORD lpdwDisposition)
{
    if (phkResult == nullptr)
        return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    HeldKey key(hKey);
    if (!key.bValid)
        return ERROR_INVALID_HANDLE;
    std::vector<std::string> levels = LevelPaths(key.path, lpSubKey);
    bool created = false;
    const LSTATUS status = ChangeStore(key.s, [&](IniDocument& doc) {
        for (const std::string& level : levels)
            created = doc.AddSection(level) || created;
        return created;
    });
    if (status != ERROR_SUCCESS)
        return status;
    if (lpdwDisposition != nullptr)
        *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *phkResult = OpenHandle(key.s, levels.empty() ? key.path : levels.back());
    return ERROR_SUCCESS;
}

LSTATUS RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData)
{
    if (lpData == nullptr && cbData != 0)
        return ERROR_INVALID_PARAMETER;
    HeldKey key(hKey);
    if (!key.bValid)
        return ERROR_INVALID_HANDLE;
    // An unchanged value (already so) is not written.
    return ChangeStore(key.s, [&](IniDocument& doc) {
        return doc.SetValue(key.path, ValueName(lpValueName), EncodeData(dwType, lpData, cbData));
    });
}

LSTATUS RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData)
{
    if (lpData != nullptr && lpcbData == nullptr)
        return ERROR_INVALID_PARAMETER;
    HeldKey key(hKey);
    if (!key.bValid)
        return ERROR_INVALID_HANDLE;
    const IniDocument doc = IniDocument::Parse(ReadWholeFile(StoreFile(key.s)));
    std::optional<std::string> text = doc.Value(key.path, ValueName(lpValueName));
    DWORD type;
    std::string bytes;
    if (!text || !DecodeData(*text, type, bytes))
        return ERROR_FILE_NOT_FOUND; // a damaged entry counts as missing
    if (lpType != nullptr)
        *lpType = type;
    if (lpcbData == nullptr)
        return ERROR_SUCCESS;
    const DWORD size = static_cast<DWORD>(bytes.size());
    if (lpData != nullptr && *lpcbData < size) {
        *lpcbData = size;
        return ERROR_MORE_DATA;
    }
    if (lpData != nullptr)
        std::memcpy(lpData, bytes.data(), size);
    *lpcbData = size;
    return ERROR_SUCCESS;
}

LSTATUS RegCloseKey(HKEY hKey)
{
    HeldKey key(hKey);
    if (!key.bValid)
        return ERROR_INVALID_HANDLE;
    key.s.openKeys.erase(reinterpret_cast<uintptr_t>(hKey)); // a predefined root stays
    return ERROR_SUCCESS;
}
