#pragma once
// A thread's message queue and everything its loop waits on: the wake-up
// eventfd, posted and sent messages, the quit flag, timers and fd watches. The watches live in
// an epoll set, so another thread can disarm or arm one without waking the loop that sleeps on
// it; the owner's own changes reach the set only when it is about to sleep. A wait reader
// (FdWaitReaderAdd) joins the set for the sleeps of a message wait that hold its reading.

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/win/FdWatch.h"
#include "platform/win/Thread.h"
#include "platform/win/Timer.h"

struct pollfd;
struct epoll_event;

namespace winimpl {

class ThreadState;

// A message sent from one thread to a window of another, waited for by the sender.
struct SentMessage {
    enum : int { kQueued, kRunning, kDone, kWithdrawn };

    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::shared_ptr<ThreadState> sender;
    std::atomic<int> state{kQueued};
    LRESULT result = 0; // written before state becomes kDone
};

// A descriptor the thread reads in its message waits for someone else (FdWaitReaderAdd).
struct WaitReader {
    int fd;
    FDWAITTAKEPROC take;
    FDWAITWOKEPROC woke;
    void* context;
    // Held while a proc runs; once removed is set under it, the context is never touched again.
    std::mutex use;
    bool removed = false;
};

class ThreadState {
public:
    // A new state with a fresh id, registered so that posts to the id succeed.
    static std::shared_ptr<ThreadState> Create();
    ~ThreadState();
    ThreadState(const ThreadState&) = delete;
    ThreadState& operator=(const ThreadState&) = delete;

    DWORD Id() const { return m_id; }

    //---- any thread ----
    void Wake();
    // FALSE when the queue is closed (thread ended) or full.
    bool Post(const MSG& msg);
    bool EnqueueSent(const std::shared_ptr<SentMessage>& sent);
    // Takes back a sent message the owner has not started; true when it was withdrawn.
    bool Withdraw(SentMessage& sent);
    bool AddWatch(int fd, DWORD events, HWND hwnd, UINT message);
    bool HasWatch(int fd);
    bool ChangeWatch(int fd, DWORD arm, DWORD disarm);
    bool RemoveWatch(int fd);
    // False when the thread has ended.
    bool AddWaitReader(const std::shared_ptr<WaitReader>& reader);
    // The reader's fd leaves the set at once, and joins it again with the next sleep that holds it.
    void ReleaseWaitReader(const std::shared_ptr<WaitReader>& reader);
    // Out of the set at once; a proc that runs is waited for (never call from one).
    void RemoveWaitReader(const std::shared_ptr<WaitReader>& reader);

    //---- owning thread only ----
    // Handles every message sent to this thread so far; true when it handled any.
    bool HandleSentMessages();
    // One look at the queue in Win32 order (sent messages are handled on the way). A caller
    // that waits next (waitFollows) has its fds polled by that wait when nothing is queued.
    bool Retrieve(MSG* msg, HWND filter, UINT minMsg, UINT maxMsg, bool remove, bool waitFollows);
    // Anything waiting for the loop: sent or posted messages, quit, a due timer.
    bool HasInput();
    // Takes a pending wake-up without waiting (a read only when one was written).
    void DrainWake();
    // Sleeps until woken, a watched fd is ready (when withFds), or deadline.
    void WaitOnce(ULONGLONG deadline, bool withFds);
    // Sleeps until woken, fd is ready to read (or at its end or error), or deadline: true when
    // fd is ready.
    bool WaitReadable(int fd, ULONGLONG deadline);
    // Polls fds until one is ready or deadline passes on the tick clock (a step wakes
    // it): the number of ready descriptors, 0 at the deadline, -1 on an error.
    int PollUntil(std::vector<pollfd>& fds, ULONGLONG deadline);
    // When the earliest timer that the filter lets through is due (kNoDeadline when none).
    ULONGLONG NextTimerDue(HWND filter, UINT minMsg, UINT maxMsg);
    void PostQuit(int exitCode);
    UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
    bool KillTimer(HWND hwnd, UINT_PTR id);
    // Forgets the timers and fd watches of a destroyed window.
    void ForgetWindow(HWND hwnd);
    // The thread ends: closes the queue and releases every waiting sender.
    void Shutdown();

private:
    struct Timer {
        HWND hwnd;
        UINT_PTR id;
        UINT elapse;
        ULONGLONG due;
        TIMERPROC proc;
    };
    struct Watch {
        int fd;
        DWORD armed;
        HWND hwnd;
        UINT message;
        uint32_t listed = 0; // the events the epoll set asks of fd (0: not in the set)
    };
    // A wait reader in the epoll set, once listed; armed until a report takes its one shot.
    struct ReaderListing {
        std::shared_ptr<WaitReader> reader;
        bool listed = false;
        bool armed = false;
    };
    struct HeldRead {
        std::shared_ptr<WaitReader> reader;
        bool readable = false;
    };

