#include "platform/win/internal/ThreadState.h"

#include <linux/futex.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>

#include "platform/win/FdWatch.h"
#include "platform/win/KeyboardState.h"
#include "platform/win/internal/TickSource.h"
#include "platform/win/internal/WindowRegistry.h"

namespace winimpl {
namespace {

// As Win32: a queue holds at most this many posted messages.
constexpr size_t kMaxPosted = 10000;

struct Registry {
    std::mutex mutex;
    std::map<DWORD, std::shared_ptr<ThreadState>> threads;
    DWORD nextId = 1;
    // Who last took each fd's watch, so that re-arming a socket after each receive asks one
    // thread instead of all; an entry whose thread dropped the watch since is checked away.
    std::map<int, std::weak_ptr<ThreadState>> watchOwners;
};

// Never destroyed: threads may end after static destruction began.
Registry& TheRegistry()
{
    static Registry* registry = new Registry;
    return *registry;
}

struct Binding {
    std::shared_ptr<ThreadState> state;
    ~Binding()
    {
        if (state)
            FinishCurrentThread();
    }
};
thread_local Binding t_binding;

bool InFilter(const MSG& m, HWND filter, UINT minMsg, UINT maxMsg)
{
    if (filter == reinterpret_cast<HWND>(static_cast<intptr_t>(-1))) {
        if (m.hwnd != nullptr)
            return false;
    } else if (filter != nullptr && m.hwnd != filter) {
        return false;
    }
    return (minMsg == 0 && maxMsg == 0) || (m.message >= minMsg && m.message <= maxMsg);
}

DWORD ReadyBits(uint32_t events)
{
    DWORD bits = 0;
    if (events & EPOLLIN)
        bits |= FDW_READ;
    if (events & EPOLLOUT)
        bits |= FDW_WRITE;
    if (events & EPOLLERR)
        bits |= FDW_ERROR;
    if (events & EPOLLHUP)
        bits |= FDW_HANGUP;
    if (events & EPOLLRDHUP)
        bits |= FDW_READ_HUP;
    return bits;
}

uint32_t EpollEvents(DWORD armed)
{
    return ((armed & FDW_READ) ? EPOLLIN | EPOLLRDHUP : 0u) | ((armed & FDW_WRITE) ? EPOLLOUT : 0u);
}

// Readiness reports one wait takes at most; more stay ready for the next.
constexpr int kMaxReports = 16;

// A wait reader's entry in the epoll set carries its fd with this bit, a watch's fd alone.
constexpr uint64_t kReaderTag = uint64_t{1} << 32;

} // namespace

std::shared_ptr<ThreadState> ThreadState::Create()
{
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    std::shared_ptr<ThreadState> state(new ThreadState(r.nextId++));
    r.threads.emplace(state->Id(), state);
    return state;
}

ThreadState::ThreadState(DWORD id)
    : m_id(id), m_wakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), m_epollFd(epoll_create1(EPOLL_CLOEXEC))
{
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = m_wakeFd;
    if (m_epollFd >= 0 && m_wakeFd >= 0)
        epoll_ctl(m_epollFd, EPOLL_CTL_ADD, m_wakeFd, &ev);
}

ThreadState::~ThreadState()
{
    if (m_epollFd >= 0)
        close(m_epollFd);
    if (m_wakeFd >= 0)
        close(m_wakeFd);
}

