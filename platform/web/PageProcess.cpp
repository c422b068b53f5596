/*
 * Drives one page process over a socket pair: starts it, sends it a page or a new size, and
 * collects the drawing. Open and Draw both go through Step, which sends one message with a shared
 * memory file for the pixels, then answers the page's fetches until the drawing arrives or
 * something fails. The pixels come back through that file and the links in the message, and both
 * are checked before they are kept. A step that fails kills and reaps the process, so later draws
 * give Ended.
 */
#include "platform/web/PageProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/webpage/PageRecords.h"
#include "platform/webpage/PageWire.h"
#include "platform/win/Path.h"
#include "platform/win/internal/Spawn.h"

namespace web {

namespace {

// A view only: the object behind it has to live until the message is sent.
std::string_view Bytes(const void* p, size_t n) { return {static_cast<const char*>(p), n}; }

// A memory file of a drawing's pixels, sealed at its size: the page process can write the
// pixels, never shrink the file under this process's mapping.
int MakePixelsFile(int width, int height)
{
    if (width == 0 || height == 0)
        return -1;
    const int fd = memfd_create("webpage", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0)
        return -1;
    // Four bytes a pixel: 800 x 600 needs 1920000 bytes. The width is widened first so that the
    // product is not computed in int. The last seal forbids changing the seals afterwards.
    if (ftruncate(fd, static_cast<off_t>(width) * height * 4) != 0 ||
        fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// The file's pixels, when it still is the size of the drawing.
bool ReadPixels(int fd, int width, int height, std::vector<uint32_t>* pixels)
{
    const size_t count = static_cast<size_t>(width) * height;
    pixels->clear();
    // No file is right only for a drawing with no pixels, one with a side of 0.
    if (fd < 0)
        return count == 0;
    struct stat st {};
    // Checked before mapping, because touching pages beyond a file's end raises SIGBUS.
    if (fstat(fd, &st) != 0 || static_cast<size_t>(st.st_size) != count * 4)
        return false;
    void* map = mmap(nullptr, count * 4, PROT_READ, MAP_SHARED, fd, 0);
    if (map == MAP_FAILED)
        return false;
    const auto* from = static_cast<const uint32_t*>(map);
    // Copied out, so that what the page process writes later cannot change the drawing kept here.
    pixels->assign(from, from + count);
    munmap(map, count * 4);
    return true;
}

size_t CapOf(uint32_t kind) { return kind == PAGE_FETCH_STYLE ? STYLE_CAP : IMAGE_CAP; }

} // namespace

std::string PageProgramPath() { return GetExecutableFolder() + "webpage"; }

PageProcess::PageProcess(std::string program, int wakeFd, Fetcher fetcher, long stepMs)
    : m_program(std::move(program)), m_wakeFd(wakeFd), m_fetcher(std::move(fetcher)), m_stepMs(stepMs)
{
}

PageProcess::~PageProcess() { End(); }

bool PageProcess::Start()
{
    int sv[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0)
        return false;
    winimpl::SpawnOptions options;
    options.bNullInput = true;
    options.bNullOutput = true;
    options.bNullError = true; // what a page makes the parser say is no one's to read
    options.nChannelFd = sv[1];
    const int error = winimpl::Spawn({m_program}, options, &m_pid);
    // The child has its own copy of this end. If this one stayed open, the child's death would not
    // show as the end of the stream on m_fd.
    close(sv[1]);
    if (error != 0) {
        close(sv[0]);
        m_pid = -1;
        // Once: without the program every page is blank, and a log line per page says no more.
        static std::atomic<bool> told{false};
        if (!told.exchange(true))
            std::fprintf(stderr, "web pages cannot be shown: %s: %s\n", m_program.c_str(), std::strerror(error));
        return false;
    }
    m_fd = sv[0];
    return true;
}

void PageProcess::End()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    // Makes a second call harmless: Fail, the owner and the destructor may each end the same
    // process.
    if (m_pid <= 0)
        return;
    // The process is this one's child until it is reaped, so its id names no other.
    kill(m_pid, SIGKILL);
    int status = 0;
    rusage usage{};
    // A signal may interrupt the wait; giving up then would leave a zombie.
    while (wait4(m_pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    // Seconds and microseconds are summed apart: 1.25 s user and 0.5 s system give 1000 + 750 =
    // 1750 ms.
    m_usage.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000L +
                    (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000L;
    m_usage.maxResidentKb = usage.ru_maxrss;
    // A process ended by a signal gets 128 plus its number, as in a shell: SIGKILL gives 137.
    m_usage.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    m_pid = -1;
}

PageProcess::Outcome PageProcess::Fail(Outcome outcome)
{
    End();
    return outcome;
}

PageProcess::Outcome PageProcess::Open(const std::string& url, const std::vector<uint8_t>& page, int width, int height)
{
    // One object opens one page. A refused call leaves a process that is already running as it
    // was, unlike a failed step. The size checks also let both lengths fit the 32-bit fields of
    // the record.
    if (m_bOpened || url.size() > PAGE_MAX_URL || page.size() > PAGE_CAP)
        return Outcome::Ended;
    m_bOpened = true;
    if (!Start())
        return Outcome::NotStarted;
    const PageOpenRecord open{width, height, static_cast<uint32_t>(url.size()), static_cast<uint32_t>(page.size())};
    return Step(PAGE_MSG_OPEN, {Bytes(&open, sizeof open), url, Bytes(page.data(), page.size())}, width, height);
}

PageProcess::Outcome PageProcess::Draw(int width, int height)
{
    if (m_fd < 0)
        return Outcome::Ended;
    const PageDrawRecord draw{width, height};
    return Step(PAGE_MSG_DRAW, {Bytes(&draw, sizeof draw)}, width, height);
}

PageProcess::Outcome PageProcess::Step(uint32_t kind, const std::vector<std::string_view>& body, int width, int height)
{
    // Bounds the sides before they size the memory file.
    if (width < 0 || height < 0 || width > PAGE_MAX_SIDE || height > PAGE_MAX_SIDE)
        return Fail(Outcome::Ended);
    const int pixels = MakePixelsFile(width, height);
    // -1 is expected when a side is 0; with two real sides it means the file could not be made.
    if (pixels < 0 && width > 0 && height > 0)
        return Fail(Outcome::Ended);
    long deadline = PageClockMs() + m_stepMs;
    // Every failure past this point leaves through here, so the pixel file is closed and the
    // process ended together.
    const auto ended = [this, pixels](PageWireResult result) {
        if (pixels >= 0)
            close(pixels);
        return Fail(result == PageWireResult::Woken      ? Outcome::Woken
                    : result == PageWireResult::TimedOut ? Outcome::TimedOut
                                                         : Outcome::Ended);
    };
    PageWireResult result = SendPageMessage(m_fd, kind, body, pixels, {deadline, m_wakeFd});
    for (;;) {
        if (result != PageWireResult::Done)
            return ended(result);
        uint32_t got = 0;
        std::vector<uint8_t> message;
        int passed = -1;
        result = ReceivePageMessage(m_fd, &got, &message, &passed, false, {deadline, m_wakeFd});
        // Back to the loop's head, where a result other than Done ends the step.
        if (result != PageWireResult::Done)
            continue;
        // Fetches are served only while the page is opened. One that arrives during a redraw falls
        // through to the check below and ends the process.
        if (got == PAGE_MSG_FETCH && kind == PAGE_MSG_OPEN) {
            result = Serve(message, &deadline);
            continue;
        }
        PageLinks links;
        std::vector<uint32_t> drawing;
        // The size asked for is the measure, not one the process reports. Another kind of message,
        // links that do not decode or a file of the wrong size all count as Broken, which the
        // caller sees as Ended.
        if (got != PAGE_MSG_DRAWN || !DecodeDrawnPage(message.data(), message.size(), width, height, &links) ||
            !ReadPixels(pixels, width, height, &drawing))
            return ended(PageWireResult::Broken);
        if (pixels >= 0)
            close(pixels);
        // Set only after all checks have passed, so a drawing is taken over whole or not at all.
        m_width = width;
        m_height = height;
        m_pixels = std::move(drawing);
        m_links = std::move(links);
        return Outcome::Drawn;
    }
}

// One fetch of the page, answered; its time moves the step's deadline on. Broken when the
// request is no fetch of a kind there is.
PageWireResult PageProcess::Serve(const std::vector<uint8_t>& fetch, long* pDeadline)
{
    PageFetchRecord record{};
    if (fetch.size() < sizeof record)
        return PageWireResult::Broken;
    std::memcpy(&record, fetch.data(), sizeof record);
    // The length must match exactly: an address of 20 bytes needs a message of the record's size
    // plus 20, no more and no less.
    if ((record.dwKind != PAGE_FETCH_STYLE && record.dwKind != PAGE_FETCH_IMAGE) ||
        fetch.size() != sizeof record + record.dwUrlSize)
        return PageWireResult::Broken;
    const std::string url(reinterpret_cast<const char*>(fetch.data()) + sizeof record, record.dwUrlSize);
    // Waiting for the network is not the page's fault: with a deadline of 10000 and a fetch of
    // 3000 ms, the step may run until 13000.
    const long start = PageClockMs();
    std::vector<uint8_t> bytes;
    // Without a fetcher, or with a body over the cap for its kind, the resource counts as not
    // found.
    const bool found = m_fetcher && m_fetcher(url, record.dwKind, &bytes) && bytes.size() <= CapOf(record.dwKind);
    if (!found)
        bytes.clear();
    *pDeadline += PageClockMs() - start;
    // A resource not found is answered too, with flag 0 and no bytes, so the page does not wait
    // for it until the step times out.
    const PageResourceRecord resource{found ? 1u : 0u, static_cast<uint32_t>(bytes.size())};
    return SendPageMessage(m_fd, PAGE_MSG_RESOURCE,
                           {Bytes(&resource, sizeof resource), Bytes(bytes.data(), bytes.size())}, -1,
                           {*pDeadline, m_wakeFd});
}

} // namespace web
