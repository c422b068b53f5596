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

// The reading thread's state is kept for as long as the reader lives, so that a removal after
// the thread ended still finds it.
struct FdWaitReader {
    std::shared_ptr<ThreadState> thread;
    std::shared_ptr<WaitReader> reader;
};

namespace {

// The thread that owns hWnd, or thread dwThreadId when hWnd is null; null when none lives.
std::shared_ptr<ThreadState> ReadingThread(HWND hWnd, DWORD dwThreadId)
{
    if (!hWnd)
        return FindThread(dwThreadId);
    std::shared_ptr<WindowRecord> rec = FindWindowRecord(hWnd);
    return rec ? rec->owner : nullptr;
}

} // namespace

FdWaitReader* FdWaitReaderAdd(int fd, HWND hWnd, DWORD dwThreadId, FDWAITTAKEPROC take, FDWAITWOKEPROC woke,
                              void* pContext)
{
    std::shared_ptr<ThreadState> thread = ReadingThread(hWnd, dwThreadId);
    if (fd < 0 || !take || !woke || !thread) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto reader = std::make_shared<WaitReader>();
    reader->fd = fd;
    reader->take = take;
    reader->woke = woke;
    reader->context = pContext;
    if (!thread->AddWaitReader(reader))
        return nullptr;
    return new FdWaitReader{std::move(thread), std::move(reader)};
}

void FdWaitReaderRelease(FdWaitReader* pReader)
{
    if (pReader)
        pReader->thread->ReleaseWaitReader(pReader->reader);
}

void FdWaitReadersAskAgain(HWND hWnd, DWORD dwThreadId)
{
    // Each sleep of a message wait asks every reader first: a wake-up is all it takes.
    if (std::shared_ptr<ThreadState> thread = ReadingThread(hWnd, dwThreadId))
        thread->Wake();
}

void FdWaitReaderRemove(FdWaitReader* pReader)
{
    if (!pReader)
        return;
    pReader->thread->RemoveWaitReader(pReader->reader);
    delete pReader;
}
