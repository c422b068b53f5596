// The page process from the view's side: the real program under its kernel limits, and
// stand-ins written in Python that answer out of turn, past their bounds or not at all.
// Whatever they send, the view gets a drawing it has checked or an outcome, within the step's
// time, and the process is reaped.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/web/PageProcess.h"
#include "platform/webpage/PageServer.h"
#include "tests/platform/web/PagePeer.h"
#include "tests/support/HostilePages.h"
#include "tests/support/RealClock.h"
#include "tests/support/TempFolder.h"

namespace {

using Outcome = web::PageProcess::Outcome;

// Runs web::PageProcess against a child program and checks the outcome of opening a page, and in
// one case of drawing it again. Most tests write a short Python script into the fixture's folder
// and hand its path to the process; the last runs the real page program. Open sends the address,
// the HTML and the view's size, and after Drawn the pixels and links are taken and compared. After
// the other outcomes the usage record shows how the child ended.
class PageProcessTest : public ::testing::Test {
protected:
    // The counter gives each script of a test its own file, peer0.py, then peer1.py, so a later
    // case does not overwrite an earlier one.
    std::string Peer(const std::string& lines) { return WritePagePeer(m_folder, m_peers++, lines); }
    static std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

    qrwtest::TempFolder m_folder{"pageproc"};
    int m_peers = 0;
};

TEST_F(PageProcessTest, EveryAnswerIsCheckedAndEveryWaitEnds)
{
    const struct {
        const char* name;
        std::string lines;
        Outcome open;
    } cases[] = {
        {"a drawing with its link",
         "paint(fds[0], w, h)\nsend(5, drawn(w, h, [link(0, 8, 8, 2)], [area(1, 1, 3, 4, 0)], b'http://ago'))",
         Outcome::Drawn},
        {"no answer", "time.sleep(60)", Outcome::TimedOut},
        {"an end", "raise SystemExit(1)", Outcome::Ended},
        {"a kind there is not", "send(99)", Outcome::Ended},
        {"a head past its kind's bounds", "s.sendall(struct.pack('<II', 5, 1 << 30))\ntime.sleep(60)", Outcome::Ended},
        {"a drawing of another size", "send(5, drawn(w + 1, h))", Outcome::Ended},
        {"a box past the view", "send(5, drawn(w, h, [link(0, 1, 1, 0)], [area(w - 5, 0, 10, 10, 0)], b'u'))",
         Outcome::Ended},
        {"a box of no link", "send(5, drawn(w, h, [link(0, 1, 1, 0)], [area(0, 0, 1, 1, 1)], b'u'))", Outcome::Ended},
        {"an address past its bytes", "send(5, drawn(w, h, [link(0, 9, 0, 0)], [], b'u'))", Outcome::Ended},
        {"a cut text that is sent", "send(5, drawn(w, h, [link(0, 1, 1, 1, 1)], [], b'uv'))", Outcome::Ended},
        {"a count that the bytes do not hold", "send(5, struct.pack('<iiIIII', w, h, 1, 0, 0, 0))", Outcome::Ended},
        {"bytes past the counts", "send(5, drawn(w, h) + b'x')", Outcome::Ended},
        {"a head cut short", "s.sendall(drawn(w, h)[:5])\ntime.sleep(60)", Outcome::TimedOut},
        {"a descriptor beside a drawing", "send(5, drawn(w, h), fd=0)", Outcome::Ended},
        {"a fetch of a kind there is not", "send(4, struct.pack('<II', 7, 1) + b'u')\nreceive()\nsend(5, drawn(w, h))",
         Outcome::Ended},
    };
    for (const auto& c : cases) {
        // No wake descriptor, no fetcher, and 1000 ms for a step.
        web::PageProcess process(Peer(c.lines), -1, nullptr, 1000);
        const long start = qrwtest::RealClockMs();
        EXPECT_EQ(process.Open("http://page.test/", Bytes("<p>"), 6, 5), c.open) << c.name;
        // Far below the 60 seconds the silent scripts sleep, yet with room for Python to start.
        EXPECT_LT(qrwtest::RealClockMs() - start, 5000) << c.name;
        if (c.open == Outcome::Drawn) {
            const std::vector<uint32_t> pixels = process.TakePixels();
            // 6 x 5 pixels; the size is asserted first because the next line reads the last of
            // them.
            ASSERT_EQ(pixels.size(), 30u);
            // paint writes the bytes 00 00 FF 00, which read as a little-endian number give
            // 0x00FF0000.
            EXPECT_EQ(pixels[29], 0x00FF0000u);
            const web::PageLinks links = process.TakeLinks();
            ASSERT_EQ(links.links.size(), 1u);
            EXPECT_EQ(links.links[0].url, "http://a");
            EXPECT_EQ(links.links[0].text, "go");
            // The box starts at (1, 1), 3 wide and 4 high, so it covers x 1 to 3 and y 1 to 4: (3,
            // 4) is its last point and x = 4 is just outside.
            EXPECT_EQ(links.LinkAt(3, 4), 0);
            EXPECT_EQ(links.LinkAt(4, 4), -1);
        } else {
            EXPECT_NE(process.GetUsage().exitCode, -1) << c.name << ": reaped";
        }
    }
}

// Fetches come only while the page is opened, their answers hold no more than a kind's cap,
// and their time is not the step's.
TEST_F(PageProcessTest, FetchesAreServedWhileThePageOpensOnly)
{
    // The script hands back what it was given as its link's text, so the test can read the fetch's
    // answer from the page's side. The answer starts with a found flag and a size, and the bytes
    // follow.
    const std::string fetchAndTell = "send(4, struct.pack('<II', 2, 14) + b'http://i/a.png')\n"
                                     "k, body, f = receive()\n"
                                     "found, size = struct.unpack('<II', body[:8])\n"
                                     "text = (b'found ' if found else b'none ') + body[8:]\n"
                                     "send(5, drawn(w, h, [link(0, 1, 1, len(text))], [], b'u' + text))\n";
    std::vector<std::string> asked;
    std::string answer = "abc";
    long wait = 0;
    // Captures by reference, so changing answer and wait below changes what the same fetcher does
    // in the later cases.
    const auto fetcher = [&](const std::string& url, uint32_t kind, std::vector<uint8_t>* bytes) {
        asked.push_back(url + " " + std::to_string(kind));
        std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        bytes->assign(answer.begin(), answer.end());
        // Reports success even for the oversized answer, so a "none" can only come from the
        // process's own cap.
        return true;
    };
    {
        web::PageProcess process(Peer(fetchAndTell), -1, fetcher, 2000);
        ASSERT_EQ(process.Open("http://page.test/", Bytes("<p>"), 0, 0), Outcome::Drawn);
        EXPECT_EQ(asked, std::vector<std::string>{"http://i/a.png 2"});
        EXPECT_EQ(process.TakeLinks().links.at(0).text, "found abc");
    }
    // An answer past the image cap goes as none; a slow fetch does not run the step out.
    answer.assign(web::IMAGE_CAP + 1, 'x');
    // Longer than the 1000 ms step below, so Drawn there shows that the fetch's time is not
    // counted.
    wait = 1500;
    {
        web::PageProcess process(Peer(fetchAndTell), -1, fetcher, 1000);
        ASSERT_EQ(process.Open("http://page.test/", Bytes("<p>"), 0, 0), Outcome::Drawn);
        EXPECT_EQ(process.TakeLinks().links.at(0).text, "none ");
    }
    // A fetch while the page is drawn again ends the process.
    web::PageProcess process(Peer("send(5, drawn(w, h))\nreceive()\nsend(4, struct.pack('<II', 2, 1) + "
                                  "b'u')\nreceive()\nsend(5, drawn(w, h))"),
                             -1, fetcher, 1000);
    // The script now waits for the next message, which Draw sends, and only then asks for its
    // image.
    ASSERT_EQ(process.Open("http://page.test/", Bytes("<p>"), 0, 0), Outcome::Drawn);
    EXPECT_EQ(process.Draw(0, 0), Outcome::Ended);
}

TEST_F(PageProcessTest, TheWakeEndsAStepAtOnceAndTheProcessIsReaped)
{
    // Starts at zero and so is not readable until the thread writes to it.
    const int wake = eventfd(0, EFD_CLOEXEC);
    web::PageProcess process(Peer("time.sleep(60)"), wake, nullptr);
    // Open blocks the test's own thread, so the wake has to come from another.
    std::thread waker([wake] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const uint64_t one = 1;
        EXPECT_EQ(write(wake, &one, sizeof one), 8);
    });
    const long start = qrwtest::RealClockMs();
    EXPECT_EQ(process.Open("http://page.test/", Bytes("<p>"), 10, 10), Outcome::Woken);
    EXPECT_LT(qrwtest::RealClockMs() - start, 3000);
    // Joined before the close, so the write cannot meet a closed descriptor.
    waker.join();
    // The script would sleep on for a minute, so it has to be killed; a death by signal reads as
    // 128 plus its number, here 137.
    EXPECT_EQ(process.GetUsage().exitCode, 128 + SIGKILL);
    close(wake);
}

