#pragma once
// fopen of regular files only: a FIFO, a device or a folder under a file's name is refused
// at once instead of blocking the opener or feeding it endless bytes.

#include <cstdio>
#include <string>

// Like std::fopen(posixPath, mode) for the modes "r", "r+", "w", "w+", "a" and "a+" (each
// with or without 'b'); null when the path is not a regular file or cannot be opened. "w"
// truncates only once the file is known to be regular.
FILE* OpenRegularFile(const std::string& posixPath, const char* mode);
