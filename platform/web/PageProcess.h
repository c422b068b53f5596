#pragma once
// A page's own process (the program "webpage" beside this process's executable) and the
// conversation with it: the page handed over, its fetches served, its drawings taken. The
// process holds itself to the kernel's limits of PageRecords.h before it reads the page;
// each step here has a deadline of its own besides and ends at once when the wake
// descriptor turns readable. Every call blocks its thread, which must not be a UI thread.
// What the process sends is outside input: every size, count and box is checked before use.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/webpage/PageLinks.h"
#include "platform/webpage/PageRecords.h"
#include "platform/webpage/PageWire.h"

namespace web {

// The page process's program, beside this process's executable.
std::string PageProgramPath();

class PageProcess {
public:
    enum class Outcome {
        Drawn,      // the drawing and its links are ready
        NotStarted, // the program could not be started
        Ended,      // the process ended or broke the conversation (a limit, a crash, a bad record)
        TimedOut,   // the step took longer than its time
        Woken,      // the wake descriptor turned readable
    };
    // A style sheet or image (PAGE_FETCH_STYLE, PAGE_FETCH_IMAGE) at the address (UTF-8);
    // false when there is none. Its time does not count against the step.
    using Fetcher = std::function<bool(const std::string& url, uint32_t kind, std::vector<uint8_t>* bytes)>;
    // What the process took, once it is reaped.
    struct Usage {
        long cpuMs = 0;
        long maxResidentKb = 0;
        int exitCode = -1; // 128 + the signal's number when a signal ended it
    };

    // wakeFd: readable ends every wait (-1: none); stepMs: how long a step may take.
    PageProcess(std::string program, int wakeFd, Fetcher fetcher, long stepMs = PAGE_MAX_STEP_MS);
    // Kills the process and reaps it.
    ~PageProcess();
    PageProcess(const PageProcess&) = delete;
    PageProcess& operator=(const PageProcess&) = delete;

    // Starts the process, which builds the page (its address, UTF-8, and its bytes as they
    // came) and draws it at width x height (each 0 to PAGE_MAX_SIDE). After any outcome but
    // Drawn the process is ended.
    Outcome Open(const std::string& url, const std::vector<uint8_t>& page, int width, int height);
    // The open page laid out and drawn again at width x height.
    Outcome Draw(int width, int height);

    // The last drawing: width x height pixels 0x00RRGGBB, rows top-down, and its links.
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    std::vector<uint32_t> TakePixels() { return std::move(m_pixels); }
    PageLinks TakeLinks() { return std::move(m_links); }

    // Kills the process if it runs and reaps it.
    void End();
    const Usage& GetUsage() const { return m_usage; }

private:
    bool Start();
    Outcome Step(uint32_t kind, const std::vector<std::string_view>& body, int width, int height);
    PageWireResult Serve(const std::vector<uint8_t>& fetch, long* pDeadline);
    Outcome Fail(Outcome outcome);

    std::string m_program;
    int m_wakeFd;
    Fetcher m_fetcher;
    long m_stepMs;
    int m_pid = -1;
    int m_fd = -1;
    bool m_bOpened = false;
    int m_width = 0;
    int m_height = 0;
    std::vector<uint32_t> m_pixels;
    PageLinks m_links;
    Usage m_usage;
};

} // namespace web