TEST_F(PageProcessTest, AMissingProgramStartsNothing)
{
    web::PageProcess process(m_folder.File("none"), -1, nullptr);
    EXPECT_EQ(process.Open("http://page.test/", Bytes("<p>"), 10, 10), Outcome::NotStarted);
}

// The real program: a page that eats memory ends at the address-space limit, one that eats
// processor time at the time limit; the kernel keeps both, whatever the page.
TEST_F(PageProcessTest, TheKernelHoldsThePageToItsMemoryAndTime)
{
    const auto page = [](const char* name) {
        for (const qrwtest::HostilePage& p : qrwtest::HostilePages())
            if (p.name == name)
                return p.files.at("page.html");
        return std::string();
    };
    {
        // A minute for the step leaves the kernel's limit to act first; a step run out would give
        // TimedOut and fail the test.
        web::PageProcess process(web::PageProgramPath(), -1, nullptr, 60000);
        EXPECT_EQ(process.Open("http://page.test/", Bytes(page("svg-title")), 240, 160), Outcome::Ended);
        // The limit is in bytes and the usage in KB, hence the division.
        EXPECT_LT(process.GetUsage().maxResidentKb, static_cast<long>(web::PAGE_MAX_ADDRESS_SPACE / 1024))
            << "KB the page process held";
        EXPECT_NE(process.GetUsage().exitCode, 0);
    }
    web::PageProcess process(web::PageProgramPath(), -1, nullptr, 60000);
    EXPECT_EQ(process.Open("http://page.test/", Bytes(page("css-tables")), 240, 160), Outcome::Ended);
    const web::PageProcess::Usage usage = process.GetUsage();
    // The kernel sends SIGXCPU at the soft processor limit and SIGKILL at the hard one, and either
    // may be what ends the page.
    EXPECT_TRUE(usage.exitCode == 128 + SIGXCPU || usage.exitCode == 128 + SIGKILL) << usage.exitCode;
    // Allows one second past the limit and 500 ms of slack: a limit of 10 seconds, say, would
    // accept up to 11500 ms.
    EXPECT_LE(usage.cpuMs, (web::PAGE_MAX_CPU_SECONDS + 1) * 1000L + 500) << "ms of processor time";
}

} // namespace
