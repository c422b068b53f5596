#pragma once

#include <cstdint>

// The library log: one process-wide daily text file in the program folder,
// "<name><yyyymmdd>.log", one line per entry, each starting with the local date and time.
// Any thread may write. Entries written before LogInit or after LogExit are dropped.

// Flag bits of the log; no other bit has an effect.
constexpr uint32_t LOG_FLAG_CRLF = 0x8;     // the entry ends with "\r\n"
constexpr uint32_t LOG_FLAG_FILE = 0x80000; // the entry is appended to the daily file
constexpr uint32_t LOG_DEFAULT_FLAGS = 0x80008;
constexpr int LOG_MAX_TEXT = 3999; // longer entries are cut here

// Opens the log. A null name keeps the stored one (initially "QRWLog"; it must be shorter
// than 260 bytes), flags 0 keep the stored flag word (initially LOG_DEFAULT_FLAGS).
void LogInit(const char* pszName, uint32_t dwFlags);

// Closes the log; later entries are dropped until the next LogInit.
void LogExit();

// printf-style entry. Never fails visibly: an entry that cannot be written is lost.
void LogPrintf(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));