void ThreadState::Wake()
{
    // The owner thread is running, not polling, and looks at its queue, timers
    // and watches again before it next sleeps: only other threads need the write.
    if (t_binding.state.get() == this)
        return;
    // Sequentially consistent with Park's flag and test: either the owner sees the word set
    // before it sleeps, or this sees it parked and wakes the futex.
    if (m_wakePending.exchange(1) != 0)
        return; // an earlier wake-up stands until the owner drains it
    if (m_parked.load()) {
        syscall(SYS_futex, &m_wakePending, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
        return;
    }
    m_wakeWritten.store(true);
    uint64_t one = 1;
    // EAGAIN means the counter is already non-zero: the wake-up stands.
    [[maybe_unused]] ssize_t n = write(m_wakeFd, &one, sizeof one);
}

void ThreadState::DrainWake()
{
    if (m_wakePending.exchange(0) != 0 && m_wakeWritten.exchange(false))
        TakeWake();
}

void ThreadState::TakeWake()
{
    // A count written after the flag was taken is left over; the next poll sees it and
    // comes here again, so no wake-up is lost, at worst one is early.
    m_wakePending.store(0);
    m_wakeWritten.store(false);
    uint64_t value;
    [[maybe_unused]] ssize_t n = read(m_wakeFd, &value, sizeof value);
}

void ThreadState::Park(int timeoutMs)
{
    m_parked.store(true);
    if (m_wakePending.load() == 0) {
        timespec wait{timeoutMs / 1000, (timeoutMs % 1000) * 1000000L};
        // Returns at once when a Wake set the word after the test.
        syscall(SYS_futex, &m_wakePending, FUTEX_WAIT_PRIVATE, 0, timeoutMs < 0 ? nullptr : &wait, nullptr, 0);
    }
    m_parked.store(false);
}

bool ThreadState::PostLocked(const MSG& msg)
{
    if (m_closed || m_posted.size() >= kMaxPosted)
        return false;
    m_posted.push_back(msg);
    return true;
}

bool ThreadState::Post(const MSG& msg)
{
    {
        std::lock_guard lock(m_mutex);
        if (!PostLocked(msg))
            return false;
    }
    Wake();
    return true;
}

bool ThreadState::EnqueueSent(const std::shared_ptr<SentMessage>& sent)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_closed)
            return false;
        m_sent.push_back(sent);
    }
    Wake();
    return true;
}

bool ThreadState::Withdraw(SentMessage& sent)
{
    std::lock_guard lock(m_mutex);
    auto it = std::find_if(m_sent.begin(), m_sent.end(), [&](const auto& s) { return s.get() == &sent; });
    if (it == m_sent.end())
        return false;
    sent.state.store(SentMessage::kWithdrawn, std::memory_order_release);
    m_sent.erase(it);
    return true;
}

void ThreadState::Complete(SentMessage& sent, LRESULT result)
{
    sent.result = result;
    sent.state.store(SentMessage::kDone, std::memory_order_release);
    sent.sender->Wake();
}

bool ThreadState::HandleSentMessages()
{
    bool handled = false;
    for (;;) {
        std::shared_ptr<SentMessage> sent;
        {
            std::lock_guard lock(m_mutex);
            if (m_sent.empty())
                return handled;
            sent = std::move(m_sent.front());
            m_sent.pop_front();
            sent->state.store(SentMessage::kRunning, std::memory_order_release);
        }
        Complete(*sent, CallOwnWindowProc(sent->hwnd, sent->message, sent->wParam, sent->lParam));
        handled = true;
    }
}

bool ThreadState::HasQueued()
{
    std::lock_guard lock(m_mutex);
    if (!m_sent.empty() || !m_posted.empty() || m_quit)
        return true;
    const ULONGLONG now = TickNow();
    return std::any_of(m_timers.begin(), m_timers.end(), [&](const Timer& t) { return t.due <= now; });
}

bool ThreadState::Retrieve(MSG* msg, HWND filter, UINT minMsg, UINT maxMsg, bool remove, bool waitFollows)
{
    HandleSentMessages();
    // With nothing queued the look would find only what the wait's own poll finds at once,
    // one system call later.
    if (!waitFollows || HasQueued())
        PollFds(0, true);
    std::lock_guard lock(m_mutex);
    for (auto it = m_posted.begin(); it != m_posted.end();) {
        if (it->hwnd != nullptr && !IsLiveWindow(it->hwnd)) {
            it = m_posted.erase(it); // its window died with the message queued
            continue;
        }
        if (InFilter(*it, filter, minMsg, maxMsg)) {
            *msg = *it;
            if (remove) {
                m_posted.erase(it);
                NoteRetrievedMessage(*msg);
            }
            return true;
        }
        ++it;
    }
    const bool threadFilter = filter == nullptr || filter == reinterpret_cast<HWND>(static_cast<intptr_t>(-1));
    MSG quit{nullptr, WM_QUIT, static_cast<WPARAM>(m_quitCode), 0, static_cast<DWORD>(TickNow()), {0, 0}};
    if (m_quit && threadFilter && InFilter(quit, filter, minMsg, maxMsg)) {
        *msg = quit;
        if (remove)
            m_quit = false;
        return true;
    }
    const ULONGLONG now = TickNow();
    Timer* due = nullptr;
    for (Timer& t : m_timers) {
        MSG m{t.hwnd, WM_TIMER, 0, 0, 0, {0, 0}};
        if (t.due <= now && InFilter(m, filter, minMsg, maxMsg) && (due == nullptr || t.due < due->due))
            due = &t;
    }
    if (due == nullptr)
        return false;
    *msg = MSG{due->hwnd, WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->proc), static_cast<DWORD>(now), {0, 0}};
    if (remove)
        due->due = now + due->elapse;
    return true;
}

