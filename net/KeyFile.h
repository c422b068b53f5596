#pragma once

#include <cstddef>
#include <cstdint>

// Key files: a key that both ends of a channel share is a setting, a file of exactly its
// size readable only by its owner, made from random bytes by the program that owns it.

// Reads exactly nSize bytes from the key file (GBK path). A missing, short or long file, one
// that is not a regular file (never waited on) or one that group or others may use is logged
// (never its bytes) and gives false; pKey is then left as it was.
bool ReadKeyFile(const char* pszPath, uint8_t* pKey, size_t nSize);
