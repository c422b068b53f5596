/*
 * Starts a child process and turns its output into a list of lines that tests search and wait on.
 * A reader thread, started by the constructor, is alone in reading the output pipe: it appends
 * complete lines to m_lines under m_mutex and signals m_changed. The searching calls walk that
 * list and sleep in WaitForMore when it runs out, until a line, the end of the output or their
 * deadline comes. Lines are not removed: WaitAll marks them in m_taken, while NextStartingWith
 * moves m_next, so both can return the same line.
 */
#include "tests/support/ChildRun.h"

#include "tests/support/BoundChild.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qrwtest {

namespace {

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

std::vector<std::string> Environment(const ChildRun::Options& options)
{
    std::vector<std::string> environment = options.environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // The '=' stays in the name so that only whole names match: an own entry PATHS=x leaves
        // PATH=/bin in place, since it does not begin with PATH=.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        bool dropped = false;
        for (const std::string& prefix : options.dropPrefixes)
            dropped = dropped || StartsWith(name, prefix);
        for (const std::string& own : options.environment)
            dropped = dropped || StartsWith(own, name);
        if (!dropped)
            environment.push_back(entry);
    }
    return environment;
}

} // namespace

ChildRun::ChildRun(const std::vector<std::string>& args, const Options& options)
{
    int in[2] = {-1, -1}, out[2];
    if ((options.bInput && pipe2(in, O_CLOEXEC) != 0) || pipe2(out, O_CLOEXEC) != 0)
        return;
    // A child that outlived a test that died would run on, holding the test's standard error.
    const std::vector<std::string> environment = Environment(options);
    const pid_t pid =
        StartBoundChild(args, {options.bInput ? in[0] : -1, out[1], options.bErrorToOutput ? out[1] : 2}, &environment);
    m_pid = pid;
    if (options.bInput)
        close(in[0]);
    // With a copy of the writing end open here, the reader would never see the end of the output.
    // After a failed start nobody holds that end, so the reader finishes at once.
    close(out[1]);
    m_in = in[1];
    m_out = out[0];
    if (pipe2(m_stop, O_CLOEXEC) != 0) {
        m_eof = true;
        return;
    }
    m_reader = std::thread([this] { ReadLoop(); });
}

ChildRun::~ChildRun()
{
    if (m_pid > 0)
        Kill();
    // A grandchild may hold the output open after the child ended: the reader is told to stop.
    if (m_reader.joinable()) {
        (void)!write(m_stop[1], "x", 1);
        m_reader.join();
    }
    // Closed only after the join, because the reader polls and reads these descriptors until it
    // returns.
    for (int fd : {m_in, m_out, m_stop[0], m_stop[1]})
        if (fd >= 0)
            close(fd);
}

void ChildRun::Write(const std::string& line)
{
    std::string text = line;
    text += '\n';
    (void)!write(m_in, text.data(), text.size());
}

std::string ChildRun::WaitAll(const std::vector<std::string>& parts, int boundMs)
{
    const auto deadline = Deadline(boundMs);
    std::unique_lock<std::mutex> lock(m_mutex);
    // Each call starts again at the first line, so a line passed over in a search for other parts
    // can still be taken later.
    for (size_t i = 0;; ++i) {
        while (i >= m_lines.size())
            if (!WaitForMore(lock, i, deadline))
                return {};
        bool all = !m_taken[i];
        for (const std::string& part : parts)
            all = all && m_lines[i].find(part) != std::string::npos;
        if (all) {
            m_taken[i] = true;
            return m_lines[i];
        }
    }
}

std::string ChildRun::NextStartingWith(const std::string& prefix, int boundMs)
{
    const auto deadline = Deadline(boundMs);
    std::unique_lock<std::mutex> lock(m_mutex);
    // The place is kept after a time-out too, so lines passed over are not looked at again.
    for (;; ++m_next) {
        while (m_next >= m_lines.size())
            if (!WaitForMore(lock, m_next, deadline))
                return {};
        if (StartsWith(m_lines[m_next], prefix))
            return m_lines[m_next++];
    }
}

bool ChildRun::Saw(const std::string& part) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const std::string& line : m_lines)
        if (line.find(part) != std::string::npos)
            return true;
    return false;
}

std::string ChildRun::All() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::string all;
    for (const std::string& line : m_lines) {
        all += line;
        all += '\n';
    }
    return all;
}

int ChildRun::WaitExit(int boundMs)
{
    {
        const auto deadline = Deadline(boundMs);
        std::unique_lock<std::mutex> lock(m_mutex);
        // Each new line wakes the wait, so it is repeated with the new count. A false result means
        // the end or the deadline, which m_eof tells apart below.
        while (!m_eof)
            if (!WaitForMore(lock, m_lines.size(), deadline))
                break;
        if (!m_eof || m_pid <= 0)
            return -1;
    }
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
    // A child ended by SIGKILL, signal 9, gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void ChildRun::Reap()
{
    if (m_pid <= 0)
        return;
    int status;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
}

void ChildRun::Kill()
{
    if (m_pid <= 0)
        return; // kill(-1) would reach every process of the user
    kill(m_pid, SIGKILL);
    Reap();
}

bool ChildRun::WaitForMore(std::unique_lock<std::mutex>& lock, size_t count, Clock::time_point deadline)
{
    m_changed.wait_until(lock, deadline, [&] { return m_lines.size() > count || m_eof; });
    return m_lines.size() > count;
}

void ChildRun::ReadLoop()
{
    for (;;) {
        pollfd pfds[2] = {{m_out, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
        if (poll(pfds, 2, -1) < 0 && errno == EINTR)
            continue;
        // The stop is looked at first: output still in the pipe is then left unread.
        if (pfds[1].revents != 0)
            break;
        char buf[4096];
        const ssize_t n = read(m_out, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        std::lock_guard<std::mutex> lock(m_mutex);
        if (n <= 0) {
            m_eof = true;
            m_changed.notify_all();
            return;
        }
        m_buffer.append(buf, static_cast<size_t>(n));
        // A read may end inside a line: after "ab" and then "c\nd", the line "abc" is stored and
        // "d" waits in m_buffer. Text without a newline at the end of the output never becomes a
        // line.
        for (size_t end; (end = m_buffer.find('\n')) != std::string::npos;) {
            m_lines.push_back(m_buffer.substr(0, end));
            m_taken.push_back(false);
            m_buffer.erase(0, end + 1);
        }
        m_changed.notify_all();
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_eof = true;
    m_changed.notify_all();
}

} // namespace qrwtest
