// One real X display: Xvfb started by the test, a window presented on it, and the screen read
// back with xwd, so the pixels are checked where a user would see them.

#include "tests/platform/display/DisplayTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

extern char** environ;

namespace {

std::string FindProgram(const char* name)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

pid_t Spawn(const std::vector<std::string>& args, const posix_spawn_file_actions_t* actions)
{
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], actions, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

int WaitExit(pid_t pid)
{
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// An X server of its own: Xvfb picks a free display number and writes it to a pipe once ready.
class Xvfb {
public:
    bool Start(const std::string& program)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        m_pid = Spawn({program, "-displayfd", std::to_string(fds[1]), "-screen", "0", "320x240x24", "-nolisten", "tcp", "-br"},
                      &actions);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string number;
        char c;
        while (m_pid > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty())
            return false;
        m_display = ":" + number;
        return true;
    }

    ~Xvfb()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            WaitExit(m_pid);
        }
    }

    const std::string& Display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

// A screenshot of the whole X screen, as xwd writes it (ZPixmap, 24 or 32 bits per pixel).
struct Screenshot {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t bytesPerLine = 0;
    uint32_t bytesPerPixel = 0;
    bool msbFirst = false;
    uint32_t masks[3] = {};
    std::string pixels;

    // R, G, B of a pixel.
    std::array<int, 3> At(uint32_t x, uint32_t y) const
    {
        const auto* p = reinterpret_cast<const unsigned char*>(pixels.data()) + y * bytesPerLine + x * bytesPerPixel;
        uint32_t value = 0;
        for (uint32_t i = 0; i < bytesPerPixel; ++i)
            value |= uint32_t{p[msbFirst ? bytesPerPixel - 1 - i : i]} << (8 * i);
        std::array<int, 3> rgb{};
        for (int i = 0; i < 3; ++i) {
            uint32_t mask = masks[i];
            int shift = 0;
            while (mask && !(mask & 1)) {
                mask >>= 1;
                ++shift;
            }
            rgb[i] = static_cast<int>((value >> shift) & mask);
        }
        return rgb;
    }
};

std::optional<Screenshot> ParseXwd(const std::string& file)
{
    constexpr size_t HEADER_FIELDS = 25;
    constexpr size_t COLOR_SIZE = 12;
    if (file.size() < HEADER_FIELDS * 4)
        return std::nullopt;
    auto field = [&](size_t i) {
        const auto* p = reinterpret_cast<const unsigned char*>(file.data()) + i * 4;
        return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
    };
    const uint32_t headerSize = field(0);
    const uint32_t format = field(2);
    const uint32_t bitsPerPixel = field(11);
    const uint32_t colors = field(19);
    Screenshot shot;
    shot.width = field(4);
    shot.height = field(5);
    shot.msbFirst = field(7) != 0;
    shot.bytesPerLine = field(12);
    shot.masks[0] = field(14);
    shot.masks[1] = field(15);
    shot.masks[2] = field(16);
    const uint64_t imageStart = uint64_t{headerSize} + uint64_t{colors} * COLOR_SIZE;
    const uint64_t imageSize = uint64_t{shot.bytesPerLine} * shot.height;
    shot.bytesPerPixel = bitsPerPixel / 8;
    if (format != 2 || (bitsPerPixel != 24 && bitsPerPixel != 32) || shot.bytesPerLine < shot.width * shot.bytesPerPixel ||
        imageStart + imageSize > file.size())
        return std::nullopt;
    shot.pixels = file.substr(imageStart, imageSize);
    return shot;
}

