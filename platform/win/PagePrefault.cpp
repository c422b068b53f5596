#include "platform/win/PagePrefault.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <system_error>

namespace {

// The kernel maps the pages as a write would, but writes nothing: the caller's own writes
// meanwhile are no race. A kernel without it maps them at the first touch, as before.
void MapForWriting(const PagePrefault::Range& range)
{
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(range.data) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(range.data) + range.size) & ~(page - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
}

} // namespace

void PagePrefault::Start(std::vector<Range> ranges)
{
    Wait();
    try {
        m_thread = std::thread([ranges = std::move(ranges)] {
            for (const Range& range : ranges)
                MapForWriting(range);
        });
    } catch (const std::system_error&) {
        // No thread to spare: the pages are mapped at their first touch.
    }
}

void PagePrefault::Wait()
{
    if (m_thread.joinable())
        m_thread.join();
}
