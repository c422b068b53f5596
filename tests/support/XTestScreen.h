#pragma once

#include "tests/support/TempFolder.h"
#include "tests/support/XServerShot.h"

#include <functional>
#include <optional>
#include <string>

// The real X screen a screen test draws on: Xvfb and xwd found on PATH, a private server
// with DISPLAY and SDL's video driver pointed at it while the object lives, and screenshots
// of it.
class XTestScreen {
public:
    XTestScreen();
    XTestScreen(const XTestScreen&) = delete;
    XTestScreen& operator=(const XTestScreen&) = delete;

    // Why a screen test cannot run on this machine (Xvfb or xwd not installed), or empty.
    const std::string& Missing() const { return m_missing; }
    // Starts the server with a black screen of width x height; true once it answers.
    bool Start(int width, int height);
    // ":<number>".
    const std::string& Display() const { return m_server.Display(); }
    // The X server maps and draws a window in its own time: takes screenshots, every 100 ms
    // for about five seconds, until `shown` holds for one. The last one, which the caller
    // checks; nothing once xwd gives no readable screenshot.
    std::optional<XScreenshot> WaitForShot(const std::function<bool(const XScreenshot&)>& shown);

private:
    std::string m_xvfb;
    std::string m_xwd;
    std::string m_missing;
    qrwtest::TempFolder m_folder{"xscreen"};
    XServer m_server;
    std::optional<EnvironmentValue> m_display;
    std::optional<EnvironmentValue> m_driver;
};
