#include "platform/win/PagePrefault.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace {

// Pages of the mapping that are in memory.
size_t ResidentPages(void* data, size_t size)
{
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> resident((size + page - 1) / page);
    if (mincore(data, size, resident.data()) != 0)
        return 0;
    size_t count = 0;
    for (unsigned char r : resident)
        count += r & 1;
    return count;
}

// A fresh mapping of pages that were never touched, as a large new buffer is.
struct FreshPages {
    explicit FreshPages(size_t pages)
        : size(pages * static_cast<size_t>(sysconf(_SC_PAGESIZE))),
          data(mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0))
    {
    }
    ~FreshPages() { munmap(data, size); }
    const size_t size;
    void* const data;
};

// Every page is mapped once Wait returns, and what the caller wrote meanwhile stays: the
// bytes are its own, zeros elsewhere. Ranges that do not start or end on a page keep their
// partial pages as they are.
TEST(PagePrefault, MapsEveryWholePageAndKeepsWhatTheCallerWrites)
{
    constexpr size_t PAGES = 512;
    FreshPages first(PAGES);
    FreshPages second(PAGES);
    ASSERT_NE(MAP_FAILED, first.data);
    ASSERT_NE(MAP_FAILED, second.data);
    ASSERT_EQ(0u, ResidentPages(first.data, first.size));
    const size_t page = first.size / PAGES;
    auto* bytes = static_cast<unsigned char*>(first.data);
    {
        PagePrefault prefault;
        // The second range starts a byte into its first page and ends a byte short of its last.
        prefault.Start({{first.data, first.size}, {static_cast<char*>(second.data) + 1, second.size - 2}});
        for (size_t i = 0; i < first.size; i += page * 7)
            bytes[i + 3] = 0xA5;
        prefault.Wait();
        EXPECT_EQ(PAGES, ResidentPages(first.data, first.size));
        EXPECT_EQ(PAGES - 2, ResidentPages(second.data, second.size));
    }
    for (size_t i = 0; i < first.size; ++i)
        ASSERT_EQ((i % (page * 7)) == 3 ? 0xA5 : 0, bytes[i]) << i;
}

// The object waits for its thread when it goes, so the buffers may be freed right after.
TEST(PagePrefault, EndsItsWorkBeforeItGoesAndAgainForEachStart)
{
    FreshPages pages(256);
    ASSERT_NE(MAP_FAILED, pages.data);
    PagePrefault prefault;
    for (int i = 0; i < 3; ++i)
        prefault.Start({{pages.data, pages.size}});
    prefault.Wait();
    prefault.Wait();
    EXPECT_EQ(256u, ResidentPages(pages.data, pages.size));
}

} // namespace
