#pragma once

#include <cstddef>

// Splitting of GBK paths. A byte of 0x80 or more starts a double-byte character, whose
// second byte is never a separator, a dot or a letter to fold.

// Capacity of every output buffer below, as the callers size them.
constexpr size_t kEnginePathMax = 260;

// The file name part of a path: what follows its last '\' or '/' (a GBK trail byte is no separator).
const char* FindFileNamePart(const char* path);

// Turns 'A' to 'Z' into lower case in place, skipping the second byte of each GBK character.
void LowerAsciiInPlace(char* text);

// The extension with its dot, in lower case ("" when there is none); returns `out`.
char* GetLowerExtension(const char* path, char* out);

// The file name without folder and extension.
void GetFileTitlePart(const char* path, char* out);

// The file name followed by its extension, the extension in lower case.
void GetFileNamePart(const char* path, char* out);
