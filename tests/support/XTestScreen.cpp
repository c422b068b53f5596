#include "tests/support/XTestScreen.h"

#include "platform/win/Thread.h"
#include "tests/support/ScreenWait.h"

#include <sstream>
#include <vector>

namespace {

void HandleMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        if (msg.message != WM_QUIT)
            DispatchMessageA(&msg);
}

} // namespace

XTestScreen::XTestScreen(XTools tools)
    : m_xvfb(FindOnPath("Xvfb")), m_xwd(tools.screenshots ? FindOnPath("xwd") : std::string()),
      m_xdotool(tools.pointer ? FindOnPath("xdotool") : std::string())
{
    if (m_xvfb.empty())
        m_missing = "Xvfb is not installed (Debian package xvfb): no real X display to test on";
    else if (tools.screenshots && m_xwd.empty())
        m_missing = "xwd is not installed (Debian package x11-apps): cannot read the X screen back";
    else if (tools.pointer && m_xdotool.empty())
        m_missing = "xdotool is not installed (Debian package xdotool): no real X input to test with";
}

bool XTestScreen::Start(int width, int height)
{
    if (!m_missing.empty() || m_folder.Path().empty() || !m_server.Start(m_xvfb, width, height))
        return false;
    m_display.emplace("DISPLAY", m_server.Display());
    m_driver.emplace("SDL_VIDEODRIVER", "x11");
    return true;
}

std::optional<XScreenshot> XTestScreen::Shot()
{
    return XScreenshot::Take(m_xwd, m_server.Display(), m_folder.File("screen.xwd"));
}

std::optional<XScreenshot> XTestScreen::WaitForShot(const std::function<bool(const XScreenshot&)>& shown,
                                                    const ShotWait& wait)
{
    ScreenSeen seen = WaitForScreen(m_xwd, m_server.Display(), m_folder.File("screen.xwd"), shown,
                                    {.ms = wait.seconds * 1000, .what = wait.what, .step = [&] {
                                         if (wait.pump)
                                             HandleMessages();
                                         if (wait.step)
                                             wait.step();
                                     }});
    m_last = std::move(seen.lastMiss);
    m_failure = std::move(seen.failure);
    return std::move(seen.shown);
}

std::string XTestScreen::WaitForColour(int x, int y, const std::array<int, 3>& rgb, int tolerance, const ShotWait& wait)
{
    if (WaitForShot([&](const XScreenshot& shown) { return RgbNear(shown.Rgb(x, y), rgb, tolerance); }, wait))
        return {};
    if (!m_last)
        return "no screenshot";
    const std::array<int, 3> seen = m_last->Rgb(x, y);
    return "saw " + std::to_string(seen[0]) + "," + std::to_string(seen[1]) + "," + std::to_string(seen[2]);
}

bool XTestScreen::Xdotool(const std::string& commands) const
{
    std::vector<std::string> args{m_xdotool};
    std::istringstream words(commands);
    for (std::string word; words >> word;)
        args.push_back(word);
    return RunToSuccess(std::move(args));
}
