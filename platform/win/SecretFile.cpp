/*
 * Opens a file without blocking, checks its type and, for secrets, its permission bits on that
 * same descriptor, then reads from it, so the file checked is the file read.
 */
#include "platform/win/SecretFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

SecretFileResult ReadFileOf(const std::string& posixPath, size_t maxBytes, std::string& bytes, bool ownerOnly,
                            unsigned* mode)
{
    bytes.clear();
    const int fd = open(posixPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return SecretFileResult::Missing;
    struct stat st;
    SecretFileResult result = SecretFileResult::Read;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        result = SecretFileResult::NotRegular;
    else if (ownerOnly && (st.st_mode & (S_IRWXG | S_IRWXO)))
        result = SecretFileResult::Exposed;
    if (mode)
        *mode = static_cast<unsigned>(st.st_mode & 07777);
    if (result == SecretFileResult::Read) {
        // One byte more than allowed: with maxBytes 32, a 40-byte file gives 33 bytes, which tells
        // the caller that it is too long.
        bytes.resize(maxBytes + 1);
        size_t done = 0;
        // A read may return less than asked, so it repeats until the buffer is full or read gives
        // 0 or an error.
        for (ssize_t n; done < bytes.size() && (n = read(fd, &bytes[done], bytes.size() - done)) > 0;)
            done += static_cast<size_t>(n);
        bytes.resize(done);
    }
    close(fd);
    return result;
}

} // namespace

SecretFileResult ReadSecretFile(const std::string& posixPath, size_t maxBytes, std::string& bytes, unsigned* mode)
{
    return ReadFileOf(posixPath, maxBytes, bytes, true, mode);
}

SecretFileResult ReadRegularFile(const std::string& posixPath, size_t maxBytes, std::string& bytes)
{
    return ReadFileOf(posixPath, maxBytes, bytes, false, nullptr);
}
