#pragma once
// DecodeAhead: workers that decode the pixels of pictures loaded without them, in the order
// they were loaded, so that a scene's first draw mostly finds them done. A picture whose
// reader comes first is decoded by the reader (PendingDecode), and one freed before its
// turn is skipped.

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class PendingDecode;

class DecodeAhead {
public:
    DecodeAhead() = default;
    // Drops what waits and ends the decodes under way.
    ~DecodeAhead();
    DecodeAhead(const DecodeAhead&) = delete;
    DecodeAhead& operator=(const DecodeAhead&) = delete;

    // Queues the decode; the workers start with the first. Holds it only weakly.
    void Add(const std::shared_ptr<PendingDecode>& decode);

private:
    void Work();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::weak_ptr<PendingDecode>> m_queue;
    bool m_bStopping = false;
    std::vector<std::thread> m_workers;
};
