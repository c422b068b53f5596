#include "platform/win/FdWatch.h"

#include "platform/win/internal/ThreadState.h"
#include "platform/win/internal/WindowRegistry.h"

#include <atomic>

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

BOOL FdWatchLend(int fd, DWORD dwThreadId, FDREADPROC proc, void* pContext)
{
    static std::atomic<uint64_t> s_nextLoan{0};
    std::shared_ptr<ThreadState> home = FindWatchOwner(fd);
    std::shared_ptr<ThreadState> borrower = FindThread(dwThreadId);
    if (!home || !borrower || home == borrower || !proc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const uint64_t serial = ++s_nextLoan;
    // The watch first: a borrower that sleeps before it knows of the loan lends nothing.
    if (!home->SetLoan(fd, borrower, serial))
        return FALSE;
    if (!borrower->AddLoan(fd, serial, home, proc, pContext)) {
        home->EndLoan(fd, serial);
        return FALSE;
    }
    return TRUE;
}

void FdWatchUnlend(int fd, DWORD dwThreadId)
{
    // The borrower first: the watch hears nothing of what a proc still running reads.
    if (std::shared_ptr<ThreadState> borrower = FindThread(dwThreadId))
        borrower->ForgetLoans(fd);
    if (std::shared_ptr<ThreadState> home = FindWatchOwner(fd))
        home->EndLoan(fd, 0);
}
