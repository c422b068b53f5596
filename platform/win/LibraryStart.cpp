/*
 * Gives every caller the same mutex, built on the first call.
 */
#include "platform/win/LibraryStart.h"

std::mutex& LibraryStartLock()
{
    static std::mutex lock;
    return lock;
}
