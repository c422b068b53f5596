#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// The engine's access to host files by GBK path ('\' or '/'), through the platform's
// path layer. Files are opened, used and closed; only a resource pack is held open by its
// source (ResourceEntry.h).

struct HostFileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using HostFilePtr = std::unique_ptr<FILE, HostFileCloser>;

// fopen of the mapped path; null on failure or when it is not a regular file (a FIFO, a
// device or a folder is refused without blocking).
HostFilePtr OpenHostFile(const char* path, const char* mode);
// The length of an open file, or -1.
int64_t GetHostFileLength(FILE* file);
// Reads exactly n bytes at `offset`; false on a failed seek or a short read.
bool ReadHostFileAt(FILE* file, uint64_t offset, void* buffer, size_t n);
// A block of n bytes for file data, or null when n is 0 or cannot be had: a hostile size
// is refused where it is read, never an exception.
std::unique_ptr<unsigned char[]> AllocFileBlock(uint64_t n);
// Whether a file or folder exists at the path.
bool HostPathExists(const char* path);
// Makes one folder; true when it was made.
bool CreateHostDirectory(const char* path);
// The GBK names of the files in a folder (sub-folders left out), sorted; names that have
// no GBK form are left out too.
std::vector<std::string> ListHostFolderFiles(const char* folder);