    explicit ThreadState(DWORD id);
    bool PostLocked(const MSG& msg);
    // Sent or posted messages, quit or a due timer: what fd readiness found now queues behind.
    bool HasQueued();
    void PollFds(int timeoutMs, bool withFds);
    // Before a sleep of a message wait: the readers that hold their reading for it.
    std::vector<HeldRead> TakeWaitReads();
    // Under m_mutex: the set asks of each reader's fd for this sleep exactly when it is held;
    // false when one held could not be listed.
    bool ListWaitReaders(std::vector<HeldRead>& held);
    // Under m_mutex: a reader's fd reported; it is readable for this sleep when held.
    void NoteReaderReport(int fd, std::vector<HeldRead>& held);
    // Under m_mutex: the reader leaves the set.
    void UnlistReader(ReaderListing& l);
    // Under m_mutex: a watch's readiness becomes its message.
    void ReportWatch(const epoll_event& event);
    // After the sleep: each held reader reads what woke it and gives the reading back.
    static void GiveWaitReadsBack(std::vector<HeldRead>& held);
    // Under m_mutex: the epoll set asks of w.fd what w arms, and nothing once it arms nothing.
    void ListWatch(Watch& w);
    // Under m_mutex: a change from another thread goes to the set at once, while the owner
    // may sleep on it; the owner's waits for its next sleep, so its own re-arm costs nothing.
    void ListChanged(Watch& w);
    // Under m_mutex: the watch is going, out of the set first.
    void Unlist(Watch& w);
    // Sleeps on the wake-up word alone (nothing to poll): cheaper to enter and to wake.
    void Park(int timeoutMs);
    // The wake-up descriptor polled readable: its count is read whatever the flag says.
    void TakeWake();
    static void Complete(SentMessage& sent, LRESULT result);

    const DWORD m_id;
    int m_wakeFd;
    int m_epollFd; // the wake-up descriptor and the listed watches
    // 1 from the first Wake since the last drain: later wakes and empty drains cost no
    // syscall. Also the futex word a parked owner sleeps on.
    std::atomic<uint32_t> m_wakePending{0};
    std::atomic<bool> m_wakeWritten{false}; // the pending wake-up wrote the descriptor
    std::atomic<bool> m_parked{false};      // the owner sleeps in Park, not in poll
    std::mutex m_mutex;
    bool m_closed = false;
    std::deque<MSG> m_posted;
    std::deque<std::shared_ptr<SentMessage>> m_sent;
    bool m_quit = false;
    int m_quitCode = 0;
    std::vector<Timer> m_timers;
    UINT_PTR m_nextThreadTimerId = 0x7FF0;
    std::vector<Watch> m_watches;
    std::vector<ReaderListing> m_waitReaders;
};

// The calling thread's state, made on first use.
ThreadState& CurrentThread();
std::shared_ptr<ThreadState> CurrentThreadShared();
std::shared_ptr<ThreadState> FindThread(DWORD id);
// Runs on a new thread before its routine: the state made for it by CreateThread.
void BindCurrentThread(std::shared_ptr<ThreadState> state);
// A state made for a thread that could not be started.
void AbandonThread(const std::shared_ptr<ThreadState>& state);
// Runs when the thread ends: its windows die, its queue closes.
void FinishCurrentThread();
void WakeAllThreads();
// The state whose watch has fd, or null.
std::shared_ptr<ThreadState> FindWatchOwner(int fd);
// Records that owner now watches fd (FdWatchAdd), for FindWatchOwner.
void NoteWatchOwner(int fd, const std::shared_ptr<ThreadState>& owner);

} // namespace winimpl