bool ThreadState::HasInput()
{
    PollFds(0, true);
    return HasQueued();
}

ULONGLONG ThreadState::NextTimerDue(HWND filter, UINT minMsg, UINT maxMsg)
{
    std::lock_guard lock(m_mutex);
    ULONGLONG next = kNoDeadline;
    for (const Timer& t : m_timers) {
        if (InFilter(MSG{t.hwnd, WM_TIMER, 0, 0, 0, {0, 0}}, filter, minMsg, maxMsg))
            next = std::min(next, t.due);
    }
    return next;
}

void ThreadState::WaitOnce(ULONGLONG deadline, bool withFds)
{
    NoteParked(deadline);
    PollFds(PollTimeoutUntil(deadline), withFds);
}

bool ThreadState::WaitReadable(int fd, ULONGLONG deadline)
{
    NoteParked(deadline);
    // Not parked: a Wake writes the descriptor, which this poll hears.
    pollfd fds[] = {{fd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
    // A standing wake-up may have left the descriptor empty (see PollFds): look, not sleep.
    int n = poll(fds, 2, m_wakePending.load() != 0 ? 0 : PollTimeoutUntil(deadline));
    if (n <= 0)
        return false;
    if (fds[1].revents != 0)
        TakeWake();
    return fds[0].revents != 0;
}

int ThreadState::PollUntil(std::vector<pollfd>& fds, ULONGLONG deadline)
{
    std::vector<pollfd> all(fds);
    all.push_back({m_wakeFd, POLLIN, 0});
    for (;;) {
        DrainWake();
        const bool due = deadline != kNoDeadline && TickNow() >= deadline;
        if (!due)
            NoteParked(deadline);
        int n = poll(all.data(), all.size(), due ? 0 : PollTimeoutUntil(deadline));
        if (n < 0 && errno != EINTR)
            return -1;
        if (n > 0 && all.back().revents != 0)
            TakeWake();
        int ready = 0;
        for (size_t i = 0; i < fds.size(); ++i) {
            fds[i].revents = n > 0 ? all[i].revents : 0;
            ready += fds[i].revents != 0;
        }
        if (ready > 0 || due)
            return ready;
    }
}

void ThreadState::ListWatch(Watch& w)
{
    const uint32_t want = EpollEvents(w.armed);
    if (want == w.listed)
        return;
    epoll_event ev{};
    ev.events = want;
    ev.data.fd = w.fd;
    const int op = w.listed == 0 ? EPOLL_CTL_ADD : want == 0 ? EPOLL_CTL_DEL : EPOLL_CTL_MOD;
    if (epoll_ctl(m_epollFd, op, w.fd, &ev) != 0 && want != 0) {
        // A descriptor closed and opened again under the same number left the set, or an
        // earlier registration of the number stands.
        if (errno == EEXIST)
            epoll_ctl(m_epollFd, EPOLL_CTL_MOD, w.fd, &ev);
        else if (errno == ENOENT)
            epoll_ctl(m_epollFd, EPOLL_CTL_ADD, w.fd, &ev);
    }
    w.listed = want;
}

void ThreadState::ListChanged(Watch& w)
{
    if (t_binding.state.get() != this)
        ListWatch(w);
}

void ThreadState::PollFds(int timeoutMs, bool withFds)
{
    // Only a sleep of a message wait reads for others: a look hears of its own watches alone.
    std::vector<HeldRead> held;
    if (timeoutMs != 0 && withFds)
        held = TakeWaitReads();
    {
        std::lock_guard lock(m_mutex);
        // Without a watch a wait needs only the wake-up; a look finds nothing without an armed
        // one. A sleep stays in the set while there are watches: another thread may arm one.
        const bool armed = std::any_of(m_watches.begin(), m_watches.end(), [](const Watch& w) { return w.armed != 0; });
        if (!withFds || (m_watches.empty() && held.empty()) || (timeoutMs == 0 && !armed)) {
            if (timeoutMs == 0)
                return;
            withFds = false;
        } else if (timeoutMs != 0) {
            // About to sleep: what the owner disarmed leaves the set now, so that it cannot
            // wake the sleep; what it re-armed since the last sleep is still listed.
            for (Watch& w : m_watches)
                ListWatch(w);
            // A read held but not listed is heard of at once, so that it is given back.
            if (!ListWaitReaders(held))
                timeoutMs = 0;
        } else {
            // A look: what the owner armed since a sleep took it out joins the set; what it
            // disarmed stays listed until the next sleep, its reports dropped below.
            for (Watch& w : m_watches)
                if (EpollEvents(w.armed) & ~w.listed)
                    ListWatch(w);
        }
    }
    if (!withFds) {
        Park(timeoutMs);
        return;
    }
    // A wake-up that stands sends no more writes: a look that took its count while another
    // thread's wake-up set the flag again leaves the flag up and the descriptor empty, and a
    // sleep now would hear of no later wake-up. The loop drains the flag before it sleeps again.
    if (timeoutMs != 0 && m_wakePending.load() != 0)
        timeoutMs = 0;
    epoll_event events[kMaxReports];
    const int n = epoll_wait(m_epollFd, events, kMaxReports, timeoutMs);
    if (std::any_of(events, events + std::max(n, 0), [&](const epoll_event& e) { return e.data.fd == m_wakeFd; }))
        TakeWake();
    if (n > 0) {
        std::lock_guard lock(m_mutex);
        for (int i = 0; i < n; ++i) {
            if (events[i].data.u64 & kReaderTag)
                NoteReaderReport(static_cast<int>(events[i].data.u64 & ~kReaderTag), held);
            else if (events[i].data.fd != m_wakeFd)
                ReportWatch(events[i]);
        }
    }
    GiveWaitReadsBack(held);
}

void ThreadState::ReportWatch(const epoll_event& event)
{
    auto w = std::find_if(m_watches.begin(), m_watches.end(), [&](const Watch& x) { return x.fd == event.data.fd; });
    if (w == m_watches.end() || w->armed == 0)
        return; // removed or disarmed meanwhile, or disarmed and still listed
    DWORD ready = ReadyBits(event.events);
    DWORD report = (ready & w->armed) | (ready & (FDW_ERROR | FDW_HANGUP));
    if (report & FDW_READ)
        report |= ready & FDW_READ_HUP;
    if (report == 0)
        return;
    w->armed = (report & (FDW_ERROR | FDW_HANGUP)) ? 0 : (w->armed & ~report);
    MSG m{w->hwnd, w->message, static_cast<WPARAM>(w->fd), static_cast<LPARAM>(report), static_cast<DWORD>(TickNow()),
          {0, 0}};
    PostLocked(m);
}

std::vector<ThreadState::HeldRead> ThreadState::TakeWaitReads()
{
    std::vector<std::shared_ptr<WaitReader>> readers;
    {
        std::lock_guard lock(m_mutex);
        for (const ReaderListing& l : m_waitReaders)
            readers.push_back(l.reader);
    }
    std::vector<HeldRead> held;
    for (const std::shared_ptr<WaitReader>& r : readers) {
        std::lock_guard use(r->use);
        if (!r->removed && r->take(r->context))
            held.push_back({r, false});
    }
    return held;
}

bool ThreadState::ListWaitReaders(std::vector<HeldRead>& held)
{
    bool allListed = true;
    for (ReaderListing& l : m_waitReaders) {
        const bool want =
            std::any_of(held.begin(), held.end(), [&](const HeldRead& h) { return h.reader == l.reader; });
        if (want == l.armed)
            continue; // an armed listing whose shot did not go off is still level-triggered
        if (!want) {
            // Out, since even an entry that asks for nothing would still report a hang-up.
            UnlistReader(l);
            continue;
        }
        epoll_event ev{};
        ev.data.u64 = kReaderTag | static_cast<uint32_t>(l.reader->fd);
        // One shot: the report that wakes this sleep takes it, and the next sleep that holds
        // the reading arms it again, level-triggered, so bytes already waiting report at once.
        ev.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
        l.armed = epoll_ctl(m_epollFd, l.listed ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, l.reader->fd, &ev) == 0;
        l.listed = l.armed;
        allListed = allListed && l.armed;
    }
    return allListed;
}

void ThreadState::NoteReaderReport(int fd, std::vector<HeldRead>& held)
{
    for (ReaderListing& l : m_waitReaders)
        if (l.reader->fd == fd)
            l.armed = false;
    for (HeldRead& h : held)
        if (h.reader->fd == fd)
            h.readable = true;
}

void ThreadState::GiveWaitReadsBack(std::vector<HeldRead>& held)
{
    for (HeldRead& h : held) {
        std::lock_guard use(h.reader->use);
        if (!h.reader->removed)
            h.reader->woke(h.reader->context, h.readable ? TRUE : FALSE);
    }
}

bool ThreadState::AddWaitReader(const std::shared_ptr<WaitReader>& reader)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_closed)
            return false;
        m_waitReaders.push_back({reader, false, false});
    }
    Wake(); // a thread asleep without watches sleeps on its wake-up word, not in the set
    return true;
}

