#pragma once
// The registry, as a file-backed store: one text file per user holds every key
// and value, read and replaced whole on each call (so processes share it and a
// crash never leaves half a file). Key and value names compare without regard
// to ASCII case; names are GBK bytes.
//
// The file: $VKBR_REGISTRY_FILE, else $XDG_CONFIG_HOME/vkbr/registry.ini, else
// ~/.config/vkbr/registry.ini (made readable by its owner only).

#include <string>

#include "platform/win/Sync.h"

DECLARE_HANDLE(HKEY);
typedef HKEY* PHKEY;
typedef LONG LSTATUS;
typedef DWORD REGSAM;

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000002u)))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000003u)))

// Access rights are accepted and not enforced.
#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_CREATE_SUB_KEY 0x0004u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_READ 0x20019u
#define KEY_WRITE 0x20006u
#define KEY_ALL_ACCESS 0xF003Fu

#define REG_OPTION_NON_VOLATILE 0x0000u
#define REG_CREATED_NEW_KEY 1u
#define REG_OPENED_EXISTING_KEY 2u

#define REG_NONE 0u
#define REG_SZ 1u
#define REG_EXPAND_SZ 2u
#define REG_BINARY 3u
#define REG_DWORD 4u

#define ERROR_MORE_DATA 234u

// Results are ERROR_* codes (ERROR_SUCCESS on success). A NULL or empty
// lpSubKey opens the key itself; '\' separates levels (DBCS-aware).
LSTATUS RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult);
// Creates the key and the levels above it when missing.
LSTATUS RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass, DWORD dwOptions, REGSAM samDesired,
                        const LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult, LPDWORD lpdwDisposition);
// Stores cbData bytes as they are (a REG_SZ keeps whatever terminator it is given).
// A NULL or empty name is the key's default value.
LSTATUS RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData, DWORD cbData);
// ERROR_FILE_NOT_FOUND when missing; ERROR_MORE_DATA (with *lpcbData = the size
// needed) when the buffer is too small; lpData NULL asks for the size only.
LSTATUS RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                         LPDWORD lpcbData);
LSTATUS RegCloseKey(HKEY hKey);

inline LSTATUS RegOpenKeyEx(HKEY k, LPCSTR sub, DWORD options, REGSAM sam, PHKEY out)
{
    return RegOpenKeyExA(k, sub, options, sam, out);
}
inline LSTATUS RegCreateKeyEx(HKEY k, LPCSTR sub, DWORD reserved, LPSTR cls, DWORD options, REGSAM sam,
                              const LPSECURITY_ATTRIBUTES sa, PHKEY out, LPDWORD disposition)
{
    return RegCreateKeyExA(k, sub, reserved, cls, options, sam, sa, out, disposition);
}
inline LSTATUS RegSetValueEx(HKEY k, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size)
{
    return RegSetValueExA(k, name, reserved, type, data, size);
}
inline LSTATUS RegQueryValueEx(HKEY k, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size)
{
    return RegQueryValueExA(k, name, reserved, type, data, size);
}

// Points the store at another file (a POSIX path); empty goes back to the default.
// For tests and tools.
void SetRegistryFile(const std::string& posixPath);
