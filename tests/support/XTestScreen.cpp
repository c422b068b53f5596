#include "tests/support/XTestScreen.h"

#include <unistd.h>

namespace {

constexpr int kShotAttempts = 50;
constexpr useconds_t kShotIntervalMicros = 100 * 1000;

} // namespace

XTestScreen::XTestScreen() : m_xvfb(FindOnPath("Xvfb")), m_xwd(FindOnPath("xwd"))
{
    if (m_xvfb.empty())
        m_missing = "Xvfb is not installed (Debian package xvfb): no real X display to test on";
    else if (m_xwd.empty())
        m_missing = "xwd is not installed (Debian package x11-apps): cannot read the X screen back";
}

bool XTestScreen::Start(int width, int height)
{
    if (!m_missing.empty() || m_folder.Path().empty() || !m_server.Start(m_xvfb, width, height))
        return false;
    m_display.emplace("DISPLAY", m_server.Display());
    m_driver.emplace("SDL_VIDEODRIVER", "x11");
    return true;
}

std::optional<XScreenshot> XTestScreen::WaitForShot(const std::function<bool(const XScreenshot&)>& shown)
{
    std::optional<XScreenshot> shot;
    for (int attempt = 0; attempt < kShotAttempts; ++attempt) {
        if (attempt > 0)
            usleep(kShotIntervalMicros);
        shot = XScreenshot::Take(m_xwd, m_server.Display(), m_folder.File("screen.xwd"));
        if (!shot || shown(*shot))
            break;
    }
    return shot;
}
