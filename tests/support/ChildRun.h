#pragma once
// A program of the tests in a child process: lines written to its standard input, its
// standard output read line by line, every wait bounded so that a lost line fails the test.
// Its output is drained as it comes, also while no test waits on it: a child that writes
// more than a pipe holds never blocks on the test. It ends with the test program, however that
// ends (BoundChild.h).

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qrwtest {

class ChildRun {
public:
    struct Options {
        // "NAME=value" texts that replace or add variables of this process's environment.
        std::vector<std::string> environment;
        // Variables whose names begin with one of these are not passed on.
        std::vector<std::string> dropPrefixes;
        bool bInput = true;          // a pipe to its standard input
        bool bErrorToOutput = false; // its standard error read with its output
    };

    // args[0]: the program's path.
    ChildRun(const std::vector<std::string>& args, const Options& options);
    // A child still running is killed.
    ~ChildRun();
    ChildRun(const ChildRun&) = delete;
    ChildRun& operator=(const ChildRun&) = delete;

    int Pid() const { return m_pid; }
    // One line to its standard input.
    void Write(const std::string& line);

    // The first line not taken yet that holds every part (UTF-8), taken now; empty when none
    // comes within the bound.
    std::string WaitAll(const std::vector<std::string>& parts, int boundMs);
    // The next line after the last one this returned that starts with prefix; the lines
    // before it are passed over. Empty when none comes within the bound.
    std::string NextStartingWith(const std::string& prefix, int boundMs);

    // Whether a line read so far holds the text, and every line read so far.
    bool Saw(const std::string& part) const;
    std::string All() const;

    // Reads to the end of its output and returns its exit code (128 + the signal number when
    // a signal ended it); -1 when the end does not come within the bound.
    int WaitExit(int boundMs);
    // Waits for it to end, however long that takes.
    void Reap();
    void Kill();

private:
    // The reader thread: every line of the output until its end or the stop.
    void ReadLoop();
    using Clock = std::chrono::steady_clock;
    static Clock::time_point Deadline(int boundMs) { return Clock::now() + std::chrono::milliseconds(boundMs); }
    // Waits until a line past count has come or the output ended; false when no such line
    // came by the deadline. Every wait of a call shares one deadline: a child that keeps
    // writing other lines never holds a wait past its bound.
    bool WaitForMore(std::unique_lock<std::mutex>& lock, size_t count, Clock::time_point deadline);

    int m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    int m_stop[2] = {-1, -1}; // written to end the reader
    size_t m_next = 0;        // NextStartingWith's place
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_eof = false;
    std::string m_buffer;
    std::vector<std::string> m_lines;
    std::vector<bool> m_taken;
    std::thread m_reader;
};

} // namespace qrwtest