void ThreadState::ReleaseWaitReader(const std::shared_ptr<WaitReader>& reader)
{
    std::lock_guard lock(m_mutex);
    for (ReaderListing& l : m_waitReaders)
        if (l.reader == reader)
            UnlistReader(l);
}

void ThreadState::RemoveWaitReader(const std::shared_ptr<WaitReader>& reader)
{
    {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_waitReaders, [&](ReaderListing& l) {
            if (l.reader != reader)
                return false;
            UnlistReader(l);
            return true;
        });
    }
    std::lock_guard use(reader->use);
    reader->removed = true;
}

void ThreadState::UnlistReader(ReaderListing& l)
{
    if (l.listed)
        epoll_ctl(m_epollFd, EPOLL_CTL_DEL, l.reader->fd, nullptr);
    l.listed = l.armed = false;
}

void ThreadState::PostQuit(int exitCode)
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
        m_quitCode = exitCode;
    }
    Wake();
}

UINT_PTR ThreadState::SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    if (elapse == 0)
        elapse = 1;
    std::lock_guard lock(m_mutex);
    if (hwnd != nullptr && id == 0)
        id = 1;
    auto it = std::find_if(m_timers.begin(), m_timers.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == id && id != 0; });
    const ULONGLONG due = TickNow() + elapse;
    if (it != m_timers.end()) {
        *it = Timer{hwnd, id, elapse, due, proc};
        return id;
    }
    if (hwnd == nullptr) {
        do {
            id = ++m_nextThreadTimerId;
        } while (id == 0 || std::any_of(m_timers.begin(), m_timers.end(),
                                        [&](const Timer& t) { return t.hwnd == nullptr && t.id == id; }));
    }
    m_timers.push_back(Timer{hwnd, id, elapse, due, proc});
    return id;
}

