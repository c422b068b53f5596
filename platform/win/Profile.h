#pragma once
// Profile (ini) files with Windows semantics.
//
// Sections and keys are matched without regard to ASCII case (GBK double-byte
// characters are compared as they stand); values are trimmed of blanks and of
// one pair of matching quotes; bytes pass unchanged. File names are GBK paths,
// mapped by the path layer (Path.h); a relative name is taken in the program
// folder, as Windows takes it in its own folder. Calls are serialized per process
// and a write replaces the file whole, so a reader never sees half a file.

#include "platform/win/Types.h"

// Copies the value (or lpDefault, NULL meaning "", without its trailing blanks)
// into the buffer, cut to nSize - 1 bytes, and returns the number of bytes copied.
// lpAppName NULL: every section name; lpKeyName NULL: every key of the section;
// both as a list of NUL-ended names with one more NUL at the end (cut lists
// return nSize - 2).
DWORD GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString,
                               DWORD nSize, LPCSTR lpFileName);
// The value's leading decimal number (with sign); nDefault when the key is missing
// or empty; 0 when the value does not start with a number.
UINT GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName);
// Sets the key, creating file and section as needed. lpString NULL deletes the
// key; lpKeyName NULL deletes the section. FALSE when the file cannot be written.
BOOL WritePrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString, LPCSTR lpFileName);

inline DWORD GetPrivateProfileString(LPCSTR app, LPCSTR key, LPCSTR def, LPSTR out, DWORD size, LPCSTR file)
{
    return GetPrivateProfileStringA(app, key, def, out, size, file);
}
inline UINT GetPrivateProfileInt(LPCSTR app, LPCSTR key, INT def, LPCSTR file)
{
    return GetPrivateProfileIntA(app, key, def, file);
}
inline BOOL WritePrivateProfileString(LPCSTR app, LPCSTR key, LPCSTR value, LPCSTR file)
{
    return WritePrivateProfileStringA(app, key, value, file);
}
