#include "tests/support/XServerShot.h"

#include "platform/win/internal/Spawn.h"
#include "tests/support/BoundChild.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

extern char** environ;

namespace {

// Starts argv[0]; -1 when it cannot start.
pid_t StartProgram(std::vector<std::string> args)
{
    std::vector<char*> argv = winimpl::CStringPointers(args);
    pid_t pid;
    return posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

// xwd writes its header as big-endian 32-bit words.
uint32_t HeaderWord(const std::string& bytes, size_t index)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[index * 4 + i]);
    return value;
}

} // namespace

std::string FindOnPath(const char* program)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

bool RunToSuccess(std::vector<std::string> args)
{
    const pid_t pid = StartProgram(std::move(args));
    int status;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool RgbNear(const std::array<int, 3>& a, const std::array<int, 3>& b, int tolerance)
{
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i] - b[i]) > tolerance)
            return false;
    return true;
}

XServer::~XServer() { Stop(); }

void XServer::Stop()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        kill(m_pid, SIGCONT); // a paused server takes its end only once it runs again
        // A server can miss its end while it is busy with a client (seen once in a whole
        // run): after 10 s it is killed, so that no test hangs on it.
        for (int waited = 0; waitpid(m_pid, nullptr, WNOHANG) == 0; ++waited) {
            if (waited == 2000) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, nullptr, 0);
                break;
            }
            usleep(5000);
        }
        m_pid = -1;
    }
}

void XServer::Pause()
{
    if (m_pid > 0)
        kill(m_pid, SIGSTOP);
}

void XServer::Resume()
{
    if (m_pid > 0)
        kill(m_pid, SIGCONT);
}

bool XServer::Start(const std::string& xvfb, int width, int height)
{
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0)
        return false;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // -noreset: by default the server starts over when its last client leaves, and refuses
    // clients meanwhile; a screenshot or xdotool call ending just as the program under test
    // opens the display would then leave the program without one. The server ends with this
    // process, and its output goes to /dev/null.
    m_pid = qrwtest::StartBoundChild(
        {xvfb, "-displayfd", std::to_string(ready[1]), "-screen", "0", screen, "-nolisten", "tcp", "-br", "-noreset"},
        {}, nullptr, ready[1]);
    close(ready[1]);
    // Xvfb writes its display number once it accepts clients; the pipe closes if it dies.
    std::string number;
    for (char c; m_pid > 0 && read(ready[0], &c, 1) == 1 && c != '\n';)
        number += c;
    close(ready[0]);
    if (number.empty())
        return false;
    m_display = ":" + number;
    return true;
}

std::optional<XScreenshot> XScreenshot::Take(const std::string& xwd, const std::string& display,
                                             const std::string& file)
{
    if (!RunToSuccess({xwd, "-root", "-silent", "-display", display, "-out", file}))
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    return Parse(std::string(std::istreambuf_iterator<char>(in), {}));
}

std::optional<XScreenshot> XScreenshot::Parse(const std::string& bytes)
{
    // Header words used: 0 header size, 2 format, 4 width, 5 height, 7 byte order,
    // 11 bits per pixel, 12 bytes per line, 14-16 the colour masks, 19 colour entries.
    constexpr size_t kHeaderWords = 25;
    constexpr uint32_t kZPixmap = 2;
    constexpr size_t kColourEntryBytes = 12;
    if (bytes.size() < kHeaderWords * 4)
        return std::nullopt;
    XScreenshot shot;
    const uint32_t bitsPerPixel = HeaderWord(bytes, 11);
    shot.m_width = static_cast<int>(HeaderWord(bytes, 4));
    shot.m_height = static_cast<int>(HeaderWord(bytes, 5));
    shot.m_bigEndian = HeaderWord(bytes, 7) != 0;
    shot.m_lineBytes = HeaderWord(bytes, 12);
    shot.m_pixelBytes = bitsPerPixel / 8;
    for (size_t i = 0; i < 3; ++i)
        shot.m_masks[i] = HeaderWord(bytes, 14 + i);
    const uint64_t start = uint64_t{HeaderWord(bytes, 0)} + uint64_t{HeaderWord(bytes, 19)} * kColourEntryBytes;
    const uint64_t size = uint64_t{shot.m_lineBytes} * static_cast<uint64_t>(shot.m_height);
    if (HeaderWord(bytes, 2) != kZPixmap || (bitsPerPixel != 24 && bitsPerPixel != 32) ||
        shot.m_lineBytes < static_cast<size_t>(shot.m_width) * shot.m_pixelBytes || start + size > bytes.size())
        return std::nullopt;
    shot.m_pixels = bytes.substr(start, size);
    return shot;
}

std::array<int, 3> XScreenshot::Rgb(int x, int y) const
{
    const size_t at = static_cast<size_t>(y) * m_lineBytes + static_cast<size_t>(x) * m_pixelBytes;
    uint32_t pixel = 0;
    for (size_t i = 0; i < m_pixelBytes; ++i) {
        const size_t byte = m_bigEndian ? m_pixelBytes - 1 - i : i;
        pixel |= uint32_t{static_cast<unsigned char>(m_pixels[at + byte])} << (8 * i);
    }
    std::array<int, 3> rgb{};
    for (size_t i = 0; i < 3; ++i) {
        uint32_t mask = m_masks[i];
        uint32_t value = pixel & mask;
        while (mask && !(mask & 1)) {
            mask >>= 1;
            value >>= 1;
        }
        rgb[i] = static_cast<int>(value);
    }
    return rgb;
}
