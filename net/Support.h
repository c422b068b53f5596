#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Small stateless helpers of the network library that every layer shares:
// paths, the program folder, hex text, random bytes and ids, the time, powers of two,
// the operating-system version probe, and the '|'-field and blank-trimming string helpers.
// Paths are GBK text with '\' or '/' separators, at most SUPPORT_MAX_PATH bytes with the terminator.

constexpr size_t SUPPORT_MAX_PATH = 260;

//---- Integers ----

// floor(log2 n); 0 for n < 2.
uint32_t IntLog2(uint32_t n);
// 2 to the power n; 1 for n < 1, 0 once it no longer fits in 32 bits (n > 31).
uint32_t IntPow2(int n);

//---- Strings ----

// Nothing when either pointer is null. nLen -1 copies the whole source with its terminator,
// otherwise exactly strncpy(pszDest, pszSrc, nLen).
void SafeStrCopy(char* pszDest, const char* pszSrc, int nLen);

// Appends two lower-case hex digits per byte.
void BytesToHex(const uint8_t* pBytes, size_t nCount, std::string& strOut);

// Removes leading and trailing ' ' in place; returns pszText (null stays null).
char* TrimSpaces(char* pszText);

// Cuts pszText in place at each '|' into at most nMax fields (empty fields count), storing each
// field's start in ppFields. When a '|' ends the nMax-th field, *ppRest points behind it, else
// *ppRest is null. A null text gives 0 fields. Returns the field count. ppRest may be null.
int SplitString(char* pszText, char** ppFields, int nMax, char** ppRest);

//---- Paths ----

// Part flags of GetPathPart.
constexpr uint32_t PATH_PART_DRIVE = 1;
constexpr uint32_t PATH_PART_DIR = 2; // with its trailing separator
constexpr uint32_t PATH_PART_FNAME = 4;
constexpr uint32_t PATH_PART_EXT = 8; // with its dot

// Writes the chosen parts of pszPath, in the order drive, directory, name, extension, into
// pszOut (SUPPORT_MAX_PATH bytes), which is emptied first. A path of SUPPORT_MAX_PATH bytes or
// more gives an empty output.
void GetPathPart(const char* pszPath, uint32_t dwParts, char* pszOut);

// With bWantDir non-zero true only for an existing directory, else only for an existing file
// that is not a directory.
bool PathExists(const char* pszPath, int bWantDir);

// The program folder (drive and directory of the program file, with its trailing separator)
// into pszDir (SUPPORT_MAX_PATH bytes). Returns 1.
int GetModuleDir(char* pszDir);

//---- Time and randomness ----

// Seconds since 1 January 1970.
int64_t GetNowTime();

// Fills the buffer with fresh random bytes, 16 at a time; false when the source fails,
// leaving the rest unfilled.
bool MakeRandomBytes(void* pBuffer, size_t nLength);

// Only when pszId (at least 31 bytes) holds the empty string: writes 30 random lower-case hex
// characters and returns true. An existing id is never replaced (false).
bool MakeRandomId(char* pszId);

//---- Operating system ----

// Version bits of the running system, probed once and cached. A value of at least
// OS_VERSION_NT_FAMILY means a system with connect-time queries on sockets.
constexpr uint32_t OS_VERSION_NT_FAMILY = 0x10;
bool GetOsVersionFlags(uint32_t* pdwFlags);
