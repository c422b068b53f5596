#pragma once
// The browser's host filter and the query helper, as free functions: the browser
// control checks every navigation with them, and signed addresses are made only
// for hosts they allow.
//
// The whitelist file is a sequence of 64-byte records, each a host name zero-filled
// to 64 bytes and enciphered with AES-128 (ECB) under the 16-byte key of the file
// WHITELIST_KEY_FILE (framework/protocol/HallRecords.h) beside it; an incomplete last record is ignored.

#include <string>
#include <vector>

#include "framework/protocol/HallRecords.h"
#include "platform/win/Types.h"

constexpr int WHITELIST_RECORD_SIZE = static_cast<int>(HALL_WHITELIST_RECORD_SIZE);

// The address, then "&" when it has a '?' or "?" otherwise, then the query; the
// address alone for an empty query.
std::string AppendQuery(const std::string& strAddress, const std::string& strQuery);

// Appends the hosts of the whitelist file (GBK path), lower-cased, to the list; the
// list's entry count, 0 when the file or its key cannot be read, when the file is not a regular
// file or holds over 4096 records.
int LoadWhitelist(const std::string& strWhitelistPath, std::vector<std::string>& list);

// 1 when the address may be opened: its host is an entry of the whitelist (read
// anew on every call), or is one label or more below an entry; "javascript:"
// addresses pass. The host is the text after an "http://" prefix up to the first
// '/', '?', '#' or '\'; it keeps its port; a host with user information is refused.
// Only "http://" is stripped, so https and other schemes are refused.
int IsUrlAllowed(LPCSTR lpszAddress, const std::string& strWhitelistPath);

// Whether the text begins with the lower-case ASCII prefix, ignoring the case of its letters.
bool StartsWithNoCase(const std::string& s, const char* prefix);
