/*
 * Holds the process-wide state behind the window messaging calls and joins its two halves. Startup
 * installs the sending half; the first exposed window starts the listening half, which is then
 * handed to the sender so that it knows this process's own handles. One mutex guards the set-up,
 * and an exit hook gives owed answers time to go out before the names are removed.
 */
#include "platform/ipc/Ipc.h"

#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <set>

#include "platform/ipc/IpcNames.h"
#include "platform/ipc/IpcRemote.h"
#include "platform/ipc/IpcServer.h"

using namespace ipcimpl;

namespace {

struct IpcState {
    std::mutex mutex;
    std::string folder;
    IpcRemote* remote = nullptr; // both live as long as the process
    IpcServer* server = nullptr;
    // Kept here as well as in the server, so that numbers accepted before the first ExposeWindow
    // reach the server when it starts.
    std::set<UINT> acceptedPosts;
};

IpcState& State()
{
    // Never deleted, so the exit hook and threads still running during exit can use it.
    static IpcState* state = new IpcState;
    return *state;
}

// Bounded: a message still queued for a thread that is ending is never handled.
constexpr DWORD kExitAnswerWaitMs = 500;

void RemoveNamesAtExit()
{
    if (IpcServer* server = State().server) {
        server->FlushAnswers(kExitAnswerWaitMs);
        server->RemoveNames();
    }
}

} // namespace

BOOL IpcStartup()
{
    IpcState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.remote != nullptr)
        return TRUE;
    s.folder = IpcFolder();
    if (s.folder.empty())
        return FALSE;
    SweepFolder(s.folder);
    s.remote = new IpcRemote(s.folder);
    SetRemoteWindowService(s.remote);
    return TRUE;
}

HWND ExposeWindow(HWND hWnd)
{
    // Must come before the lock below: IpcStartup takes the same mutex, which is not recursive.
    if (!IpcStartup())
        return nullptr;
    IpcState& s = State();
    IpcServer* server;
    {
        std::lock_guard lock(s.mutex);
        if (s.server == nullptr) {
            s.server = IpcServer::Start(s.folder, s.acceptedPosts);
            if (s.server == nullptr)
                return nullptr;
            s.remote->SetServer(s.server);
            std::atexit(RemoveNamesAtExit);
        }
        server = s.server;
    }
    return server->Expose(hWnd);
}

void IpcAcceptPosts(std::span<const UINT> messages)
{
    IpcState& s = State();
    std::lock_guard lock(s.mutex);
    s.acceptedPosts.insert(messages.begin(), messages.end());
    if (s.server != nullptr)
        s.server->AcceptPosts(s.acceptedPosts);
}

DWORD GetCopyDataSenderProcessId(const COPYDATASTRUCT* data)
{
    IpcServer* server;
    {
        std::lock_guard lock(State().mutex);
        server = State().server;
    }
    DWORD pid = server != nullptr ? server->SenderOf(data) : 0;
    return pid != 0 ? pid : static_cast<DWORD>(getpid());
}