std::optional<Screenshot> TakeScreenshot(const std::string& xwd, const std::string& display, const std::string& out)
{
    pid_t pid = Spawn({xwd, "-root", "-silent", "-display", display, "-out", out}, nullptr);
    if (pid <= 0 || WaitExit(pid) != 0)
        return std::nullopt;
    std::ifstream in(out, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return ParseXwd(bytes);
}

// SDL's X11 backend leaves a few allocations of libdbus and of the X libraries it loads and
// unloads itself; once unloaded they cannot be named in tests/lsan.supp. The display thread
// (this thread) allocates nothing checked here that the headless tests do not check.
class IgnoreX11Leaks {
public:
#if defined(__SANITIZE_ADDRESS__)
    IgnoreX11Leaks() { __lsan_disable(); }
    ~IgnoreX11Leaks() { __lsan_enable(); }
#else
    IgnoreX11Leaks() {}
#endif
};

// Restores an environment variable when the test ends.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(DisplayXvfb, PresentedImageIsOnTheXScreen)
{
    std::string xvfbProgram = FindProgram("Xvfb");
    std::string xwdProgram = FindProgram("xwd");
    if (xvfbProgram.empty())
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no real X display to test on";
    if (xwdProgram.empty())
        GTEST_SKIP() << "xwd is not installed (Debian package x11-apps): cannot read the X screen back";
    Xvfb server;
    ASSERT_TRUE(server.Start(xvfbProgram)) << "Xvfb did not start";
    ScopedEnv display("DISPLAY", server.Display());
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");

    char folder[] = "/tmp/display-xvfb-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    const std::string shotFile = std::string(folder) + "/screen.xwd";

    constexpr int LEFT = 40, TOP = 30, WIDTH = 64, HEIGHT = 32;
    // Four quadrants: red, green, blue, white (B, G, R, A in the buffer).
    struct Quadrant {
        int x, y;
        std::array<int, 3> rgb;
    };
    const Quadrant quadrants[] = {
        {0, 0, {255, 0, 0}},
        {WIDTH / 2, 0, {0, 255, 0}},
        {0, HEIGHT / 2, {0, 0, 255}},
        {WIDTH / 2, HEIGHT / 2, {255, 255, 255}},
    };
    std::vector<BYTE> image(WIDTH * HEIGHT * 4);
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const Quadrant& q = quadrants[(y >= HEIGHT / 2 ? 2 : 0) + (x >= WIDTH / 2 ? 1 : 0)];
            BYTE* p = &image[(y * WIDTH + x) * 4];
            p[0] = static_cast<BYTE>(q.rgb[2]);
            p[1] = static_cast<BYTE>(q.rgb[1]);
            p[2] = static_cast<BYTE>(q.rgb[0]);
            p[3] = 0;
        }
    }

    IgnoreX11Leaks ignoreX11Leaks;
    int result = RunWithDisplay([&] {
        HWND hwnd = CreateTestWindow(LEFT, TOP, WIDTH, HEIGHT);
        ASSERT_NE(nullptr, hwnd);
        ASSERT_TRUE(DisplayPresent(hwnd, image.data(), WIDTH, HEIGHT, WIDTH * 4, nullptr, 0));
        SyncDisplay();
        // The X server maps and draws on its own time: look again a few times before failing.
        bool matched = false;
        std::optional<Screenshot> shot;
        for (int attempt = 0; attempt < 50 && !matched; ++attempt) {
            shot = TakeScreenshot(xwdProgram, server.Display(), shotFile);
            ASSERT_TRUE(shot) << "xwd gave no readable ZPixmap screenshot";
            matched = true;
            for (const Quadrant& q : quadrants) {
                for (auto [dx, dy] : {std::pair{1, 1}, std::pair{WIDTH / 2 - 2, HEIGHT / 2 - 2}})
                    matched = matched && shot->At(LEFT + q.x + dx, TOP + q.y + dy) == q.rgb;
            }
            if (!matched)
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        }
        ASSERT_TRUE(shot);
        EXPECT_EQ(320u, shot->width);
        EXPECT_EQ(240u, shot->height);
        for (const Quadrant& q : quadrants)
            EXPECT_EQ(q.rgb, shot->At(LEFT + q.x + 4, TOP + q.y + 4)) << q.x << "," << q.y;
        // Outside the window the screen keeps the X server's own black background.
        EXPECT_EQ((std::array<int, 3>{0, 0, 0}), shot->At(LEFT - 2, TOP - 2));
        EXPECT_EQ((std::array<int, 3>{0, 0, 0}), shot->At(LEFT + WIDTH + 1, TOP + HEIGHT + 1));
    });
    unlink(shotFile.c_str());
    rmdir(folder);
    EXPECT_EQ(0, result) << "the display could not start on " << server.Display();
}

} // namespace