bool ThreadState::KillTimer(HWND hwnd, UINT_PTR id)
{
    std::lock_guard lock(m_mutex);
    auto it =
        std::find_if(m_timers.begin(), m_timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == m_timers.end())
        return false;
    m_timers.erase(it);
    return true;
}

bool ThreadState::AddWatch(int fd, DWORD events, HWND hwnd, UINT message)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_closed)
            return false;
        Watch w{fd, events & (FDW_READ | FDW_WRITE), hwnd, message};
        auto it = std::find_if(m_watches.begin(), m_watches.end(), [&](const Watch& x) { return x.fd == fd; });
        if (it != m_watches.end()) {
            w.listed = it->listed;
            *it = w;
        } else {
            m_watches.push_back(w);
            it = m_watches.end() - 1;
        }
        ListWatch(*it);
    }
    Wake(); // an owner without watches sleeps on the wake-up word alone
    return true;
}

bool ThreadState::HasWatch(int fd)
{
    std::lock_guard lock(m_mutex);
    return std::any_of(m_watches.begin(), m_watches.end(), [&](const Watch& x) { return x.fd == fd; });
}

bool ThreadState::ChangeWatch(int fd, DWORD arm, DWORD disarm)
{
    std::lock_guard lock(m_mutex);
    auto it = std::find_if(m_watches.begin(), m_watches.end(), [&](const Watch& x) { return x.fd == fd; });
    if (it == m_watches.end())
        return false;
    it->armed = (it->armed | (arm & (FDW_READ | FDW_WRITE))) & ~disarm;
    // The owner, if it sleeps, sleeps in the epoll set, which hears the change by itself.
    ListChanged(*it);
    return true;
}

