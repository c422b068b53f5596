// The web view's page process: one page, parsed, laid out and drawn under the limits the
// kernel keeps, talking with the view on descriptor 3. It is started by the view alone.

#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>

#include <new>

#include "platform/webpage/PageRecords.h"
#include "platform/webpage/PageServer.h"

namespace {

constexpr int kViewSocket = 3;

bool Limit(int resource, rlim_t soft, rlim_t hard)
{
    const rlimit limit{soft, hard};
    return setrlimit(resource, &limit) == 0;
}

} // namespace

int main()
{
    // Before anything of the page is read: memory and processor time are the kernel's to
    // bound (the time's soft limit signals, its hard one a second later kills), and a page
    // that breaks them leaves no core file. The process ends with the thread that started it.
    if (!Limit(RLIMIT_AS, web::PAGE_MAX_ADDRESS_SPACE, web::PAGE_MAX_ADDRESS_SPACE) ||
        !Limit(RLIMIT_CPU, web::PAGE_MAX_CPU_SECONDS, web::PAGE_MAX_CPU_SECONDS + 1) || !Limit(RLIMIT_CORE, 0, 0) ||
        prctl(PR_SET_PDEATHSIG, SIGKILL) != 0)
        return web::PAGE_EXIT_NO_LIMITS;
    try {
        return web::ServePage(kViewSocket);
    } catch (const std::bad_alloc&) {
        return web::PAGE_EXIT_NO_MEMORY;
    }
}
