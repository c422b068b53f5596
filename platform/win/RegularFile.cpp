/*
 * Opens a path without blocking, checks the type of what was opened, and only then hands the
 * descriptor to stdio as a FILE.
 */
#include "platform/win/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

FILE* OpenRegularFile(const std::string& posixPath, const char* mode)
{
    if (!mode || !*mode)
        return nullptr;
    const bool plus = std::strchr(mode, '+') != nullptr;
    int flags;
    switch (mode[0]) {
    case 'r':
        flags = plus ? O_RDWR : O_RDONLY;
        break;
    case 'w':
        // O_TRUNC is left out here: the file is emptied by the ftruncate below, after the type
        // check has passed.
        flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT;
        break;
    case 'a':
        flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
        break;
    default:
        return nullptr;
    }
    // O_NONBLOCK: opening a FIFO with no writer would wait for one.
    const int fd = open(posixPath.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    struct stat st;
    const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const int status = regular ? fcntl(fd, F_GETFL) : -1;
    // O_NONBLOCK was wanted for the open alone; it is cleared so that later reads and writes
    // behave as after fopen.
    if (!regular || status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0 ||
        (mode[0] == 'w' && ftruncate(fd, 0) != 0)) {
        close(fd);
        return nullptr;
    }
    FILE* file = fdopen(fd, mode);
    if (!file)
        close(fd);
    return file;
}
