#pragma once

#include <cstddef>
#include <cstdint>

// The packet-key table of the game connection: 4 rows of 128 bytes that both ends share. It is
// a setting, not part of the program: the key file PACKET_KEY_FILE in the program folder,
// readable only by its owner (the build creates one from random bytes when it is missing).

constexpr size_t PACKET_KEY_ROWS = 4;
constexpr size_t PACKET_KEY_ROW_SIZE = 128;
constexpr size_t PACKET_KEY_TABLE_SIZE = PACKET_KEY_ROWS * PACKET_KEY_ROW_SIZE;
extern const char PACKET_KEY_FILE[]; // "netkeys.dat"

// Reads the table from a key file (GBK path; null: PACKET_KEY_FILE in the program folder).
// A missing, short or long file, and one that group or others may use (refused unread), is
// logged and leaves the table as it was. Thread-safe.
bool LoadPacketKeyTable(const char* pszPath = nullptr);
// Installs a table of PACKET_KEY_TABLE_SIZE bytes (tests use throwaway ones).
void SetPacketKeyTable(const uint8_t* pTable);
// Row nRow of the table, loading the program folder's key file on first use; null when no
// table could be had or the row is not 0 to 3. The bytes stay valid for the process.
const uint8_t* GetPacketKeyRow(int nRow);
