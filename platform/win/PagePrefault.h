#pragma once
// PagePrefault: the pages of new buffers mapped on a thread of their own, so that the
// caller's first writes into them take no page faults.

#include <cstddef>
#include <thread>
#include <vector>

class PagePrefault {
public:
    struct Range {
        void* data;
        size_t size;
    };

    PagePrefault() = default;
    // Waits for the pages being mapped: the buffers may be freed once it returns.
    ~PagePrefault() { Wait(); }
    PagePrefault(const PagePrefault&) = delete;
    PagePrefault& operator=(const PagePrefault&) = delete;

    // Maps the whole pages of each range for writing, without changing a byte of them; the
    // caller may read and write the buffers meanwhile. Waits for an earlier start first.
    // Each buffer must stay allocated until Wait returns.
    void Start(std::vector<Range> ranges);
    void Wait();

private:
    std::thread m_thread;
};