void ThreadState::Unlist(Watch& w)
{
    w.armed = 0;
    ListWatch(w);
}

bool ThreadState::RemoveWatch(int fd)
{
    std::lock_guard lock(m_mutex);
    auto it = std::find_if(m_watches.begin(), m_watches.end(), [&](const Watch& x) { return x.fd == fd; });
    if (it == m_watches.end())
        return false;
    // Out of the set before the fd closes; a sleeping owner no longer hears of it.
    Unlist(*it);
    m_watches.erase(it);
    return true;
}

void ThreadState::ForgetWindow(HWND hwnd)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_timers, [&](const Timer& t) { return t.hwnd == hwnd; });
    std::erase_if(m_watches, [&](Watch& w) {
        if (w.hwnd != hwnd)
            return false;
        Unlist(w);
        return true;
    });
}

void ThreadState::Shutdown()
{
    std::deque<std::shared_ptr<SentMessage>> sent;
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        sent.swap(m_sent);
        m_posted.clear();
        m_timers.clear();
        for (Watch& w : m_watches)
            Unlist(w);
        m_watches.clear();
        for (ReaderListing& l : m_waitReaders)
            UnlistReader(l);
        m_waitReaders.clear();
    }
    for (auto& s : sent) {
        s->state.store(SentMessage::kRunning, std::memory_order_release);
        Complete(*s, 0);
    }
}

ThreadState& CurrentThread()
{
    if (!t_binding.state)
        t_binding.state = ThreadState::Create();
    return *t_binding.state;
}

std::shared_ptr<ThreadState> CurrentThreadShared()
{
    CurrentThread();
    return t_binding.state;
}

std::shared_ptr<ThreadState> FindThread(DWORD id)
{
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.threads.find(id);
    return it == r.threads.end() ? nullptr : it->second;
}

void BindCurrentThread(std::shared_ptr<ThreadState> state) { t_binding.state = std::move(state); }

void AbandonThread(const std::shared_ptr<ThreadState>& state)
{
    state->Shutdown();
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.threads.erase(state->Id());
}

void FinishCurrentThread()
{
    std::shared_ptr<ThreadState> state = std::move(t_binding.state);
    if (!state)
        return;
    ForgetThreadWindows(state->Id());
    AbandonThread(state);
}

void WakeAllThreads()
{
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    for (auto& [id, state] : r.threads)
        state->Wake();
}

std::shared_ptr<ThreadState> FindWatchOwner(int fd)
{
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.watchOwners.find(fd);
    if (it == r.watchOwners.end())
        return nullptr;
    std::shared_ptr<ThreadState> state = it->second.lock();
    if (state && state->HasWatch(fd))
        return state;
    r.watchOwners.erase(it);
    return nullptr;
}

void NoteWatchOwner(int fd, const std::shared_ptr<ThreadState>& owner)
{
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.watchOwners[fd] = owner;
}

} // namespace winimpl
