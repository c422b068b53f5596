#pragma once
// The stand-ins' small text stores in the hall folder, read within a bound. They are replaced
// whole and durably (platform/win/DurableFile.h), so that a reader sees the old file or the
// new one, never a part.

#include <cstddef>
#include <functional>
#include <string>

// The file's bytes in text. A missing file reads as empty; false with a reason when it is
// no regular file (a FIFO is never waited on), cannot be read or holds over nMaxBytes.
bool ReadStoreFile(const std::string& gbkPath, size_t nMaxBytes, std::string& text, std::string& error);
// Each line of the file that is not blank, to take; false with "<path> line N is not <what>"
// at the first line take refuses, or with ReadStoreFile's reason.
bool ReadStoreLines(const std::string& gbkPath, size_t nMaxBytes, const char* what,
                    const std::function<bool(const std::string& line)>& take, std::string& error);
