#include "engine/modules/paint/DecodeAhead.h"

#include <system_error>

#include "engine/modules/paint/PendingDecode.h"
#include "platform/win/ThreadRole.h"

namespace {

// Two share a start's decodes, beside the UI thread that makes the scene.
constexpr size_t kWorkers = 2;

} // namespace

DecodeAhead::~DecodeAhead()
{
    {
        std::lock_guard lock(m_mutex);
        m_bStopping = true;
        m_queue.clear();
    }
    m_wake.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
}

void DecodeAhead::Add(const std::shared_ptr<PendingDecode>& decode)
{
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(decode);
        try {
            while (m_workers.size() < kWorkers)
                m_workers.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
            // With fewer workers (none at all) the readers decode what is left.
        }
    }
    m_wake.notify_one();
}

void DecodeAhead::Work()
{
    const ThreadRoleScope role(ThreadRole::Decode);
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_bStopping || !m_queue.empty(); });
        if (m_bStopping)
            return;
        std::shared_ptr<PendingDecode> decode = m_queue.front().lock();
        m_queue.pop_front();
        if (!decode)
            continue;
        lock.unlock();
        decode->DecodeAhead();
        // The last hold of a picture freed meanwhile goes here, off the lock.
        decode.reset();
        lock.lock();
    }
}
