#pragma once
// Paths: the system names files in GBK with '\' or '/' separators; the file
// system here wants UTF-8 POSIX paths whose names match in case.

#include <string>

#include "platform/win/Gbk.h"
#include "platform/win/Sync.h"

// Maps a GBK path to a UTF-8 POSIX path: '\' and '/' separate components unless
// the byte is the trail of a double-byte character; empty components and "."
// drop out; each component that does not exist as spelled is replaced by the one
// entry of its folder that matches it without regard to ASCII case (the first in
// name order when several do); components past the first missing one stay as
// spelled, so new files can be named. A relative path stays relative.
// FALSE (out cleared) when the path is not valid GBK.
bool MapPath(LPCSTR gbkPath, std::string& posixPath);

// The program file as a GBK path with '\' separators (e.g. "\opt\vkbr\bin\vkbr"),
// so the Windows way of taking its folder (up to the last '\') works. Only
// hModule NULL is known. Cut to nSize - 1 bytes like Windows (returns nSize, sets
// ERROR_INSUFFICIENT_BUFFER); 0 on failure.
DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);
inline DWORD GetModuleFileName(HMODULE m, LPSTR out, DWORD size) { return GetModuleFileNameA(m, out, size); }

// The program file that GetModuleFileNameA reports, exactly as given, in place of the running
// one; null or "" restores the running program. Every layer's program folder follows it, so a
// test points them all at a folder of its own (tests/support/ProgramFolder.h).
void SetModuleFileNameOverride(LPCSTR gbkPath);

// The program folder as a GBK path ending in its last separator ("" on failure).
std::string GetProgramFolder();

// The folder of the running executable itself, whatever program the override names: a UTF-8
// POSIX path ending in '/' ("" on failure). The programs installed beside it are found there.
std::string GetExecutableFolder();

// The process's working folder as a GBK path with '\' separators and no trailing one (but
// the root's). Like Windows: the length without the terminator, or when nBufferLength is too
// small, the size the buffer needs with it; 0 (ERROR_PATH_NOT_FOUND) when the folder has no
// GBK name or is gone.
DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer);
inline DWORD GetCurrentDirectory(DWORD n, LPSTR out) { return GetCurrentDirectoryA(n, out); }

// Creates one folder (the one above must exist); FALSE when it exists already or cannot be
// made. The security attributes are not used.
BOOL CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);
inline BOOL CreateDirectory(LPCSTR p, LPSECURITY_ATTRIBUTES sa) { return CreateDirectoryA(p, sa); }

// Removes a file (not a folder); FALSE when it cannot be removed.
BOOL DeleteFileA(LPCSTR lpFileName);
inline BOOL DeleteFile(LPCSTR p) { return DeleteFileA(p); }
