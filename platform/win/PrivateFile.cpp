#include "platform/win/PrivateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/win/Path.h"

BOOL MakePrivateFile(LPCSTR gbkPath)
{
    std::string path;
    if (!gbkPath || !MapPath(gbkPath, path))
        return FALSE;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return FALSE;
    const bool ok = fchmod(fd, 0600) == 0;
    return close(fd) == 0 && ok;
}

BOOL CreatePrivateFile(LPCSTR gbkPath, const void* pData, DWORD nSize)
{
    std::string path;
    if (!gbkPath || !MapPath(gbkPath, path))
        return FALSE;
    // Written beside the target under a name of its own, then linked in: link never
    // replaces, so a file made meanwhile by another process wins and nobody reads a part.
    const std::string temp = path + ".new" + std::to_string(getpid());
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return FALSE;
    bool ok = fchmod(fd, 0600) == 0;
    const char* bytes = static_cast<const char*>(pData);
    for (DWORD done = 0; ok && done < nSize;) {
        const ssize_t n = write(fd, bytes + done, nSize - done);
        ok = n > 0;
        done += ok ? static_cast<DWORD>(n) : 0;
    }
    ok = fsync(fd) == 0 && ok;
    ok = close(fd) == 0 && ok;
    ok = ok && link(temp.c_str(), path.c_str()) == 0;
    unlink(temp.c_str());
    return ok ? TRUE : FALSE;
}
