#pragma once

#include <sys/types.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

// Support for tests on a real X display: a private X server (Xvfb) for one test,
// screenshots of its root window through xwd, and the environment around them.
// Compiled into every test executable that needs it.

// The program's full path from PATH, or empty.
std::string FindOnPath(const char* program);

// Runs args[0] (a full path) with args to its end, without a shell; true when it exits with 0.
bool RunToSuccess(std::vector<std::string> args);

// Each channel of a within tolerance of b's.
bool RgbNear(const std::array<int, 3>& a, const std::array<int, 3>& b, int tolerance);

class XServer {
public:
    XServer() = default;
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Starts Xvfb with one screen of width x height x 24 and a black root on a display
    // number it picks itself; true once it answers. The server ends with this process, however
    // it ends, and holds none of its output (BoundChild.h).
    bool Start(const std::string& xvfb, int width, int height);
    // Ends the server (its clients lose their connection) and waits for it.
    void Stop();
    // Holds the server still (SIGSTOP): a client that connects meanwhile waits for its
    // answers until Resume.
    void Pause();
    void Resume();
    // ":<number>".
    const std::string& Display() const { return m_display; }
    // The server's process id; -1 when none runs.
    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

// The root window as xwd dumps it (a ZPixmap of 24 or 32 bits per pixel).
class XScreenshot {
public:
    // Runs xwd on the display into `file` and reads it back; nothing on any failure.
    static std::optional<XScreenshot> Take(const std::string& xwd, const std::string& display, const std::string& file);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // {R, G, B} of a pixel inside the screen.
    std::array<int, 3> Rgb(int x, int y) const;
    // The same size and every pixel the same.
    bool operator==(const XScreenshot& other) const = default;

private:
    static std::optional<XScreenshot> Parse(const std::string& bytes);

    int m_width = 0;
    int m_height = 0;
    size_t m_lineBytes = 0;
    size_t m_pixelBytes = 0;
    bool m_bigEndian = false;
    std::array<uint32_t, 3> m_masks{};
    std::string m_pixels;
};

// SDL's X11 backend leaves allocations of the X and D-Bus libraries it loads and unloads
// itself; they cannot be named in a suppression file once unloaded.
class X11LeaksIgnored {
public:
#if defined(__SANITIZE_ADDRESS__)
    X11LeaksIgnored() { __lsan_disable(); }
    ~X11LeaksIgnored() { __lsan_enable(); }
#else
    X11LeaksIgnored() {}
#endif
    X11LeaksIgnored(const X11LeaksIgnored&) = delete;
    X11LeaksIgnored& operator=(const X11LeaksIgnored&) = delete;
};

// Sets an environment variable for the test's lifetime.
class EnvironmentValue {
public:
    EnvironmentValue(const char* name, const std::string& value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        setenv(name, value.c_str(), 1);
    }
    ~EnvironmentValue()
    {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }
    EnvironmentValue(const EnvironmentValue&) = delete;
    EnvironmentValue& operator=(const EnvironmentValue&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};
