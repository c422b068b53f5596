#pragma once

#include "platform/win/Types.h"

#include <cstddef>
#include <memory>
#include <string>

// Whole-file reading and writing, the program folder and folder creation.
// Paths are GBK with '\' or '/'; the platform's path layer maps them to the host.

// The program folder with its trailing separator, in one shared buffer that each call
// overwrites.
const char* GetModuleFolder();

// The program folder followed by `name` (at most 259 bytes in all) in one shared buffer:
// each call overwrites the result of the one before.
const char* MakeModulePath(const char* name);

// The whole file in a new block of size + 1 bytes, the last one 0; `size` gets the data
// size. Null for an empty path, a file that cannot be read (logged as "文件%s 打开失败!") or
// one longer than maxSize (told by its length, before anything is read).
std::unique_ptr<BYTE[]> ReadWholeFile(const char* path, DWORD* size, DWORD maxSize = 0xFFFFFFFE);

// Creates or empties the file and writes `size` bytes as one block: 1 when the block was
// written, else 0 (so a size of 0 reports 0 and leaves an empty file).
int WriteWholeFile(const char* path, const void* data, DWORD size);

// Whether the path names an existing file or folder.
bool FileExists(const char* path);

// FileExists(MakeModulePath(name)).
bool ModuleFileExists(const char* name);

// Tests every level of `path` from its second component on and, with `create` set, makes
// each missing one. A missing level without `create`, or a level that cannot be made
// (shown as "Build   Directory<level>   Fail!"), gives false.
bool BuildDirectory(std::string path, BOOL create);
