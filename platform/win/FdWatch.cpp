#include "platform/win/FdWatch.h"

#include "platform/win/internal/ThreadState.h"
#include "platform/win/internal/WindowRegistry.h"

using namespace winimpl;

BOOL FdWatchAdd(int fd, DWORD dwEvents, HWND hWnd, UINT uMsg)
{
    std::shared_ptr<WindowRecord> rec = FindWindowRecord(hWnd);
    if (fd < 0 || !rec) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // An fd is watched by one thread at a time.
    std::shared_ptr<ThreadState> previous = FindWatchOwner(fd);
    if (previous && previous != rec->owner)
        previous->RemoveWatch(fd);
    if (!rec->owner->AddWatch(fd, dwEvents, hWnd, uMsg))
        return FALSE;
    NoteWatchOwner(fd, rec->owner);
    return TRUE;
}

BOOL FdWatchArm(int fd, DWORD dwEvents)
{
    std::shared_ptr<ThreadState> owner = FindWatchOwner(fd);
    return owner && owner->ChangeWatch(fd, dwEvents, 0) ? TRUE : FALSE;
}

BOOL FdWatchDisarm(int fd, DWORD dwEvents)
{
    std::shared_ptr<ThreadState> owner = FindWatchOwner(fd);
    return owner && owner->ChangeWatch(fd, 0, dwEvents) ? TRUE : FALSE;
}

BOOL FdWatchRemove(int fd)
{
    std::shared_ptr<ThreadState> owner = FindWatchOwner(fd);
    return owner && owner->RemoveWatch(fd) ? TRUE : FALSE;
}
