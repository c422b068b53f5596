#include "tests/support/BoundChild.h"

#include "platform/win/internal/Spawn.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

extern char** environ;

namespace qrwtest {
namespace {

// The kernel sends a child its parent's death signal when the thread that forked it ends, not
// the process: the forks come from this one thread, which lives as long as the process.
class ForkingThread {
public:
    ForkingThread()
    {
        std::thread([this] { Serve(); }).detach();
    }

    pid_t Fork(const std::function<pid_t()>& fork)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_request == nullptr; });
        pid_t pid = -1;
        bool bDone = false;
        m_request = &fork;
        m_pResult = &pid;
        m_pDone = &bDone;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return bDone; });
        return pid;
    }

private:
    void Serve()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [&] { return m_request != nullptr; });
            *m_pResult = (*m_request)();
            *m_pDone = true;
            m_request = nullptr;
            m_changed.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    const std::function<pid_t()>* m_request = nullptr;
    pid_t* m_pResult = nullptr;
    bool* m_pDone = nullptr;
};

ForkingThread& Forker()
{
    // Never freed: the thread serves until the process ends.
    static ForkingThread* forker = new ForkingThread;
    return *forker;
}

} // namespace

pid_t StartBoundChild(const std::vector<std::string>& args, const ChildStreams& streams,
                      const std::vector<std::string>* pEnvironment, int keepFd)
{
    std::vector<std::string> texts = args;
    std::vector<std::string> environment = pEnvironment ? *pEnvironment : std::vector<std::string>();
    std::vector<char*> argv = winimpl::CStringPointers(texts);
    std::vector<char*> envp = winimpl::CStringPointers(environment);
    char** const childEnvironment = pEnvironment ? envp.data() : environ;
    if (argv.size() < 2)
        return -1;
    // Made before the fork: the child calls only what is safe between fork and exec. The
    // failed pipe carries the exec's errno; its end without a word is the exec's success.
    int failed[2];
    const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (devNull < 0)
        return -1;
    if (pipe2(failed, O_CLOEXEC) != 0) {
        close(devNull);
        return -1;
    }
    const int sources[3] = {streams.in >= 0 ? streams.in : devNull, streams.out >= 0 ? streams.out : devNull,
                            streams.err >= 0 ? streams.err : devNull};
    const pid_t parent = getpid();
    const pid_t pid = Forker().Fork([&]() -> pid_t {
        const pid_t child = fork();
        if (child != 0)
            return child;
        sigset_t none;
        sigemptyset(&none);
        int error = 0;
        // The parent may have gone before the signal was asked for: then nobody would send it.
        if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent ||
            sigprocmask(SIG_SETMASK, &none, nullptr) != 0)
            _exit(127);
        for (int fd = 0; fd <= 2; ++fd)
            if (dup2(sources[fd], fd) != fd)
                _exit(127);
        if (keepFd >= 0 && fcntl(keepFd, F_SETFD, 0) != 0)
            _exit(127);
        execve(argv[0], argv.data(), childEnvironment);
        error = errno;
        (void)!write(failed[1], &error, sizeof error);
        _exit(127);
    });
    close(devNull);
    close(failed[1]);
    int error = 0;
    const bool bExecFailed = pid > 0 && read(failed[0], &error, sizeof error) == static_cast<ssize_t>(sizeof error);
    close(failed[0]);
    if (bExecFailed) {
        waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

} // namespace qrwtest
