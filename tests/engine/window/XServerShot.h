#pragma once

#include <sys/types.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

// A private X server (Xvfb) for one test, and screenshots of its root window through xwd.

// The program's full path from PATH, or empty.
std::string FindOnPath(const char* program);

class XServer {
public:
    XServer() = default;
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Starts Xvfb with one screen of width x height x 24 on a display number it picks
    // itself; true once it answers.
    bool Start(const std::string& xvfb, int width, int height);
    // ":<number>".
    const std::string& Display() const { return m_display; }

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
