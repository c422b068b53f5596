#pragma once
// Key files: a secret is read only from a regular file that no one but its owner may use.
// Other files from outside are read the same way, without the mode check: never blocking on a
// FIFO or device, never more than asked.

#include <cstddef>
#include <string>

enum class SecretFileResult {
    Read,       // bytes holds the file (at most maxBytes + 1 bytes, so a long file shows)
    Missing,    // no such file, or it cannot be opened
    NotRegular, // a FIFO, device, folder or the like
    Exposed,    // group or others have some permission on it: refused unread
};

SecretFileResult ReadSecretFile(const std::string& posixPath, size_t maxBytes, std::string& bytes,
                                unsigned* mode = nullptr);
// As ReadSecretFile, for a file that is no secret: any mode is read (never Exposed).
SecretFileResult ReadRegularFile(const std::string& posixPath, size_t maxBytes, std::string& bytes);
